// Keeping a save small over decades: once a year is closed and the next one
// opens, the box lines of that year's games without the user's season
// program are deleted. Games, scores, linescores and the box totals kept
// beside the lines stay, and the frozen season totals keep the history.
// Writes inside the caller's transaction.
#pragma once

#include <cstdint>
#include <optional>

#include "lib/db.hpp"

namespace tp {

// The program whose games the user's coach coached in `year`: the one his
// evaluation of that year names, else the user's program (none before a
// program is chosen). A coach who took another job at the close keeps his
// old program's season.
Result<std::optional<std::int64_t>> user_season_program(Sql& db,
                                                        std::optional<std::int64_t> user_program_id,
                                                        std::int64_t year);

// Deletes the box lines of the year's games that `program` did not play;
// without a program, every box line of the year.
Result<void> prune_box_lines(Tx& db, std::int64_t year, std::optional<std::int64_t> program);

}  // namespace tp
