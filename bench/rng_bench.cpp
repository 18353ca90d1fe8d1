// Engine benchmarks. The generator's cost sets the floor of every simulation.
#include <benchmark/benchmark.h>

#include "engine/rng.hpp"

static void rng_next_output(benchmark::State& state) {
    tp::Rng rng = tp::rng_from_key(tp::seed_hash({1, 2, 3}));
    for (auto _ : state)
        benchmark::DoNotOptimize(tp::rng_next(rng));
}
BENCHMARK(rng_next_output);
