// A new world's freshmen, recruited: one whole recruiting cycle of the year
// before, run by every program as a computer program on a private copy of
// the save, whose signed class then replaces the freshmen of the initial
// rosters. Nothing else of that cycle reaches the save.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

// Runs after the world is written and before the save is placed. On any
// failure the save keeps its initial freshmen. `fail_copy_statement` is a
// test seam: the nth statement on the copy fails (0 disarms).
Result<void> warm_up_world(Db& db, std::uint64_t seed, std::int32_t year,
                           std::uint64_t fail_copy_statement = 0);

}  // namespace tp
