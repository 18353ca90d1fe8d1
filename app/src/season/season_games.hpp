// A year's finished games read out of the save as season records and the
// per-team game list the RPI is computed from. Every finished game counts,
// of every stage; only a game's conference flag puts it in the conference
// record.
#pragma once

#include <cstdint>

#include "engine/postseason/rpi.hpp"
#include "lib/db.hpp"

namespace tp {

Result<SeasonGames> load_season_games(Sql& db, std::int64_t year);

}  // namespace tp
