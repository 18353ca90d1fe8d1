// Mount Rushmore scoring and ranking.
#include "engine/legacy/rushmore.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <tuple>

namespace tp {

namespace {

// Turns season lines into ranked lists of players, one list for the nation and one for each
// conference and program. Lines pass an eligibility test, are sorted, and are summed per player
// into every scope they touch. The sums are then flattened into lists, scored against the best of
// their own scope and sorted. Scoring needs complete sums, because one added player can raise a
// best and so change everyone else's score there.
constexpr std::array<double, 7> kFinishPoints = {0, 0, 2, 3, 5, 7, 10};
constexpr double kConferenceTitlePoints = 1.0;

// Judges the whole career, not just the line: one season after `as_of` drops the player's earlier
// lines too. With `as_of` 2030, a 2026 class counts, while a 2027 class counts only if departed.
bool eligible(const RushmoreSeason& s, std::int64_t as_of, const RushmoreCareers& careers) {
    if (s.year > as_of) return false;
    const auto c = careers.find(s.player_id);
    if (c == careers.end()) return false;
    const RushmoreCareer& career = c->second;
    if (career.last_year > as_of) return false;
    return career.departed || career.hs_class <= as_of - kCareerYears;
}

void add_line(RushmoreScore& entry, const RushmoreSeason& s, double honors, double team) {
    entry.seasons += 1;
    entry.war += s.war;
    entry.honors += honors;
    entry.team += team;
    entry.first = std::min(entry.first, s.year);
    // On equal years the later line wins, so with lines sorted by program id the higher id becomes
    // the last program.
    if (s.year >= entry.last) {
        entry.last = s.year;
        entry.last_program_id = s.program_id;
    }
}

// A part's share of the scope's best; nothing when the best is not above 0.
double share(double weight, double value, double best) {
    // A negative value counts as 0, so a bad WAR total can't pull down the other parts.
    return best > 0.0 ? weight * std::max(value, 0.0) / best : 0.0;
}

}  // namespace

double honor_points(const HonorMark& mark) {
    switch (mark.kind) {
        case AwardKind::PlayerOfYear:
        case AwardKind::PitcherOfYear:
            return mark.national ? 10 : 4;
        case AwardKind::FreshmanOfYear:
            return mark.national ? 4 : 2;
        case AwardKind::AllAmerican:
            // `national` is not consulted here, and a team other than 1 or 2 earns 3.
            return mark.team == 1 ? 6 : mark.team == 2 ? 4 : 3;
        case AwardKind::AllConference:
            return 2;
        case AwardKind::GoldGlove:
        case AwardKind::SilverSlugger:
            return mark.national ? 3 : 1;
    }
    return 0;
}

double team_points(const RushmoreSeason& s) {
    if (!s.qualifying) return 0;
    // The finish's numeric value is the index, so it must stay below 7. A conference title with
    // the top finish gives 1 + 10 = 11.
    return (s.conf_title ? kConferenceTitlePoints : 0.0) +
           kFinishPoints[static_cast<std::size_t>(s.finish)];
}

bool rushmore_qualified(const RushmoreScore& score) {
    return score.seasons >= kFaceMinSeasons && score.war >= kFaceMinWar;
}

RushmoreTotals rushmore_totals(std::span<const RushmoreSeason> seasons, std::int64_t as_of,
                               const RushmoreCareers& careers) {
    // 1. The lines of finished careers, year by year for each player.
    std::vector<const RushmoreSeason*> lines;
    for (const RushmoreSeason& s : seasons)
        if (eligible(s, as_of, careers)) lines.push_back(&s);
    // Floating-point sums depend on the order of addition, so a fixed order keeps totals
    // independent of how the rows arrived.
    std::stable_sort(lines.begin(), lines.end(), [](const auto* x, const auto* y) {
        return std::tie(x->player_id, x->year, x->program_id) <
               std::tie(y->player_id, y->year, y->program_id);
    });

    // 2. Each line onto the nation, its conference and its program.
    RushmoreTotals totals;
    for (const RushmoreSeason* s : lines) {
        double honors = 0.0;
        for (const HonorMark& mark : s->honors)
            honors += honor_points(mark);
        const double team = team_points(*s);
        for (const Scope scope : {Scope::national(), Scope::conference(s->conference_id),
                                  Scope::program(s->program_id)}) {
            auto [it, created] = totals[scope].try_emplace(s->player_id);
            // A new entry's years start at 0, and the minimum taken in `add_line` would keep
            // `first` there, so both are seeded from this line.
            if (created) {
                it->second.player_id = s->player_id;
                it->second.first = it->second.last = s->year;
                it->second.last_program_id = s->program_id;
            }
            add_line(it->second, *s, honors, team);
        }
    }
    return totals;
}

RushmoreRanking rank_rushmore_totals(RushmoreTotals totals) {
    RushmoreRanking sums;
    for (auto& [scope, entries] : totals) {
        std::vector<RushmoreScore>& list = sums[scope];
        list.reserve(entries.size());
        for (auto& [id, e] : entries)
            list.push_back(e);
    }
    return rank_rushmore_sums(std::move(sums));
}

RushmoreRanking rank_rushmore_sums(RushmoreRanking sums) {
    // Scores against each scope's best, then the ranking: best score first
    // in the total order of doubles, equal scores by player id.
    for (auto& [scope, list] : sums) {
        double best_war = 0.0, best_honors = 0.0, best_team = 0.0;
        for (const RushmoreScore& e : list) {
            best_war = std::max(best_war, e.war);
            best_honors = std::max(best_honors, e.honors);
            best_team = std::max(best_team, e.team);
        }
        // With 30 WAR against a best of 40, honors 10 of 20 and team 5 of 5, the score is 0.45 +
        // 0.15 + 0.1 = 0.7.
        for (RushmoreScore& e : list)
            e.score = share(kRushmoreWarWeight, e.war, best_war) +
                      share(kRushmoreHonorsWeight, e.honors, best_honors) +
                      share(kRushmoreTeamWeight, e.team, best_team);
        std::sort(list.begin(), list.end(), [](const RushmoreScore& x, const RushmoreScore& y) {
            // The swapped arguments put higher scores first.
            const auto order = std::strong_order(y.score, x.score);
            if (order != 0) return order < 0;
            return x.player_id < y.player_id;
        });
    }
    return sums;
}

RushmoreRanking select_rushmore(std::span<const RushmoreSeason> seasons, std::int64_t as_of,
                                const RushmoreCareers& careers) {
    return rank_rushmore_totals(rushmore_totals(seasons, as_of, careers));
}

}  // namespace tp
