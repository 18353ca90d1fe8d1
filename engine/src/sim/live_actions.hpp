// The user's queued actions in a game he manages live, taken before each plate
// appearance: moves are checked and applied at once, a call or a hand-over to
// the staff starts the plate appearance, a refused action or an empty queue
// stops the game. Only games with a user side come here.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/sim/game.hpp"
#include "engine/sim/substitutions.hpp"

namespace tp {

// What happens when the user's queue runs out: wait for him, let the staff
// play out the half inning, or let the staff play out the game. Stored in
// `GameSim::run_mode` as its number; any other number waits like pause.
enum class RunMode : std::uint8_t { Pause = 0, Half = 1, End = 2 };

enum class ActionStepKind : std::uint8_t { Play, Stop };

struct ActionStep {
    ActionStepKind kind = ActionStepKind::Play;
    std::optional<PlateCall> call{};  // none: the staff decides this plate appearance

    friend bool operator==(const ActionStep&, const ActionStep&) = default;
};

// Reads the queue from `next_action`. A stop sets `stop` (with the refusal
// text, or without a message when the game waits for the user).
ActionStep take_actions(GameSim& game);

}  // namespace tp
