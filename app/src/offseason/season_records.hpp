// The first step of the season close: every program's season row of the
// year (its record, conference place, national RPI place, how far it went in
// the postseason, its prestige before and after) and its new prestige, which
// moves toward what the season earned. The rows are the program history of
// the whole save; nothing rewrites one, so a second close of a year fails.
// Writes inside the caller's transaction and commits nothing.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

Result<void> close_season_records(Tx& db, std::int64_t year);

}  // namespace tp
