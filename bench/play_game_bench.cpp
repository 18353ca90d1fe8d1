// Whole games: play_game between sides built beforehand, and a day's
// pipeline (both sides built for the day, then the game). Sides come from the
// initial rosters. The label carries the signature of the box scores of the
// fixed games (tools/game_signatures.hpp), so one command shows the speed and
// whether the simulation changed.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <cstdint>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/play_game.hpp"
#include "game_signatures.hpp"

namespace {

using namespace tp;
using signature::kSeed;

}  // namespace

static void play_game_prebuilt_sides(benchmark::State& state) {
    const std::vector<signature::Pairing> pairs =
        signature::prebuilt_pairings(signature::sample_rosters());
    std::int64_t id = 0;
    for (auto _ : state) {
        const signature::Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(p.away, p.home, Stage::Regular, rng));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(
        fmt::format("games, signature {:016x}", signature::fixed_games(pairs).combined()));
}
BENCHMARK(play_game_prebuilt_sides);

static void day_pipeline_two_sides_and_a_game(benchmark::State& state) {
    const std::vector<TeamRoster> teams = signature::sample_rosters();
    std::int64_t id = 0;
    for (auto _ : state) {
        const auto i = static_cast<std::size_t>(id) % teams.size();
        const auto day = static_cast<std::int32_t>(id % 7);
        const Side away = signature::day_side(teams[i], day);
        const Side home = signature::day_side(teams[(i * 7 + 3) % teams.size()], day);
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(away, home, Stage::Regular, rng));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(day_pipeline_two_sides_and_a_game);
