// A kept save's regular season a week at a time, as a player sims it: on a
// fresh copy of the save named by TP_WEEKS_SAVE (standing before or in its
// regular season), "advance" into the season when it is not in it yet, then
// "sim" week after week until the phase ends, each call's processor
// milliseconds, their median and 95th percentile and the season's sum. Then
// the reads that list the whole league, first call and the median and 95th
// percentile of 20 more: the program list and the Season Preview after the
// last week; then the postseason is played, the close into the Season
// Review timed, and the Evaluation read there. Made to set two builds side
// by side on the same save, alternating, on one core:
//   TP_WEEKS_SAVE=/path/to/save.sqlite taskset -c 2 build/bench/bench
//     --benchmark_filter=season_weeks  (one line)
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "command_save.hpp"
#include "kept_save.hpp"
#include "time_command.hpp"
#include "timed_move.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr int kReads = 20;

struct Weeks : bench::CommandSave {
    Weeks() : CommandSave("season-weeks") {}

    // Processor milliseconds of one call, or none when refused.
    std::optional<double> timed(std::string_view name, std::string_view args) {
        const double start = bench::process_cpu_seconds();
        if (!call(name, args)) return std::nullopt;
        return (bench::process_cpu_seconds() - start) * 1000.0;
    }
};

void print_row(std::string_view what, std::vector<double> ms) {
    std::ranges::sort(ms);
    fmt::print("{:<24} {:>3} {:9.1f} {:9.1f} {:9.1f}\n", what, ms.size(), bench::quantile(ms, 0.5),
               bench::quantile(ms, 0.95), std::accumulate(ms.begin(), ms.end(), 0.0));
}

// A read's first call and the median and 95th percentile of more; false
// when refused.
bool time_read(Weeks& s, std::string_view read) {
    const auto first = s.timed(read, "{}");
    std::vector<double> ms;
    for (int i = 0; i < kReads && first; ++i)
        if (const auto t = s.timed(read, "{}")) ms.push_back(*t);
    if (!first || ms.size() < kReads) {
        fmt::print("{:<24} refused: {}\n", read, s.error);
        return false;
    }
    std::ranges::sort(ms);
    fmt::print("{:<24} {:9.1f} {:9.1f} {:9.1f}\n", read, *first, bench::quantile(ms, 0.5),
               bench::quantile(ms, 0.95));
    return true;
}

void BM_season_weeks(benchmark::State& state) {
    const char* source = std::getenv("TP_WEEKS_SAVE");
    if (source == nullptr || !fs::exists(source)) {
        state.SkipWithError("TP_WEEKS_SAVE names no save");
        return;
    }
    for (auto _ : state) {
        Weeks s;
        bench::copy_in(s, source);
        if (!s.call("open_save", bench::kOpenCopy)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        const auto in_season = [&] {
            return bench::open_number(
                       s.session, "SELECT phase = 'regular_season' FROM game WHERE id = 1") == 1;
        };
        std::vector<double> advance;
        if (!in_season()) {
            const auto ms = s.timed("advance", "{}");
            if (!ms || !in_season()) {
                state.SkipWithError(ms ? "the save is not before its regular season"
                                       : s.error.c_str());
                return;
            }
            advance.push_back(*ms);
        }
        const auto year = bench::open_number(s.session, "SELECT year FROM game WHERE id = 1");
        const auto games_left = [&] {
            return bench::open_number(
                       s.session,
                       "SELECT EXISTS (SELECT 1 FROM games g JOIN game ON g.year = game.year "
                       "WHERE g.stage = 'regular' AND g.home_runs IS NULL)") == 1;
        };
        std::vector<double> weeks;
        while (games_left()) {
            const auto ms = s.timed("sim", R"({"scope":"week"})");
            if (!ms) {
                state.SkipWithError(s.error.c_str());
                return;
            }
            weeks.push_back(*ms);
        }
        fmt::print("\nyear {} (processor ms)\n{:<24} {:>3} {:>9} {:>9} {:>9}\n", year.value_or(0),
                   "call", "n", "p50", "p95", "sum");
        if (!advance.empty()) print_row("advance", advance);
        print_row("sim week", weeks);
        std::vector<double> season = weeks;
        season.insert(season.end(), advance.begin(), advance.end());
        print_row("the regular season", {std::accumulate(season.begin(), season.end(), 0.0)});

        fmt::print("{:<24} {:>9} {:>9} {:>9}\n", "read", "first", "p50", "p95");
        for (const char* read : {"list_programs", "season_preview"})
            if (!time_read(s, read)) s.error.clear();

        // The postseason played, then the close timed, and the read that
        // comes with it.
        if (!s.call("advance", "{}") || !s.call("sim", R"({"scope":"phase"})")) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        const auto close = s.timed("advance", "{}");
        if (!close) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        fmt::print("{:<24} {:9.1f}\n", "the close", *close);
        if (!time_read(s, "evaluation")) s.error.clear();
    }
}
BENCHMARK(BM_season_weeks)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace TP_TEST_SCOPE
