// A conference's yearly lines from the stored seasons and brackets.
#include "history/conference_history.hpp"

#include <map>
#include <ranges>

namespace tp {
namespace {

// Stands in for a missing rank, so with equal finishes a team ranked 40 beats one without a rank.
constexpr std::uint32_t kUnranked = 999;

// Goes further, or as far with the better final RPI rank; a later row wins
// a full tie.
bool at_least_as_deep(const TeamSeason& a, const TeamSeason& b) {
    // The arguments are not interchangeable: a is the later row and b the best so far. Relies on
    // Finish listing deeper runs later.
    if (a.finish != b.finish) return a.finish > b.finish;
    return a.rpi_rank.value_or(kUnranked) <= b.rpi_rank.value_or(kUnranked);
}

}  // namespace

// Sorts the rows by year, then makes one line for each year that has a season of this conference.
// A champion in a year without such a season adds no line.
std::vector<ConferenceYear> build_conference_history(
    const std::vector<ClosedSeason>& seasons, const std::vector<ConferenceChampion>& champions,
    std::int64_t conference_id) {
    // Holds pointers into seasons, which is not changed while they are in use. The map keeps the
    // years ascending, and the loop below walks it backwards for newest first.
    std::map<std::int64_t, std::vector<const ClosedSeason*>> years;
    for (const ClosedSeason& s : seasons)
        if (s.conference_id == conference_id) years[s.history.year].push_back(&s);
    std::map<std::int64_t, std::int64_t> champion_of;
    // Should a year have two champions for the conference, the later entry replaces the earlier
    // one.
    for (const ConferenceChampion& c : champions)
        if (c.conference_id == conference_id) champion_of[c.year] = c.program_id;

    std::vector<ConferenceYear> out;
    for (const auto& [year, rows] : std::views::reverse(years)) {
        ConferenceYear y;
        y.year = year;
        const auto champion = champion_of.find(year);
        for (const ClosedSeason* s : rows) {
            // The first row ranked 1 is kept, unlike the deepest run, where a later row takes a
            // full tie.
            if (s->history.conf_rank == 1 && !y.regular) y.regular = s->team;
            if (champion != champion_of.end() && s->team.program_id == champion->second &&
                !y.tournament)
                y.tournament = s->team;
            // Comes after both titles are settled, so a champion without a bid is still named.
            if (s->team.finish < Finish::Regional) continue;
            ++y.bids;
            // With equal finishes and ranks 12, 30 and 12 in turn, the second row loses and the
            // third replaces the first.
            if (!y.deepest || at_least_as_deep(s->team, *y.deepest)) y.deepest = s->team;
        }
        out.push_back(std::move(y));
    }
    return out;
}

Result<std::vector<ConferenceYear>> conference_history(Sql& db, std::int64_t conference_id) {
    // Loads the seasons of every conference; the builder picks out the one asked for.
    const std::vector<ClosedSeason> seasons = TP_TRY(season_rows(db));
    const std::vector<ConferenceChampion> champions = TP_TRY(conference_champions(db));
    return build_conference_history(seasons, champions, conference_id);
}

json::Value conference_year_json(const ConferenceYear& y) {
    // A missing team is written as null, so the keys are the same in every year.
    auto team = [](const std::optional<TeamSeason>& t) {
        return t ? team_season_json(*t) : json::Value(nullptr);
    };
    json::Value v;
    v.add("year", y.year);
    v.add("regular", team(y.regular));
    v.add("tournament", team(y.tournament));
    v.add("bids", y.bids);
    v.add("deepest", team(y.deepest));
    return v;
}

Result<json::Value> conference_history_command(OpenSave& save, std::int64_t conference_id) {
    const std::vector<ConferenceYear> years = TP_TRY(conference_history(save.conn, conference_id));
    json::Array out;
    out.reserve(years.size());
    for (const ConferenceYear& y : years)
        out.push_back(conference_year_json(y));
    return json::Value(std::move(out));
}

}  // namespace tp
