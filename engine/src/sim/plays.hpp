// The play-by-play and the counting of runs. Every runner who crosses the
// plate goes through score_run (runs, runs batted in, earned runs, the
// go-ahead run that decides the pitchers of record, the walk-off); every play
// ends with record_play, which writes who moved from where to where and starts
// the next play's bookkeeping; every out goes through record_out. Deciding how
// runners move is the baserunning code's job, not this file's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/sim/fixed_list.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

struct GameSim;
struct Runner;

enum class PlayKind : std::uint8_t {
    Strikeout,
    Walk,
    HitByPitch,
    Single,
    Double,
    Triple,
    HomeRun,
    GroundOut,
    FieldersChoice,
    DoublePlay,
    FlyOut,
    SacFly,
    LineOut,
    ReachedOnError,
    StolenBase,
    CaughtStealing,
    WildPitch,
    SacBunt,
    IntentionalWalk,
};
inline constexpr int kPlayKindCount = 19;
inline constexpr std::array<std::string_view, kPlayKindCount> kPlayKindTexts = {
    "strikeout",       "walk",       "hit_by_pitch", "single",           "double",
    "triple",          "home_run",   "ground_out",   "fielders_choice",  "double_play",
    "fly_out",         "sac_fly",    "line_out",     "reached_on_error", "stolen_base",
    "caught_stealing", "wild_pitch", "sac_bunt",     "intentional_walk"};
static_assert(words_fit<PlayKind>(kPlayKindTexts));

constexpr std::string_view play_kind_text(PlayKind k) {
    return kPlayKindTexts[static_cast<int>(k)];
}

// Base numbers of a move: from 0 the batter, 1-3 the bases; to 0 out, 1-3 the
// bases, 4 scored.
inline constexpr std::uint8_t kFromBatter = 0;
inline constexpr std::uint8_t kToOut = 0;
inline constexpr std::uint8_t kToHome = 4;

struct RunnerMove {
    std::int64_t player = 0;
    std::uint8_t from = 0;
    std::uint8_t to = 0;

    friend bool operator==(const RunnerMove&, const RunnerMove&) = default;
};

// Three runners and the batter at most.
using RunnerMoves = FixedList<RunnerMove, 4>;

struct PlayEvent {
    RunnerMoves moves;
    std::int64_t batter = 0;
    std::int64_t pitcher = 0;
    bool top = false;
    std::optional<Position> zone;  // stored as the position number, 11 for none
    PlayKind event = PlayKind::Strikeout;
    std::uint8_t inning = 0;
    std::uint8_t outs = 0;   // when the play began
    std::uint8_t runs = 0;   // scored on the play
    std::uint8_t bases = 0;  // after the play: bit 0 first, bit 1 second, bit 2 third
    std::uint8_t pitches = 0;

    friend bool operator==(const PlayEvent&, const PlayEvent&) = default;
};

enum class RunBattedIn : std::uint8_t { No, Yes };

// Counts one run for the batting side. Ignored once the game is over, unless
// every run of the play still counts (a walk-off home run).
void score_run(GameSim& game, const Runner& runner, RunBattedIn rbi, std::size_t batter_line);

// Closes the current play: appends its PlayEvent and starts the next one from
// the bases as they now stand. `outs` and `runs_before` are as the play began.
void record_play(GameSim& game, std::int64_t batter, PlayKind event, std::uint8_t outs,
                 std::uint32_t runs_before);

// One out: for the half inning, the pitcher and every fielder on the field.
void record_out(GameSim& game);

}  // namespace tp
