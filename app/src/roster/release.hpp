// Cutting a player in the roster turnover. A released player leaves the
// roster for good, with the same status graduates carry; his program and
// everything else about him stay, and nothing that names him (cards, depth
// charts, training, position changes) is touched.
#pragma once

#include <cstdint>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// Refuses outside the roster turnover and for anyone not on the user's roster.
Result<void> release_player(Db& db, std::int64_t player_id);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> release_player_command(OpenSave& save, std::int64_t player_id);

}  // namespace tp
