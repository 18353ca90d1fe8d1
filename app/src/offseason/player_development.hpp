// Who leaves and how the rest grow. When recruiting opens, every rostered
// player who has played his fourth season departs (he keeps his program and
// his history). When the offseason's development phase opens, every
// returning rostered player (not the class that has just signed) grows once
// with his program's staff, money and facilities, the time he played and his
// potential, and the growth is recorded in `development`. Both write inside
// the caller's transaction.
#pragma once

#include <cstdint>

#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// `year` is the season just played.
Result<void> depart_graduates(Tx& db, std::int64_t year);

// Develops the returning players of the game row's year, each from his own
// seeded draws, so the result does not depend on the order rows are read.
Result<void> run_development(Tx& db, const GameRow& game);

}  // namespace tp
