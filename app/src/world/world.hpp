// Writing a new save's world: the universe's conferences and programs, every
// program's staff and starting roster, the free coach market, and the
// universe's name and naming in the game row, all in one transaction, then
// the programs' opening finances. The people are planned by the engine's
// world module; this file stores them.
#pragma once

#include <cstdint>

#include "engine/universe/universe.hpp"
#include "lib/db.hpp"

namespace tp {

// The game row exists and the world tables are empty; the universe has
// passed its checks. The same seed, year and universe write the same rows.
// Runs outside any transaction of the caller's: a failure before the commit
// leaves no world behind.
Result<void> create_world(Db& db, std::uint64_t seed, std::int32_t year, const Universe& universe);

}  // namespace tp
