// Writing one finished game into the save: the score, hits, errors and
// linescore into its games row, the play-by-play when it is kept, and one
// box line per player who appeared. From then on the game counts as played.
// Both the day simulator and a managed game that ends store through here;
// the caller owns the transaction that makes the writes one.
#pragma once

#include <cstdint>

#include "lib/db.hpp"
#include "saves/game_state.hpp"
#include "sim/result.hpp"

namespace tp {

enum class KeepPlays : std::uint8_t { No, Yes };

// Fielding runs and runs saved are kept as whole thousandths: rounded half
// away from zero, NaN as 0, anything beyond the 64-bit range as its limit.
std::int64_t thousandths(double runs);

// Writes `result` as the game's result. Uses the game's id, home_id and
// away_id; begins and commits nothing.
Result<void> store_game_result(Db& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep);

}  // namespace tp
