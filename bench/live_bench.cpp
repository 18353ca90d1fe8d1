// The live step: every Game Day request replays the user's game from its first
// pitch, so the dearest ordinary step is a pause late in the game. Sides come
// from two initial rosters built for the day as the computer would; the game
// is run on half inning by half inning until the ninth. The label carries the
// number of plays replayed and the signature of the snapshot
// (tools/game_signatures.hpp), so one command shows the speed and whether the
// replay changed.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <array>
#include <cstdint>

#include "engine/sim/live.hpp"
#include "game_signatures.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

void live_step_at_the_ninth(benchmark::State& state, std::uint8_t user) {
    const std::array<Side, 2> sides = signature::live_sides();
    const signature::NinthInning ninth = signature::reach_ninth(sides, user);
    for (auto _ : state) {
        benchmark::DoNotOptimize(play_live(signature::kSeed, ninth.game_id, Stage::Regular, sides,
                                           user, ninth.actions, RunMode::Pause));
    }
    state.SetItemsProcessed(state.iterations());
    const signature::LiveReplay replay = signature::live_at_the_ninth(sides, ninth, user);
    state.SetLabel(fmt::format("{} plays replayed, signature {:016x}", replay.plays, replay.state));
}

static void live_step_ninth_inning_user_home(benchmark::State& state) {
    live_step_at_the_ninth(state, kHome);
}
BENCHMARK(live_step_ninth_inning_user_home)->Unit(benchmark::kMicrosecond);

static void live_step_ninth_inning_user_away(benchmark::State& state) {
    live_step_at_the_ninth(state, kAway);
}
BENCHMARK(live_step_ninth_inning_user_away)->Unit(benchmark::kMicrosecond);

}  // namespace TP_TEST_SCOPE
