// The athletic directors' yearly grade of every head coach, run at the season
// close right after the season records: one evaluation row per coach whose
// program has a season row, the points the user's grade paid, the firings and
// retirements of computer coaches (who leave their programs at once), and
// for the user the job offers and conference invites that follow. The grade's
// arithmetic is the engine's; the offers and vacancies are vacancies'.
#pragma once

#include <string_view>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// Writes inside the caller's transaction. `game` is the row just moved into
// Season Review: its year is the season being graded.
Result<void> evaluate_coaches(Tx& tx, const GameRow& game);

}  // namespace tp
