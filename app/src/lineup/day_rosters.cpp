/*
 * Builds the teams of the requested programs for one day. Rosters are loaded, stored cards are
 * checked against them, and each roster then moves into its team beside its card. Every requested
 * program must prove fieldable before recent games are read. The week's pitching and batting go
 * into the shared context, from which pitcher readiness and hitter condition are set last.
 */
#include "lineup/day_rosters.hpp"

#include <fmt/format.h>

#include "engine/sim/condition.hpp"
#include "lineup/fatigue.hpp"

namespace tp {

namespace {

// Up to this many programs are read one by one through the program index;
// more take one pass over every rostered player.
constexpr std::size_t kFewPrograms = 4;

// Four ids mean four separate loads, five mean one pass over the league. Either way a program
// without rostered players is absent from the result, and a repeated id adds nothing.
Result<RosterMap> load_rosters_of(Sql& db, std::span<const std::int64_t> program_ids) {
    if (program_ids.size() <= kFewPrograms) {
        RosterMap out;
        for (const std::int64_t id : program_ids)
            out.merge(TP_TRY(load_roster_players(db, id)));
        return out;
    }
    RosterMap all = TP_TRY(load_roster_players(db, std::nullopt));
    RosterMap out;
    for (const std::int64_t id : program_ids)
        if (auto node = all.extract(id)) out.insert(std::move(node));
    return out;
}

}  // namespace

Result<DayRosters> load_day_rosters(Sql& db, std::int64_t year, std::int32_t day,
                                    std::span<const std::int64_t> program_ids) {
    RosterMap rosters = TP_TRY(load_rosters_of(db, program_ids));
    // The check reads the rosters, so it has to come before the loop below moves them out.
    CheckedCardMap cards = TP_TRY(load_valid_cards(db, rosters));

    DayRosters out;
    for (auto& [id, roster] : rosters) {
        DayTeam& team = out.teams[id];
        team.roster = std::move(roster);
        if (auto card = cards.find(id); card != cards.end()) team.card = std::move(card->second);
    }
    // The engine stops on a side it cannot field; refuse such a roster first.
    for (const std::int64_t id : program_ids) {
        // Walks the requested ids rather than the map, because a program without players has no
        // entry there to find.
        const auto team = out.teams.find(id);
        if (team == out.teams.end())
            return std::unexpected(
                Error::damaged(fmt::format("program {} has no rostered players", id)));
        if (auto fielded = check_team_roster(team->second.roster, team->second.card); !fielded)
            return std::unexpected(
                Error::damaged(fmt::format("program {}: {}", id, fielded.error())));
    }

    out.context.day = day;
    out.context.recent_pitching = TP_TRY(load_recent_pitching(db, year, recent_since(day)));
    out.context.recent_batting = TP_TRY(hitter_condition(db, year, recent_since(day)));
    for (auto& [id, team] : out.teams) {
        team.roster.pitchers =
            pitcher_readiness(team.roster.pitchers, out.context.recent_pitching, day);
        set_hitter_condition(team.roster.hitters, out.context.recent_batting, day);
    }
    return out;
}

Result<DayRosters> load_day_roster(Sql& db, std::int64_t year, std::int32_t day,
                                   std::int64_t program_id) {
    return load_day_rosters(db, year, day, std::span(&program_id, 1));
}

}  // namespace tp
