// Reading the built-in universe's texts, which every new save and every
// library listing does once.
#include <benchmark/benchmark.h>

#include "engine/universe/builtin_universe.hpp"
#include "engine/universe/universe_files.hpp"

namespace TP_TEST_SCOPE {

void BM_read_builtin_universe(benchmark::State& state) {
    for (auto _ : state) {
        auto u = tp::read_universe_files("Fictional D1", tp::builtin_programs_csv(),
                                         tp::builtin_conferences_csv());
        benchmark::DoNotOptimize(u);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(tp::builtin_programs_csv().size()));
}
BENCHMARK(BM_read_builtin_universe);

}  // namespace TP_TEST_SCOPE
