// The regular season as a player sims it, "sim" with scope phase through the
// command table on a save just opened, at year one and on a kept save of a
// later year, so the two show side by side without playing the years between.
// Year one is the built-in league from a fixed seed; the later year is the
// save named by TP_SEASON_SAVE (copied first, never written), standing in its
// regular season, e.g. a save of a long career:
//   TP_SEASON_SAVE=/path/to/year-fifty.sqlite taskset -c 0 build/bench/bench
//   --benchmark_filter=season_years
// Times are processor seconds of the whole process, with the wall seconds
// beside them. Without TP_SEASON_SAVE the later year is skipped.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "command_save.hpp"
#include "timed_move.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kProgram = 7;

struct SeasonSave : bench::CommandSave {
    SeasonSave() : CommandSave("season-years") {}

    // The file a later iteration starts from: year one's preseason moved into
    // the regular season, or a copy of the kept save.
    std::optional<fs::path> source(bool kept) {
        const fs::path saves = saves_folder().value_or(folder);
        fs::create_directories(saves);
        const fs::path start = saves / "start.sqlite";
        if (kept) {
            const char* path = std::getenv("TP_SEASON_SAVE");
            std::error_code ec;
            if (!path || !fs::copy_file(path, start, fs::copy_options::overwrite_existing, ec)) {
                error = path ? fmt::format("no copy of {}", path) : "TP_SEASON_SAVE is not set";
                return std::nullopt;
            }
            fs::permissions(start, fs::perms::owner_write, fs::perm_options::add, ec);
            return start;
        }
        auto made = create_seeded("Season Years", kSeed, kProgram);
        if (!made || !call("advance", "{}")) return std::nullopt;
        session.hold().drop();
        fs::copy_file(*made, start, fs::copy_options::overwrite_existing);
        return start;
    }
};

void BM_season_years(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    SeasonSave s;
    const auto start = s.source(kept);
    if (!start) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const fs::path played = saves_folder().value_or(s.folder) / "played.sqlite";
    double cpu = 0, wall = 0;
    std::int64_t year = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.session.hold().drop();
        for (const char* tail : {"", "-wal", "-shm"})
            fs::remove(played.string() + tail);
        fs::copy_file(*start, played);
        if (!s.call("open_save", R"({"id":"played"})")) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        if (OpenSave* open = s.session.hold().save())
            year = open->conn.one<std::int64_t>("SELECT year FROM game").value_or(0);
        state.ResumeTiming();

        const auto began = std::chrono::steady_clock::now();
        const double used = bench::process_cpu_seconds();
        const bool ok = s.call("sim", R"({"scope":"phase"})").has_value();
        cpu += bench::process_cpu_seconds() - used;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!ok) {
            state.SkipWithError(s.error.c_str());
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
    state.SetLabel(fmt::format("year {}", year));
}
BENCHMARK(BM_season_years)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace TP_TEST_SCOPE
