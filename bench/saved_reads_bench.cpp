// The long answers of a grown save: the league's ratings list, the record
// book's full rankings and the screens that read every closed year, read
// through the command table from a copy of a save a player has grown (the
// career benchmark's, or one kept by hand). Each read
// gives its first call, the median and 95th percentile of repeated calls
// (wall and processor), the answer's size and the peak memory of its calls.
// Nothing happens without TP_READS_SAVE; TP_READS_ONLY keeps the reads whose
// command and arguments hold its text (to count one read's instructions).
// Then the rankings' later pages, each asked after another list's.
// Run it alone, on one core:
//   TP_READS_SAVE=/path/to/save.sqlite taskset -c 0 build/bench/bench
//     --benchmark_filter=saved_reads  (one line)
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "kept_save.hpp"
#include "peak_memory.hpp"
#include "time_command.hpp"
#include "timed_move.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr int kCalls = 20;
constexpr int kPageCalls = 10;

// The later pages of the nation's rankings as a coach meets them: each
// timed call follows a call for another list's page, so none finds its
// whole ranking remembered from the call before. False when a read fails.
bool later_pages(bench::CommandSave& s, benchmark::State& state) {
    const std::vector<std::string> lists = {
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false)",
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"AVG","pitching":false)",
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true)",
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"ERA","pitching":true)",
        R"("span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false)",
        R"("span":{"kind":"career"},"scope":{"kind":"national"},"stat":"AVG","pitching":false)",
        R"("span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":true)",
        R"("span":{"kind":"career"},"scope":{"kind":"national"},"stat":"ERA","pitching":true)",
    };
    const auto page = [](const std::string& list, std::uint64_t offset) {
        return fmt::format(R"({{{},"page":{{"offset":{},"limit":25}}}})", list, offset);
    };
    fmt::print("\nlater pages, another list asked between calls\n{:<100} {:>8} {:>8} {:>11}\n",
               "args", "p50 cpu", "p95 cpu", "bytes");
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (const std::uint64_t offset : {25ull, 2500ull, 100000000ull}) {
            const std::string args = page(lists[l], offset);
            const std::string other = page(lists[(l + 1) % lists.size()], 25);
            std::vector<double> cpu;
            std::size_t bytes = 0;
            for (int i = 0; i < kPageCalls; ++i) {
                if (!s.invoker->call("leaderboard", *json::parse(other))) {
                    state.SkipWithError("the other list failed");
                    return false;
                }
                auto parsed = json::parse(args);
                const double c = bench::process_cpu_seconds();
                Answer a = s.invoker->call("leaderboard", std::move(*parsed));
                cpu.push_back((bench::process_cpu_seconds() - c) * 1000.0);
                if (!a) {
                    state.SkipWithError(a.error().c_str());
                    return false;
                }
                bytes = json::write(*a).size();
            }
            std::ranges::sort(cpu);
            fmt::print("{:<100} {:8.2f} {:8.2f} {:>11}\n", args, bench::quantile(cpu, 0.5),
                       bench::quantile(cpu, 0.95), bytes);
        }
    return true;
}

void BM_saved_reads(benchmark::State& state) {
    const char* source = std::getenv("TP_READS_SAVE");
    if (source == nullptr || !fs::exists(source)) {
        state.SkipWithError("TP_READS_SAVE names no save");
        return;
    }
    for (auto _ : state) {
        bench::CommandSave s("saved-reads");
        bench::copy_in(s, source);
        if (!s.call("open_save", bench::kOpenCopy)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        const std::vector<std::pair<std::string, std::string>> reads = {
            {"player_ratings", "{}"},
            // The recruit board whole, and the pages its screen asks for.
            {"recruits", "{}"},
            {"recruits", R"({"view":{"tab":"all","offset":0,"limit":400}})"},
            {"recruits", R"({"view":{"tab":"all","sort":"natl","desc":true}})"},
            {"recruits", R"({"view":{"tab":"all","search":"son"}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":true})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"AVG","pitching":false})"},
            // The pages the full-ranking view asks for: the first, one deep
            // in the list, and one past the end (the last).
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":0,"limit":25}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":100000,"limit":100}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":100000000,"limit":25}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25}})"},
            // Searched, filtered and re-sorted pages of the full ranking,
            // and a name-sorted page deep in the list and one past its end.
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"smith","position":null,"programId":null,"sort":"rank"}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"","position":"SS","programId":null,"sort":"rank"}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":0,"limit":25},"filter":{"search":"","position":null,"programId":7,"sort":"rank"}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"player"}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":25,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"school"}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":50000,"limit":25},"filter":{"search":"an","position":null,"programId":null,"sort":"player"}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":100000000,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"player"}})"},
            {"leaders", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"}})"},
            // Screens whose first call reads every closed year.
            {"history_timeline", "{}"},
            {"rushmore", R"({"scope":{"kind":"national"}})"},
            {"season_preview", "{}"},
            {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"national"}})"},
            // A conference's record book (the built-in league's biggest
            // conferences have 16 or 17 programs), and a program's.
            {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"conference","id":2}})"},
            {"leaders", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"conference","id":2}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"conference","id":2},"stat":"WAR","pitching":false})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"conference","id":4},"stat":"WAR","pitching":true,"page":{"offset":0,"limit":25}})"},
            {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"program","id":7}})"},
        };
        fmt::print("\n{:>16} {:<56} {:>8} {:>9} {:>8} {:>8} {:>8} {:>11} {:>9}\n", "read", "args",
                   "first", "first cpu", "p50", "p95", "p95 cpu", "bytes", "peak MB");
        bench::take_peak_mb();
        const char* only = std::getenv("TP_READS_ONLY");
        for (const auto& [name, args] : reads) {
            if (only != nullptr && (name + args).find(only) == std::string::npos) continue;
            std::vector<double> wall, cpu;
            double first = 0;
            double first_cpu = 0;
            std::size_t bytes = 0;
            for (int i = 0; i <= kCalls; ++i) {
                auto parsed = json::parse(args);
                const auto start = std::chrono::steady_clock::now();
                const double c = bench::process_cpu_seconds();
                Answer a = s.invoker->call(name, std::move(*parsed));
                const double t_cpu = (bench::process_cpu_seconds() - c) * 1000.0;
                const double t = std::chrono::duration<double, std::milli>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
                if (!a) {
                    state.SkipWithError(a.error().c_str());
                    return;
                }
                if (i == 0) {
                    first = t;
                    first_cpu = t_cpu;
                    bytes = json::write(*a).size();
                } else {
                    wall.push_back(t);
                    cpu.push_back(t_cpu);
                }
            }
            std::ranges::sort(wall);
            std::ranges::sort(cpu);
            fmt::print("{:>16} {:<56} {:8.2f} {:9.2f} {:8.2f} {:8.2f} {:8.2f} {:>11} {:9.1f}\n",
                       name, args.size() > 56 ? args.substr(args.size() - 56) : args, first,
                       first_cpu, bench::quantile(wall, 0.5), bench::quantile(wall, 0.95),
                       bench::quantile(cpu, 0.95), bytes, bench::take_peak_mb());
        }
        if (only == nullptr || std::string_view("leaderboard").find(only) != std::string::npos)
            if (!later_pages(s, state)) return;
    }
}
BENCHMARK(BM_saved_reads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace TP_TEST_SCOPE
