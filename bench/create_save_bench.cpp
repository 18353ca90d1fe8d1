// Creating a save of the built-in universe end to end, as the new-game
// button does: the checks, the file and its migrations, the game row and
// rules, the world and its recruiting warm-up, the repairs, the preseason
// rankings and the game-state record. The seed is fixed so the label (a hash
// of every player row) shows whether the new save changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/universe_json.hpp"
#include "world_signature.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5eed2027;

void BM_create_builtin_save(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tp-create-save-bench-" + std::to_string(::getpid()));
    const tp::Universe universe = tp::default_universe();
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        auto save = tp::prepare_new_save(folder, "Bench Save", universe, tp::Rules{}, kSeed);
        if (!save) {
            state.SkipWithError(save.error().text().c_str());
            break;
        }
        state.PauseTiming();
        if (label.empty()) label = tp::signature::player_signature(save->save.conn);
        save.value().save.conn = std::move(*tp::Db::open_memory());  // closes the file
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.SetLabel(label);
}
BENCHMARK(BM_create_builtin_save)->Unit(benchmark::kMillisecond)->Iterations(5);

// One creation in a fresh process, as the new-game button meets it: nothing
// kept from an earlier creation. Run it alone (--benchmark_filter) to time it
// as a whole process.
void BM_create_builtin_save_once(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tp-create-save-once-bench-" + std::to_string(::getpid()));
    const tp::Universe universe = tp::default_universe();
    std::filesystem::remove_all(folder);
    for (auto _ : state) {
        auto save = tp::prepare_new_save(folder, "Bench Save", universe, tp::Rules{}, kSeed);
        if (!save) {
            state.SkipWithError(save.error().text().c_str());
            break;
        }
        state.PauseTiming();
        state.SetLabel(tp::signature::player_signature(save->save.conn));
        save.value().save.conn = std::move(*tp::Db::open_memory());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_create_builtin_save_once)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace TP_TEST_SCOPE
