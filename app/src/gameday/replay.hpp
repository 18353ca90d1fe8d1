// A managed game as the save keeps it (the user's side, both sides as they
// took the field, every action so far) and its replay from the first pitch.
// Both are pure: reading the live game's row and storing what the replay
// hands back belong to the commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "engine/sim/action.hpp"
#include "engine/sim/live.hpp"
#include "engine/sim/side.hpp"

namespace tp {

struct LiveGame {
    std::uint8_t user_side = 0;  // 0 away, 1 home
    std::array<Side, 2> sides;
    std::vector<Action> actions;
};

// The live game from its stored columns. Text that does not read, or sides
// the game cannot be played with, make the save damaged; the detail names
// what is wrong and where in the text.
Result<LiveGame> read_live_game(std::int64_t user_side, std::string_view sides,
                                std::string_view actions);

// Replays the stored game, with `action` after the stored ones when given,
// and runs on as `until` allows. The engine's refusal of the new action is
// the user's message; a refusal of the stored actions alone means the save
// no longer replays and is answered as damaged.
Result<LiveStep> replay_live_game(std::uint64_t save_seed, std::int64_t game_id, Stage stage,
                                  const LiveGame& live, std::optional<Action> action,
                                  RunMode until);

}  // namespace tp
