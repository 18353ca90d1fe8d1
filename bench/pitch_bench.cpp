// The computer programs' table of expected pitch gains: the mean of 200
// automatic pitches at every recruiting rating 0 to 100 from one generator,
// 20,200 pitches in all. The label hashes the 101 means, so a change of the
// card game shows.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <array>
#include <bit>

#include "engine/recruiting/pitch.hpp"
#include "engine/rng.hpp"

static void pitch_expected_gain_table(benchmark::State& state) {
    std::array<double, 101> table{};
    for (auto _ : state) {
        tp::Rng rng = tp::rng_from_key(tp::seed_hash({1, tp::kSaltPitchTable}));
        for (int rating = 0; rating <= 100; ++rating)
            table[static_cast<std::size_t>(rating)] = tp::expected_gain(
                tp::standard_pitch_config(100), static_cast<std::uint8_t>(rating), rng);
        benchmark::DoNotOptimize(table);
    }
    std::uint64_t h = tp::seed_hash({});
    for (double value : table)
        h = tp::seed_hash_step(h, std::bit_cast<std::uint64_t>(value));
    state.SetLabel(fmt::format("pitch {:016x} rating 50 {}", h, table[50]));
}
BENCHMARK(pitch_expected_gain_table)->Unit(benchmark::kMillisecond);
