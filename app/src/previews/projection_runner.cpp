/*
 * Turns the save into plain inputs for a season simulation, runs it, and keeps the latest result
 * for reuse. load_projection_inputs does the reading and checking, after which project_season
 * needs no database; run_projection chains the two. Teams are referred to by their position in one
 * vector, so the games, the simulated results and the final map all depend on that order staying
 * fixed. remember_projection and remembered_projection share one cache slot, so a result stored by
 * the first can answer the second.
 */
#include "previews/projection_runner.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/stage.hpp"
#include "engine/who_won.hpp"
#include "lib/id_values.hpp"
#include "lib/save_cache.hpp"
#include "store/rules.hpp"

namespace tp {

namespace {

constexpr std::string_view kProgramConferences = "SELECT id, conference_id FROM programs";

// The last projection, kept for the line and the program whose units it
// ran with while nothing in the save changes.
struct ProjectionSlot {
    using Key = std::pair<Line, std::optional<std::int64_t>>;
    using Value = ProjectionMap;
    static constexpr std::size_t kKeys = 1;
};

// The order by day and id is part of the input: games are passed on in this sequence, and
// same_projection compares them position by position.
constexpr std::string_view kGames =
    "SELECT home_id, away_id, conference, home_runs, away_runs FROM games\n"
    "WHERE year = ?1 AND stage = ?2 ORDER BY day, id";

}  // namespace

Result<ProjectionInputs> load_projection_inputs(Sql& db, const GameRow& game, const UnitsMap& units,
                                                Line line) {
    // 1. Every program's conference.
    Stmt conference_rows = TP_TRY(db.prepare(kProgramConferences));
    const IdValues conference_of = TP_TRY(collect_id_values(conference_rows));

    // 2-3. Teams in program id order, the map's own order.
    std::vector<ProjectedTeam> teams;
    // Maps a program id to its place in `teams`, because projected games hold places and not ids.
    // Programs 12, 30 and 45 become 0, 1 and 2.
    std::map<std::int64_t, std::uint32_t> index;
    teams.reserve(units.size());
    for (const auto& [id, u] : units) {
        const auto conference = conference_of.find(id);
        if (conference == conference_of.end())
            return std::unexpected(Error::damaged(fmt::format("no program {}", id)));
        // Must come before the push_back, while the size of the vector is still the place the new
        // team is about to take.
        index.emplace(id, static_cast<std::uint32_t>(teams.size()));
        teams.push_back({id, conference->second, team_power(u)});
    }

    // 4. The regular season in schedule order.
    const auto team_of = [&](std::int64_t id) -> Result<std::uint32_t> {
        const auto it = index.find(id);
        if (it != index.end()) return it->second;
        // The school is looked up only on this failing path, to name the program in the message.
        // If the program row is gone too, its id is used.
        const auto school =
            TP_TRY(db.maybe<std::string>("SELECT school FROM programs WHERE id = ?1", id));
        return std::unexpected(Error::message(fmt::format(
            "{} has no roster to project", school ? *school : fmt::format("program {}", id))));
    };
    std::vector<ProjectedGame> games;
    Stmt rows = TP_TRY(db.prepare(kGames));
    TP_TRY(rows.bind(game.year, Stage::Regular));
    while (TP_TRY(rows.step())) {
        ProjectedGame g;
        g.home = TP_TRY(team_of(TP_TRY(rows.get<std::int64_t>(0))));
        g.away = TP_TRY(team_of(TP_TRY(rows.get<std::int64_t>(1))));
        // Both places came from team_of, so indexing `teams` for the message stays within bounds.
        if (g.home == g.away)
            return std::unexpected(Error::damaged(fmt::format(
                "program {} plays itself in a regular-season game", teams[g.home].program_id)));
        g.conference = TP_TRY(rows.get<bool>(2));
        // Runs are null until a game has a result, so both are read as optional and both are
        // needed to decide a winner. Under the opening line the scores are read but ignored, and
        // the game keeps its default result.
        const auto home_runs = TP_TRY(rows.get<std::optional<std::int64_t>>(3));
        const auto away_runs = TP_TRY(rows.get<std::optional<std::int64_t>>(4));
        if (line == Line::Current && home_runs && away_runs)
            g.result = home_won(*home_runs, *away_runs) ? kHomeWon : kAwayWon;
        games.push_back(g);
    }

    // 5-6. One generator for the save and the year, and the rules.
    Rng rng = rng_from_key(seed_hash({game.seed, kSaltStandingsOdds, key_input(game.year)}));
    const Rules rules = TP_TRY(load_rules(db));
    // Stored rules are read as they were written; the national rounds know
    // only these fields.
    if (rules.field != 8 && rules.field != 16 && rules.field != 32 && rules.field != 64)
        return std::unexpected(Error::damaged(
            fmt::format("league rules: a field of {} isn't supported", rules.field)));
    return ProjectionInputs{std::move(teams), std::move(games), rules, rng};
}

// Takes the inputs by value, so the caller's copy keeps its results unless it is moved in.
ProjectionInputs opening_inputs(ProjectionInputs inputs) {
    for (ProjectedGame& g : inputs.games)
        g.result = kToDraw;
    return inputs;
}

bool same_projection(const ProjectionInputs& a, const ProjectionInputs& b) {
    // Powers are compared by bit pattern, not with ==. A NaN then matches an identical NaN, while
    // 0.0 and -0.0 count as different.
    const auto same_team = [](const ProjectedTeam& x, const ProjectedTeam& y) {
        return x.program_id == y.program_id && x.conference_id == y.conference_id &&
               std::bit_cast<std::uint64_t>(x.power) == std::bit_cast<std::uint64_t>(y.power);
    };
    const auto same_game = [](const ProjectedGame& x, const ProjectedGame& y) {
        return x.home == y.home && x.away == y.away && x.result == y.result &&
               x.conference == y.conference;
    };
    // Both lists must agree in length and order, so the same games in another sequence do not
    // match.
    return std::ranges::equal(a.teams, b.teams, same_team) &&
           std::ranges::equal(a.games, b.games, same_game) && a.rules == b.rules && a.rng == b.rng;
}

// 7. The seasons, paired back with the programs in team order.
ProjectionMap project_season(ProjectionInputs inputs, const ParallelFor& parallel_for) {
    // Result i belongs to team i, and the loop below relies on that to attach each projection to
    // its program id.
    const std::vector<TeamProjection> projected =
        season_projection(inputs.teams, inputs.games, inputs.rules, inputs.rng, parallel_for);
    ProjectionMap out;
    for (std::size_t i = 0; i < inputs.teams.size(); ++i)
        out.emplace(inputs.teams[i].program_id, projected[i]);
    return out;
}

Result<ProjectionMap> run_projection(Sql& db, const GameRow& game, const UnitsMap& units, Line line,
                                     const ParallelFor& parallel_for) {
    return project_season(TP_TRY(load_projection_inputs(db, game, units, line)), parallel_for);
}

Result<void> remember_projection(Sql& db, Line line, std::optional<std::int64_t> program,
                                 const ProjectionMap& projection) {
    // Rows written in an open transaction may still be rolled back, and a projection kept from
    // them would describe a save that never came to be. Skipping counts as success, so callers
    // need not treat it as an error.
    if (db.in_transaction()) return {};
    // The map is copied into shared storage, leaving the caller's own untouched.
    save_cache(db).keep<ProjectionSlot>(TP_TRY(save_stamp(db)), {line, program},
                                        std::make_shared<const ProjectionMap>(projection));
    return {};
}

Result<ProjectionMap> remembered_projection(Sql& db, const GameRow& game, const UnitsMap& units,
                                            Line line, std::optional<std::int64_t> program,
                                            const ParallelFor& parallel_for) {
    // The key holds the line and the program but not the units themselves, so the caller must pass
    // the units that belong to `program`. The callback does the full load and projection, and its
    // errors are passed on.
    const auto kept = TP_TRY(save_cache(db).remembered<ProjectionSlot>(
        db, {line, program}, [&]() -> Result<std::shared_ptr<const ProjectionMap>> {
            return std::make_shared<const ProjectionMap>(
                TP_TRY(run_projection(db, game, units, line, parallel_for)));
        }));
    // Hands out a copy, so a caller changing its map cannot alter the remembered one.
    return *kept;
}

}  // namespace tp
