// The computer programs' table of expected pitch gains: the mean of 200
// automatic pitches at every recruiting rating 0 to 100 from one generator,
// 20,200 pitches in all. The label hashes the 101 means, so a change of the
// card game shows.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <bit>

#include "engine/recruiting/pitch.hpp"
#include "engine/rng.hpp"

static void pitch_expected_gain_table(benchmark::State& state) {
    tp::ExpectedGainTable table{};
    for (auto _ : state) {
        table = tp::expected_gain_table(1);
        benchmark::DoNotOptimize(table);
    }
    std::uint64_t h = tp::seed_hash({});
    for (double value : table)
        h = tp::seed_hash_step(h, std::bit_cast<std::uint64_t>(value));
    state.SetLabel(fmt::format("pitch {:016x} rating 50 {}", h, table[50]));
}
BENCHMARK(pitch_expected_gain_table)->Unit(benchmark::kMillisecond);
