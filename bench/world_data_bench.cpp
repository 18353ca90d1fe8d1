// World-data benchmarks: loading the embedded places and names happens once
// per operation that makes people, and must stay well under 50 ms.
#include <benchmark/benchmark.h>

#include "engine/world/generation.hpp"
#include "engine/world/initial_rosters.hpp"
#include "engine/world/world_data.hpp"

static void load_world_data_tables(benchmark::State& state) {
    for (auto _ : state) {
        tp::WorldData world = tp::load_world_data();
        benchmark::DoNotOptimize(world.places.cumulative.data());
    }
    state.SetLabel(std::to_string(tp::load_world_data().places.entries.size()) + " places");
}
BENCHMARK(load_world_data_tables)->Unit(benchmark::kMillisecond);

static void hometown_weights_for_a_program(benchmark::State& state) {
    const tp::WorldData world = tp::load_world_data();
    for (auto _ : state) {
        tp::HometownWeights local = tp::hometown_weights(world.places, 36.1, -86.8);
        benchmark::DoNotOptimize(local.cumulative.data());
    }
}
BENCHMARK(hometown_weights_for_a_program)->Unit(benchmark::kMillisecond);

// One program's share of world creation: staff and its initial roster.
static void program_people(benchmark::State& state) {
    const tp::WorldData world = tp::load_world_data();
    tp::Rng rng = tp::rng_from_key(42);
    benchmark::DoNotOptimize(tp::initial_rosters().size());
    std::size_t index = 0;
    for (auto _ : state) {
        auto staff = tp::generate_staff(world, 50, rng);
        auto players = tp::initial_roster_players(world, index, 36.1, -86.8, 2027, rng);
        benchmark::DoNotOptimize(players.data());
        index = (index + 1) % tp::kInitialRosterCount;
    }
}
BENCHMARK(program_people)->Unit(benchmark::kMillisecond);
