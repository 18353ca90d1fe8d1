// The budget phase step: when the season enters the budget phase, the pool
// of free assistants is refilled, every program's books for the year are
// opened (its boosters' gifts paid on the way), its reserves move by the
// year's result and the university sets next year's grant, and every
// computer program spends by its persona. The user's program gets its books
// but spends on its own. Runs inside the move's transaction.
#pragma once

#include <cstdint>

#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// Free assistants kept on the market.
inline constexpr std::int64_t kFreeCoachPool = 150;

Result<void> compute_budgets(Tx& db, const GameRow& game);

// The year's installments of the program's accepted conference moves: a
// fifth of each fee in the move's year and the four after it.
Result<std::int64_t> exit_fee_due(Sql& db, std::int64_t program_id, std::int64_t year);

}  // namespace tp
