// The stored regular season: every year of a save gets its schedule once, as
// rows of the games table, drawn from the save's seed and the year so the
// same world and rules always give the same games. Results, the postseason
// games and the views that read the rows belong to their own modules.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/rng.hpp"
#include "engine/schedule/schedule.hpp"
#include "lib/db.hpp"

namespace tp {

// Every program as the schedule generator reads it, by ascending id.
Result<std::vector<ProgramSite>> load_program_sites(Sql& db);

// The generator of one year's schedule.
Rng schedule_rng(std::uint64_t save_seed, std::int64_t year);

// Gives the game row's current year its regular season when it has none:
// all of the year's games in one transaction, or none. A year with at least
// one regular-season game is left as it is; postseason games do not count.
Result<void> ensure_schedule(Db& db);

}  // namespace tp
