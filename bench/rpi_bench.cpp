// The national RPI of a full season: 300 programs of 56 games each, computed
// afresh as the standings and the field draw do. The label hashes every
// program's RPI, so a change in the rating shows.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/postseason/rpi.hpp"
#include "engine/rng.hpp"

static std::vector<tp::TeamGame> season_of_games(std::int64_t programs, int games_each) {
    tp::Rng rng = tp::rng_from_key(0x5eed);
    std::vector<tp::TeamGame> out;
    for (int round = 0; round < games_each / 2; ++round)
        for (std::int64_t p = 1; p <= programs; ++p) {
            const auto step = tp::rng_range(rng, 1, static_cast<std::uint32_t>(programs - 1));
            const std::int64_t opponent = 1 + (p - 1 + step) % programs;
            const bool home_won = tp::rng_range(rng, 0, 99) < 55;
            out.push_back({p, opponent, home_won, true});
            out.push_back({opponent, p, !home_won, false});
        }
    return out;
}

static void rpi_of_a_full_season(benchmark::State& state) {
    const auto games = season_of_games(300, 56);
    tp::RpiMap rpi;
    for (auto _ : state) {
        rpi = tp::compute_rpi(games);
        benchmark::DoNotOptimize(rpi);
    }
    std::vector<std::pair<std::int64_t, double>> sorted(rpi.begin(), rpi.end());
    std::sort(sorted.begin(), sorted.end());
    std::uint64_t h = tp::seed_hash({});
    for (const auto& [id, value] : sorted)
        h = tp::seed_hash_step(tp::seed_hash_step(h, static_cast<std::uint64_t>(id)),
                               std::bit_cast<std::uint64_t>(value));
    state.SetLabel(fmt::format("rpi {:016x}", h));
}
BENCHMARK(rpi_of_a_full_season)->Unit(benchmark::kMillisecond);
