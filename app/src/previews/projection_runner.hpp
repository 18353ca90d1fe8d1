// The season projection run over the save: the team strengths as powers, the
// year's regular-season games in schedule order with their results kept or
// drawn, the league rules and one generator seeded from the save and the
// year, so two runs over the same results and rosters agree to the bit.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/previews/projection.hpp"
#include "engine/universe/rules.hpp"
#include "lib/db.hpp"
#include "previews/team_strength.hpp"
#include "store/game_row.hpp"

namespace tp {

using ProjectionMap = std::map<std::int64_t, TeamProjection>;

// Which results the projection keeps.
enum class Line : std::uint8_t {
    Opening,  // every game drawn, as before the first pitch
    Current,  // games with a result keep it
};

// Everything a projection takes from the save, read on the caller's thread;
// projecting it touches the save no more.
struct ProjectionInputs {
    std::vector<ProjectedTeam> teams;
    std::vector<ProjectedGame> games;
    Rules rules;
    Rng rng;
};

// The programs are the keys of `units`. A regular-season game of a program
// without units is refused with its name.
Result<ProjectionInputs> load_projection_inputs(Sql& db, const GameRow& game, const UnitsMap& units,
                                                Line line);

ProjectionMap project_season(ProjectionInputs inputs, const ParallelFor& parallel_for = serial_for);

// The same inputs with every game drawn, as the opening line reads them:
// the save need not be read again for it.
ProjectionInputs opening_inputs(ProjectionInputs inputs);

// True when the two would project the same: the same teams, games, rules
// and generator.
bool same_projection(const ProjectionInputs& a, const ProjectionInputs& b);

Result<ProjectionMap> run_projection(Sql& db, const GameRow& game, const UnitsMap& units, Line line,
                                     const ParallelFor& parallel_for = serial_for);

// The last projection of the save as it stands, remembered by whoever ran
// it with the units of `program` (the user's, or none), and handed back
// while nothing in the save has changed since: the preview asked again, or
// after the preseason odds, answers without projecting. Nothing is
// remembered or handed back inside a transaction.
Result<void> remember_projection(Sql& db, Line line, std::optional<std::int64_t> program,
                                 const ProjectionMap& projection);
Result<ProjectionMap> remembered_projection(Sql& db, const GameRow& game, const UnitsMap& units,
                                            Line line, std::optional<std::int64_t> program,
                                            const ParallelFor& parallel_for = serial_for);

}  // namespace tp
