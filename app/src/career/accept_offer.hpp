// Taking a job offer in Season Review: the user's head coach moves to the
// offering program, which becomes the user's, and everything set up for the
// old program (lineup cards, depth charts, starred recruits) is cleared, the
// year's other offers and open invites lapsing with it. Guards first, then
// one transaction.
#pragma once

#include <cstdint>

#include "base/error.hpp"
#include "lib/before_commit.hpp"
#include "lib/db.hpp"

namespace tp {

// The command answers the game state after the move; that answer is built
// above this floor.
Result<void> accept_offer(Db& db, std::int64_t program_id, const BeforeCommit& last = {});

}  // namespace tp
