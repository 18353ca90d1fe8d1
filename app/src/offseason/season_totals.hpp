// A closed year's statistics frozen out of its box lines: every player's
// batting and pitching sums per program (`player_seasons`) and his fielding
// sums per program and position (`player_fielding`), and the year's leader
// of the totals the history tells records of (`season_total_leaders`).
// From then on every reader of the year's figures reads these rows, so the
// box lines of games the user's program did not play can go (box_prune).
// Writes inside the
// caller's transaction; a second close of a year fails on the keys.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

Result<void> close_season_totals(Tx& db, std::int64_t year);

}  // namespace tp
