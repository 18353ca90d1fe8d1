// A game the user manages live. Nothing is kept between two requests: every
// step rebuilds the game from its first pitch out of the two sides, the save's
// seed, the game's id and the user's whole action list, replays it with the
// game's own generator, runs on as far as the run mode says, and hands back a
// snapshot of where it stopped (with the staff's advice and the odds of the
// coming matchup) and the action list to store. Checking and applying single
// actions belongs to the action step; storing the game belongs to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sim/action.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/live_actions.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/result.hpp"
#include "engine/sim/side.hpp"

namespace tp {

struct PlayerOdds {
    std::int64_t id = 0;
    ExpectedRates odds;

    friend bool operator==(const PlayerOdds&, const PlayerOdds&) = default;
};

struct LivePitcher {
    std::int64_t id = 0;
    std::uint32_t pitches = 0;
    std::uint32_t limit = 0;
    double fatigue = 0.0;  // rating points off his stuff

    friend bool operator==(const LivePitcher&, const LivePitcher&) = default;
};

struct LiveSpot {
    std::int64_t id = 0;
    Position position = Position::DH;

    friend bool operator==(const LiveSpot&, const LiveSpot&) = default;
};

// One side as the Game Day screen shows it.
struct LiveTeam {
    std::array<LiveSpot, kSpots> lineup{};  // batting order
    std::uint8_t up = 0;                    // the spot due up next
    LivePitcher pitcher;
    std::vector<std::int64_t> bench;    // not yet in the game, in bench order
    std::vector<std::int64_t> bullpen;  // not yet in the game, in bullpen order
    std::uint32_t runs = 0;
    std::uint32_t hits = 0;
    std::uint32_t errors = 0;
    std::vector<std::uint32_t> innings;
    std::vector<BattingLine> batting;  // box-score order
    std::vector<PitchingLine> pitching;

    friend bool operator==(const LiveTeam&, const LiveTeam&) = default;
};

// Where the game stands for the user: paused before a plate appearance, or over.
struct LiveState {
    std::uint8_t inning = 1;
    bool top = true;
    std::uint8_t outs = 0;
    bool over = false;
    std::array<std::optional<std::int64_t>, 3> bases{};  // the runners' ids, first to third
    std::array<LiveTeam, 2> teams{};                     // away, home
    std::vector<PlayEvent> plays;
    std::vector<SubEvent> subs;
    PlateCalls calls;
    std::optional<Action> advice;        // what the staff would do now for the user
    std::optional<ExpectedRates> odds;   // the coming batter against the pitcher
    std::vector<PlayerOdds> bench_odds;  // while the user bats
    std::vector<PlayerOdds> pen_odds;    // while the user is in the field

    friend bool operator==(const LiveState&, const LiveState&) = default;
};

struct LiveStep {
    LiveState state;
    std::vector<Action> actions;       // what to store: the given ones and the staff's run-on
    std::optional<GameResult> result;  // present when the game ended in this step

    friend bool operator==(const LiveStep&, const LiveStep&) = default;
};

// Replays the game from its first pitch with `actions` and runs on by
// `run_mode`. Fails with the refusal of an action, or with "the game is over"
// when actions are left after the last out. The inputs must pass
// check_live_inputs.
std::expected<LiveStep, std::string> play_live(std::uint64_t save_seed, std::int64_t game_id,
                                               Stage stage, const std::array<Side, 2>& sides,
                                               std::uint8_t user_side, std::vector<Action> actions,
                                               RunMode run_mode);

// The snapshot of a game paused for the user or over.
LiveState live_state(const GameSim& game);

LiveTeam live_team(const FieldedTeam& team);

// Whether stored live-game inputs can be handed to play_live: the sides and
// actions as read back from a save, which may be damaged. The message names
// what is wrong.
std::expected<void, std::string> check_live_inputs(const std::array<Side, 2>& sides,
                                                   std::uint8_t user_side,
                                                   const std::vector<Action>& actions);

}  // namespace tp
