// The weekly-starts table is built once per process on first use; this times
// one full build (the cached accessor would only build once). The label is a
// hash of the table, so a change in the condition model or the rolls shows.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <bit>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/condition.hpp"
#include "engine/sim/workload.hpp"

static void weekly_starts_table_build(benchmark::State& state) {
    tp::WeeklyStartsTable table{};
    for (auto _ : state) {
        table = tp::build_weekly_starts_table();
        benchmark::DoNotOptimize(table);
    }
    std::uint64_t h = tp::seed_hash({});
    for (const auto& row : table)
        for (double v : row)
            h = tp::seed_hash_step(h, std::bit_cast<std::uint64_t>(v));
    state.SetLabel(fmt::format("table {:016x}", h));
}
BENCHMARK(weekly_starts_table_build)->Unit(benchmark::kMillisecond);

static void readiness_of_a_busy_reliever(benchmark::State& state) {
    const std::vector<tp::PitchAppearance> week = {{10, 18}, {11, 25}, {13, 12},
                                                   {14, 30}, {15, 9},  {16, 40}};
    for (auto _ : state)
        benchmark::DoNotOptimize(tp::readiness_from_workload(week, 16, 55.0));
}
BENCHMARK(readiness_of_a_busy_reliever);
