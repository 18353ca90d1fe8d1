// The move out of a kept save's phase and Mount Rushmore's reads after it,
// on a save that has grown through a long career (a year-fifty save made by
// the "career" benchmark, say). On a fresh copy: the first open through the
// command table (the upgrade and the open-time repairs, once), the move by
// steps with the whole process's peak memory during it, then the Rushmore
// and rivalry views' first call and p95 of 20 through the command table. Skipped unless
// TP_SAVED_CLOSE names the save; run it alone, on one core:
//   TP_SAVED_CLOSE=/work/y50/postseason.sqlite taskset -c 0 build/bench/bench
//     --benchmark_filter=saved_close  (one line)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "kept_save.hpp"
#include "peak_memory.hpp"
#include "store/game_row.hpp"
#include "store/save_db.hpp"
#include "timed_move.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

struct Saved : bench::CommandSave {
    Saved() : CommandSave("saved-close") {}

    // Processor milliseconds of one call, or a negative figure when refused.
    double timed(std::string_view name, std::string_view args) {
        const double start = bench::process_cpu_seconds();
        const bool ok = call(name, args).has_value();
        return ok ? (bench::process_cpu_seconds() - start) * 1000.0 : -1.0;
    }
};

void BM_saved_close(benchmark::State& state) {
    const char* source = std::getenv("TP_SAVED_CLOSE");
    if (!source || !fs::exists(source)) {
        state.SkipWithError("TP_SAVED_CLOSE names no save");
        return;
    }
    for (auto _ : state) {
        Saved s;
        const fs::path copy = bench::copy_in(s, source);

        // 1. The first open: the upgrade and the repairs.
        double start = bench::process_cpu_seconds();
        if (!s.call("open_save", bench::kOpenCopy) || !s.call("close_save", "{}")) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        fmt::print("\nfirst open (upgrade, repairs) {:.3f} s processor\n",
                   bench::process_cpu_seconds() - start);

        // 2. The move by steps, its peak apart from what the open left in
        // the heap.
        malloc_trim(0);
        bench::take_peak_mb();
        auto steps = [&]() -> Result<std::vector<std::pair<std::string, double>>> {
            Db db = TP_TRY(open_save_connection(copy));
            const GameRow row = TP_TRY(load_game_row(db));
            return bench::timed_move(db, row.phase);
        }();
        const double peak = bench::take_peak_mb();
        if (!steps) {
            state.SkipWithError(steps.error().text().c_str());
            return;
        }
        fmt::print("the move by steps (processor s); the process's peak {:.0f} MB\n", peak);
        for (const auto& [name, seconds] : *steps)
            fmt::print("{:>26} {:8.3f}\n", name, seconds);

        // 3. Mount Rushmore's reads after the move.
        malloc_trim(0);
        bench::take_peak_mb();
        if (!s.call("open_save", bench::kOpenCopy)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        const auto program = s.call("game_state", "{}");
        std::int64_t user = 1;
        if (program)
            if (const json::Value* id = program->find("user_program_id"); id && id->is_integer())
                user = id->as_int();
        std::int64_t closed = 0;
        if (auto db = open_save_connection(copy))
            closed = db->one<std::int64_t>("SELECT MAX(year) FROM seasons").value_or(0);
        // The hottest pair after the close, for the rivalry views.
        std::int64_t hot_a = user, hot_b = user;
        if (auto db = open_save_connection(copy))
            if (auto pair = db->one<std::tuple<std::int64_t, std::int64_t>>(
                    "SELECT program_a, program_b FROM rivalries ORDER BY heat DESC, program_a "
                    "LIMIT 1"))
                std::tie(hot_a, hot_b) = *pair;
        const std::vector<std::pair<std::string, std::string>> reads = {
            {"rushmore", fmt::format(R"({{"scope":{{"kind":"program","id":{}}}}})", user)},
            {"rushmore", R"({"scope":{"kind":"national"}})"},
            {"rushmore_candidates", "{}"},
            {"rushmore_carvings", fmt::format(R"({{"year":{}}})", closed)},
            {"rivals", fmt::format(R"({{"programId":{}}})", user)},
            {"rivals", fmt::format(R"({{"programId":{}}})", hot_a)},
            {"rivalry_series", fmt::format(R"({{"programId":{},"rivalId":{}}})", hot_a, hot_b)},
        };
        fmt::print("Rushmore and rivalry reads: first, p95 of 20 (processor ms)\n");
        for (const auto& [name, args] : reads) {
            const double first = s.timed(name, args);
            std::vector<double> ms;
            for (int i = 0; i < 20 && first >= 0; ++i)
                ms.push_back(s.timed(name, args));
            std::sort(ms.begin(), ms.end());
            if (first < 0 || ms.empty() || ms.front() < 0) {
                fmt::print("{:>20} {:<44} refused: {}\n", name, args, s.error);
                continue;
            }
            fmt::print("{:>20} {:<44} {:8.1f} {:8.1f}\n", name, args, first,
                       ms[ms.size() * 95 / 100]);
        }
        fmt::print("the reads' peak {:.0f} MB\n", bench::take_peak_mb());
    }
}
BENCHMARK(BM_saved_close)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace TP_TEST_SCOPE
