/*
 * Turns the stored columns of a managed game into a checked LiveGame, and plays that game again up
 * to the point a command asks for. Reading comes first: the replay hands the sides and actions to
 * the engine with no check of its own. Nothing is written here, so the caller has to store the
 * list.
 */
#include "gameday/replay.hpp"

#include <fmt/format.h>

#include <utility>

#include "store/action_json.hpp"
#include "store/side_json.hpp"

namespace tp {

Result<LiveGame> read_live_game(std::int64_t user_side, std::string_view sides,
                                std::string_view actions) {
    // Tested on the 64-bit value, since the cast below would turn 256 into 0 and pass it off as
    // the away side.
    if (user_side != 0 && user_side != 1)
        return std::unexpected(
            Error::damaged(fmt::format("user side {} is not 0 or 1", user_side)));
    LiveGame live;
    live.user_side = static_cast<std::uint8_t>(user_side);

    auto read = read_sides(sides);
    if (!read) return std::unexpected(Error::damaged(read.error().text()));
    live.sides = std::move(*read);
    auto list = read_actions(actions);
    if (!list) return std::unexpected(Error::damaged(list.error().text()));
    live.actions = std::move(*list);

    if (auto ok = check_live_inputs(live.sides, live.user_side, live.actions); !ok)
        return std::unexpected(Error::damaged(std::move(ok.error())));
    return live;
}

Result<LiveStep> replay_live_game(std::uint64_t save_seed, std::int64_t game_id, Stage stage,
                                  const LiveGame& live, std::optional<Action> action,
                                  RunMode until) {
    // A copy, so the caller's list stays as stored when the new action is refused.
    std::vector<Action> actions = live.actions;
    if (action) actions.push_back(*action);
    auto step =
        play_live(save_seed, game_id, stage, live.sides, live.user_side, std::move(actions), until);
    if (step) return std::move(*step);
    if (action) return std::unexpected(Error::message(std::move(step.error())));
    return std::unexpected(
        Error::damaged(fmt::format("a stored action is refused: {}", step.error())));
}

}  // namespace tp
