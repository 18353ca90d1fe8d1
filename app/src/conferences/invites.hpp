// Conference invites to the user's program at a season close. The step ends
// the yearly evaluation of a coach who kept his job; until invites are
// chosen it invites nobody.
#pragma once

#include <cstdint>

#include "lib/db.hpp"
#include "base/error.hpp"
#include "store/game_row.hpp"

namespace tp {

Result<void> make_conference_invites(Tx& tx, const GameRow& game, std::int64_t user_program);

}  // namespace tp
