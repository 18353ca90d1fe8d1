// The live step: every Game Day request replays the user's game from its first
// pitch, so the dearest ordinary step is a pause late in the game. Sides come
// from two initial rosters built for the day as the computer would; the game
// is run on half inning by half inning until the ninth. The label carries the
// number of plays replayed and a signature of the snapshot, so one command
// shows the speed and whether the replay changed.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "rng.hpp"
#include "sample_teams.hpp"
#include "sim/day_side.hpp"
#include "sim/live.hpp"
#include "sim/roster.hpp"
#include "world/initial_rosters.hpp"

namespace {

using namespace tp;

constexpr std::uint64_t kSeed = 20260101;

std::array<Side, 2> two_sides() {
    const std::vector<InitialRoster>& all = initial_rosters();
    std::array<Side, 2> sides;
    for (std::size_t s = 0; s < 2; ++s) {
        DayContext context;
        context.day = 3;
        const InitialRoster& roster = all[(s + 1) * all.size() / 3];
        std::int64_t first_id = static_cast<std::int64_t>(s) * 1000;
        sides[s] = build_day_side(sample_team(roster, first_id), std::nullopt, context,
                                  std::nullopt, std::nullopt);
    }
    return sides;
}

// The actions that bring a game to the first pause of the ninth inning, run
// on half inning by half inning as Game Day's "half" does.
struct NinthInning {
    std::int64_t game_id = 0;
    std::vector<Action> actions;
};

NinthInning reach_ninth(const std::array<Side, 2>& sides, std::uint8_t user) {
    for (std::int64_t id = 1;; ++id) {
        std::vector<Action> actions;
        for (;;) {
            auto step = play_live(kSeed, id, "regular", sides, user, actions, RunMode::Half);
            if (!step || step->result) break;
            actions = std::move(step->actions);
            if (step->state.inning == 9) return NinthInning{id, std::move(actions)};
        }
    }
}

std::uint64_t state_hash(const LiveState& s) {
    std::uint64_t h = seed_hash({s.inning, s.outs, s.top ? 1u : 0u});
    for (const LiveTeam& t : s.teams) {
        h = seed_hash_step(h, t.runs);
        h = seed_hash_step(h, t.hits);
        h = seed_hash_step(h, t.pitcher.pitches);
    }
    for (const PlayEvent& p : s.plays)
        h = seed_hash_step(h, (static_cast<std::uint64_t>(p.event) << 32) |
                                  (static_cast<std::uint64_t>(p.bases) << 16) | p.runs);
    if (s.odds) h = seed_hash_step(h, std::bit_cast<std::uint64_t>(s.odds->reach));
    return h;
}

void live_step_at_the_ninth(benchmark::State& state, std::uint8_t user) {
    const std::array<Side, 2> sides = two_sides();
    const NinthInning ninth = reach_ninth(sides, user);
    const auto once =
        play_live(kSeed, ninth.game_id, "regular", sides, user, ninth.actions, RunMode::Pause);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            play_live(kSeed, ninth.game_id, "regular", sides, user, ninth.actions, RunMode::Pause));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(fmt::format("{} plays replayed, signature {:016x}", once->state.plays.size(),
                               state_hash(once->state)));
}

}  // namespace

static void live_step_ninth_inning_user_home(benchmark::State& state) {
    live_step_at_the_ninth(state, kHome);
}
BENCHMARK(live_step_ninth_inning_user_home)->Unit(benchmark::kMicrosecond);

static void live_step_ninth_inning_user_away(benchmark::State& state) {
    live_step_at_the_ninth(state, kAway);
}
BENCHMARK(live_step_ninth_inning_user_away)->Unit(benchmark::kMicrosecond);
