// Giving a save its program money once: five facilities per program with
// levels by prestige and spread ages, a persona, opening reserves and the
// first boosters, and a salary for every coach. It runs when a world is new and on every open of a
// save, and does nothing once any facility exists.
#pragma once

#include "lib/db.hpp"

namespace tp {

// Opens and commits its own transaction; the caller must not hold one.
// Either every program is seeded or none.
Result<void> seed_program_finances(Db& db);

}  // namespace tp
