// Creating the built-in world in a new save, as every new game does: the
// plan of every draw, then 31 conferences, 310 programs, 1,390 coaches and
// 10,540 players in one transaction, then the opening finances; then the
// recruiting warm-up that replaces the freshmen. The label
// is a hash of every player row, which changes whenever the world does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <string>

#include "engine/world/world_data.hpp"
#include "engine/world/world_plan.hpp"
#include "recruiting/week/warm_up.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"
#include "world_signature.hpp"

namespace {

constexpr std::uint64_t kSeed = 0x5eed2027;

const tp::Universe& universe() {
    static const tp::Universe u = tp::default_universe();
    return u;
}

tp::Db fresh_save(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    auto db = tp::open_save_connection(path);
    if (!db) throw std::runtime_error(db.error().text());
    auto r = db->execute(
        "INSERT INTO game (id, name, seed, created_at, year, phase) "
        "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', 2027, 'preseason')",
        std::bit_cast<std::int64_t>(kSeed));
    if (!r) throw std::runtime_error(r.error().text());
    return std::move(*db);
}

void BM_create_builtin_world(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tp-world-bench-" + std::to_string(::getpid()) + ".sqlite");
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = fresh_save(path);
        state.ResumeTiming();
        auto r = tp::create_world(db, kSeed, 2027, universe());
        if (!r) state.SkipWithError(r.error().text().c_str());
        state.PauseTiming();
        if (label.empty()) label = tp::signature::player_signature(db);
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    state.SetLabel(label);
}
BENCHMARK(BM_create_builtin_world)->Unit(benchmark::kMillisecond)->Iterations(5);

// The recruiting warm-up of a new world on its file: the copy into memory,
// one whole recruiting cycle by every program, and the new freshmen back.
void BM_warm_up_builtin_world(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tp-warm-up-bench-" + std::to_string(::getpid()) + ".sqlite");
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = fresh_save(path);
        if (auto r = tp::create_world(db, kSeed, 2027, universe()); !r)
            state.SkipWithError(r.error().text().c_str());
        state.ResumeTiming();
        auto r = tp::warm_up_world(db, kSeed, 2027);
        if (!r) state.SkipWithError(r.error().text().c_str());
        state.PauseTiming();
        if (label.empty()) label = tp::signature::player_signature(db);
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    state.SetLabel(label);
}
BENCHMARK(BM_warm_up_builtin_world)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's share alone: the world data and the plan of every person.
void BM_plan_builtin_world(benchmark::State& state) {
    for (auto _ : state) {
        const tp::WorldData world = tp::load_world_data();
        auto plan = tp::plan_world(world, kSeed, 2027, universe());
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_plan_builtin_world)->Unit(benchmark::kMillisecond);

}  // namespace
