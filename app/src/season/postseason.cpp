// Creating and advancing the postseason. Each pass of the bracket progress
// first moves every open bracket on, then opens the next stage where the
// decided brackets allow; passes repeat until one changes nothing, so one
// call takes the postseason as far as the played games go.
#include "season/postseason.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/postseason/berths.hpp"
#include "engine/postseason/bracket.hpp"
#include "engine/postseason/field.hpp"
#include "engine/stage.hpp"
#include "season/brackets.hpp"
#include "season/conference_order.hpp"
#include "season/season_games.hpp"
#include "season/season_state.hpp"
#include "store/rules.hpp"

namespace tp {

namespace {

using Id = std::int64_t;

// ---- Bracket progress -------------------------------------------------------

Result<std::vector<BracketGame<Id>>> load_bracket_games(Sql& db, Id bracket_id) {
    Stmt s = TP_TRY(db.prepare(
        "SELECT slot, home_id, away_id, home_runs, away_runs FROM games WHERE bracket_id = ?1"));
    TP_TRY(s.bind(bracket_id));
    std::vector<BracketGame<Id>> out;
    while (TP_TRY(s.step()))
        out.push_back(TP_TRY(read_bracket_game(s)));
    return out;
}

// Part A of a pass: true when it scheduled a game or recorded a champion.
Result<bool> move_brackets_on(Sql& db, std::int64_t year) {
    bool changed = false;
    for (const Bracket& b : TP_TRY(load_brackets(db, year))) {
        if (b.champion_id) continue;
        const std::vector<Id> teams = TP_TRY(bracket_team_ids(db, b.id));
        const std::vector<BracketGame<Id>> games = TP_TRY(load_bracket_games(db, b.id));
        // Stored rows are checked before the engine trusts them.
        if (!bracket_is_consistent(b.format, teams, games))
            return std::unexpected(
                Error::damaged(fmt::format("bracket {} does not match its teams and games", b.id)));
        const BracketStep<Id> step = next_bracket_game(b.format, teams, games);
        switch (step.kind) {
            case BracketStep<Id>::Kind::Wait:
                break;
            case BracketStep<Id>::Kind::Games:
                for (const NextGame<Id>& g : step.games)
                    TP_TRY(db.execute(
                        "INSERT INTO games (year, day, stage, bracket_id, slot, home_id, away_id) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                        year, std::int64_t{b.first_day} + std::int64_t{g.day_offset}, b.stage, b.id,
                        std::int64_t{g.slot}, g.home, g.away));
                changed = true;
                break;
            case BracketStep<Id>::Kind::Champion:
                TP_TRY(db.execute("UPDATE brackets SET champion_id = ?1 WHERE id = ?2",
                                  step.champion, b.id));
                changed = true;
                break;
        }
    }
    return changed;
}

// ---- Stage progress -----------------------------------------------------------

constexpr std::int64_t kPodsPerConference = 10;  // bracket number = conference id × 10 + k

struct NationalPlan {
    std::vector<NationalRound> rounds;
    std::size_t teams = 0;  // what the first round needs to reach a full College World Series
};

NationalPlan national_plan(std::uint64_t field) {
    switch (field) {
        case 64:
            return {{NationalRound::Regional, NationalRound::Super, NationalRound::Cws}, 64};
        case 32:
            return {{NationalRound::Regional, NationalRound::Cws}, 32};
        case 16:
            return {{NationalRound::Super, NationalRound::Cws}, 16};
        default:
            return {{NationalRound::Cws}, 8};
    }
}

const Bracket* find_bracket(const std::vector<Bracket>& brackets, Stage stage,
                            std::int64_t number) {
    for (const Bracket& b : brackets)
        if (b.stage == stage && b.number == number) return &b;
    return nullptr;
}

bool stage_has_brackets(const std::vector<Bracket>& brackets, Stage stage) {
    return std::any_of(brackets.begin(), brackets.end(),
                       [&](const Bracket& b) { return b.stage == stage; });
}

// The championship of each two-pod conference once both pods are decided;
// the first pod's champion is seed 1 and at home.
Result<bool> open_conference_championships(Sql& db, std::int64_t year,
                                           const std::vector<Bracket>& brackets) {
    bool created = false;
    for (const Bracket& first : brackets) {
        if (first.stage != Stage::Conference || first.number % kPodsPerConference != 1) continue;
        const Bracket* second = find_bracket(brackets, Stage::Conference, first.number + 1);
        if (!second || find_bracket(brackets, Stage::Conference, first.number - 1)) continue;
        if (!first.champion_id || !second->champion_id) continue;
        const std::int32_t day = TP_TRY(last_scheduled_day(db, year));
        TP_TRY(create_bracket(db, year, Stage::Conference, first.number - 1, BracketFormat::Single,
                              day + 1, {*first.champion_id, *second->champion_id}));
        created = true;
    }
    return created;
}

// A conference's tournament: whether it holds one and, once decided, its
// champion (of the championship with two pods, else of the one pod).
struct Tournament {
    bool held = false;
    std::optional<Id> champion;
};

Tournament conference_tournament(const std::vector<Bracket>& brackets, std::int64_t conference_id) {
    Tournament out;
    std::size_t pods = 0;
    for (const Bracket& b : brackets) {
        if (b.stage != Stage::Conference || b.number / kPodsPerConference != conference_id)
            continue;
        out.held = true;
        if (b.number % kPodsPerConference != 0) ++pods;
    }
    const std::int64_t deciding = conference_id * kPodsPerConference + (pods > 1 ? 0 : 1);
    if (const Bracket* b = find_bracket(brackets, Stage::Conference, deciding))
        out.champion = b->champion_id;
    return out;
}

// Checked before the season's games are read: an undecided tournament holds
// the whole field back.
bool conference_tournaments_decided(const std::vector<Bracket>& brackets) {
    for (const Bracket& b : brackets) {
        if (b.stage != Stage::Conference) continue;
        const Tournament t = conference_tournament(brackets, b.number / kPodsPerConference);
        if (!t.champion) return false;
    }
    return true;
}

// The national field and its first round, once every conference is decided.
// Each conference's qualifier is its tournament champion, or its
// regular-season champion where it holds no tournament.
Result<bool> open_national_field(Sql& db, std::int64_t year, const Rules& rules,
                                 const std::vector<Bracket>& brackets, const NationalPlan& plan,
                                 std::int32_t first_day) {
    if (!conference_tournaments_decided(brackets)) return false;
    const SeasonGames season = TP_TRY(load_season_games(db, year));
    const RpiMap rpi = compute_rpi(season.games);
    std::vector<Id> qualifiers;
    if (rules.automatic_bids) {
        for (const ConferenceStanding& c :
             TP_TRY(conference_standings(db, year, season.records, rpi))) {
            const Tournament t = conference_tournament(brackets, c.conference_id);
            qualifiers.push_back(t.held ? *t.champion : c.programs.front());
        }
    }
    const std::vector<Id> field =
        select_field(qualifiers, rpi, static_cast<std::size_t>(rules.field));
    // A short field would leave a later round without its brackets.
    if (field.size() < plan.teams)
        return std::unexpected(
            Error::message(fmt::format("the national field needs {} programs but only {} can enter",
                                       plan.teams, field.size())));
    TP_TRY(create_round_brackets(db, year, plan.rounds.front(), field, first_day,
                                 rules.hosting_standards));
    return true;
}

// Each later stage once every bracket of the one before is decided, and the
// final after the College World Series.
Result<bool> open_later_stages(Sql& db, std::int64_t year, const Rules& rules,
                               const std::vector<Bracket>& brackets, const NationalPlan& plan,
                               std::int32_t first_day) {
    bool created = false;
    for (std::size_t i = 0; i < plan.rounds.size(); ++i) {
        const Stage stage = national_round_stage(plan.rounds[i]);
        std::vector<const Bracket*> decided;
        bool open = false;
        for (const Bracket& b : brackets) {
            if (b.stage != stage) continue;
            decided.push_back(&b);
            if (!b.champion_id) open = true;
        }
        if (decided.empty() || open) continue;
        std::stable_sort(decided.begin(), decided.end(),
                         [](const Bracket* a, const Bracket* b) { return a->number < b->number; });
        std::vector<Id> champions;
        for (const Bracket* b : decided)
            champions.push_back(*b->champion_id);

        if (i + 1 < plan.rounds.size()) {
            const NationalRound next = plan.rounds[i + 1];
            if (stage_has_brackets(brackets, national_round_stage(next))) continue;
            TP_TRY(create_round_brackets(db, year, next, champions, first_day,
                                         rules.hosting_standards));
            created = true;
        } else if (!stage_has_brackets(brackets, Stage::Final)) {
            // The first College World Series bracket's champion is at home
            // in every game of the final.
            TP_TRY(create_bracket(db, year, Stage::Final, 1, BracketFormat::Series, first_day,
                                  {champions.at(0), champions.at(1)}));
            created = true;
        }
    }
    return created;
}

// Part B of a pass: true when it created a bracket.
Result<bool> open_stages(Sql& db, std::int64_t year, const Rules& rules) {
    const std::vector<Bracket> brackets = TP_TRY(load_brackets(db, year));
    const std::int32_t last = TP_TRY(last_scheduled_day(db, year));

    if (TP_TRY(open_conference_championships(db, year, brackets))) return true;

    const NationalPlan plan = national_plan(rules.field);
    // National stages start two days after the latest game so far.
    const std::int32_t first_day = last + 2;
    const bool national_started = std::any_of(
        plan.rounds.begin(), plan.rounds.end(),
        [&](NationalRound r) { return stage_has_brackets(brackets, national_round_stage(r)); });
    if (!national_started) return open_national_field(db, year, rules, brackets, plan, first_day);
    return open_later_stages(db, year, rules, brackets, plan, first_day);
}

// The pods hold exactly the places the standings show.
PodKind pod_kind(ConferenceTournaments rule, std::size_t members) {
    switch (conference_berths(rule, members)) {
        case 0:
            return PodKind::None;
        case 8:
            return PodKind::TwoPods;
        default:
            return PodKind::OnePod;
    }
}

}  // namespace

Result<std::vector<ConferenceStanding>> conference_standings(
    Sql& db, std::int64_t year, const std::unordered_map<std::int64_t, SeasonRecord>& records,
    const RpiMap& rpi) {
    std::vector<TableMember> members = TP_TRY(table_members(db, year));
    std::stable_sort(members.begin(), members.end(),
                     [](const TableMember& a, const TableMember& b) {
                         return a.conference_id < b.conference_id;
                     });
    const Rules rules = TP_TRY(load_rules(db));
    const RankMap ranks = rank_by_score(rpi);

    std::vector<ConferenceStanding> out;
    for (const TableMember& m : members) {
        if (out.empty() || out.back().conference_id != m.conference_id)
            out.push_back({m.conference_id, {}});
        out.back().programs.push_back(m.program_id);
    }

    const auto place_of = [&](Id id) {
        TablePlace p;
        p.program_id = id;
        if (const auto r = records.find(id); r != records.end()) {
            p.conf_w = static_cast<std::uint32_t>(r->second.conf_wins);
            p.conf_l = static_cast<std::uint32_t>(r->second.conf_losses);
            p.w = static_cast<std::uint32_t>(r->second.wins);
            p.l = static_cast<std::uint32_t>(r->second.losses);
        }
        if (const auto r = ranks.find(id); r != ranks.end())
            p.rpi_rank = static_cast<std::uint32_t>(r->second);
        return p;
    };
    for (ConferenceStanding& c : out)
        order_table(c.programs, overall_share_counts(rules.promotion), place_of);
    return out;
}

Result<std::vector<ConferenceStanding>> conference_standings(
    Sql& db, const std::unordered_map<std::int64_t, SeasonRecord>& records, const RpiMap& rpi) {
    const GameRow game = TP_TRY(load_game_row(db));
    return conference_standings(db, game.year, records, rpi);
}

Result<void> create_postseason(Tx& db, std::int64_t year) {
    // A year's postseason is created once; its brackets are its history.
    const bool created_before =
        TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM brackets WHERE year = ?1)", year));
    if (!created_before) {
        const Rules rules = TP_TRY(load_rules(db));
        const SeasonGames season = TP_TRY(load_season_games(db, year));
        const RpiMap rpi = compute_rpi(season.games);
        const auto standings = TP_TRY(conference_standings(db, year, season.records, rpi));
        for (const ConferenceStanding& c : standings) {
            const auto pods = conference_tournament_pools(
                pod_kind(rules.conference_tournaments, c.programs.size()), c.programs);
            for (std::size_t k = 0; k < pods.size(); ++k)
                TP_TRY(create_bracket(
                    db, year, Stage::Conference,
                    c.conference_id * kPodsPerConference + static_cast<std::int64_t>(k + 1),
                    BracketFormat::DoubleElim, kConferenceTournamentDay, pods[k]));
        }
    }
    const GameRow row = TP_TRY(load_game_row(db));
    return advance_postseason(db, row);
}

Result<void> advance_postseason(Tx& db, const GameRow& row) {
    if (row.phase != Phase::Postseason) return {};
    const Rules rules = TP_TRY(load_rules(db));
    for (;;) {
        const bool moved = TP_TRY(move_brackets_on(db, row.year));
        const bool opened = TP_TRY(open_stages(db, row.year, rules));
        if (!moved && !opened) return {};
    }
}

}  // namespace tp
