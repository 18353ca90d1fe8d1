// The command table: every command the interface can call. `game_commands()`
// in commands.cpp is the one place that lists them all; each area keeps its
// handlers in its own module.
#pragma once

#include "lib/dispatch.hpp"

namespace tp {

CommandTable game_commands();

}  // namespace tp
