// The game state a writing command answers, read inside its transaction just
// before the commit: a command that has stored its change answers it then.
#pragma once

#include "lib/before_commit.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// Reads the game state of `save` into `state` when run.
BeforeCommit read_game_state_into(const OpenSave& save, json::Value& state);

}  // namespace tp
