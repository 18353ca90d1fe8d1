// The long answers of a grown save: the league's ratings list, the record
// book's full rankings and the screens that read every closed year, read
// through the command table from a copy of a save a player has grown (the
// career benchmark's, or one kept by hand). Each read
// gives its first call, the median and 95th percentile of repeated calls
// (wall and processor), the answer's size and the peak memory of its calls.
// Nothing happens without TP_READS_SAVE; TP_READS_ONLY keeps the reads whose
// command and arguments hold its text (to count one read's instructions);
// TP_READS_KEEP names a file to keep the save in once it stands in a season;
// TP_READS_ONLY=first runs the first pages alone, =session the session alone.
// Then the rankings' later pages, each asked after another list's, and the
// first later page after opening the save, after a star on a recruit, after
// a lineup save, after a sim week and after opening it again with those
// weeks played, with the peak memory of a coach's session around them (a
// save that ended its postseason is first brought into its next season).
// Run it alone, on one core:
//   TP_READS_SAVE=/path/to/save.sqlite taskset -c 0 build/bench/bench
//     --benchmark_filter=saved_reads  (one line)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
constexpr int kOpenings = 5;

// The page a coach turns to first: the best seasons' second page.
constexpr std::string_view kSecondPage =
    R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25}})";

// The pages that rank every folded line: the screen's search, a sort by
// name, and a page past the kept best, of the best seasons and the careers.
constexpr std::pair<std::string_view, std::string_view> kWholePages[] = {
    {"opening the save, a searched page of seasons",
     R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25},"filter":{"search":"son","position":null,"programId":null,"sort":"rank"}})"},
    {"opening the save, careers sorted by player",
     R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"player"}})"},
    {"opening the save, seasons past the kept depth",
     R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":100000,"limit":100}})"},
    {"opening the save, careers past the kept depth",
     R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"ERA","pitching":true,"page":{"offset":5000,"limit":25}})"},
};

// Processor milliseconds of one call and the answer's size, or none.
std::optional<std::pair<double, std::size_t>> timed_call(bench::CommandSave& s,
                                                         std::string_view name,
                                                         std::string_view args) {
    auto parsed = json::parse(args);
    if (!parsed) return std::nullopt;
    const double c = bench::process_cpu_seconds();
    Answer a = s.invoker->call(name, std::move(*parsed));
    const double ms = (bench::process_cpu_seconds() - c) * 1000.0;
    if (!a) {
        s.error = fmt::format("{}: {}", name, a.error());
        return std::nullopt;
    }
    return std::pair(ms, json::write(*a).size());
}

void print_figures(std::string_view what, std::vector<double> cpu, std::size_t bytes) {
    std::ranges::sort(cpu);
    fmt::print("{:<60} {:>3} {:8.2f} {:8.2f} {:>9}\n", what, cpu.size(), bench::quantile(cpu, 0.5),
               bench::quantile(cpu, 0.95), bytes);
}

// A save that ended its postseason, moved through the offseason into its
// next regular season, as a coach who keeps playing does.
bool into_next_season(bench::CommandSave& s) {
    auto phase = [&] {
        return bench::open_number(s.session,
                                  "SELECT phase = 'postseason' FROM game WHERE id = 1") == 1;
    };
    if (!phase()) return true;
    if (!s.call("advance", "{}")) return false;
    if (const auto job = bench::open_number(
            s.session,
            "SELECT MIN(o.program_id) FROM job_offers o JOIN game g ON o.year = g.year "
            "WHERE o.status = 'open' AND EXISTS (SELECT 1 FROM evaluations e WHERE e.year = "
            "g.year AND e.program_id = g.user_program_id AND e.outcome = 'fired')"))
        if (!s.call("accept_offer", fmt::format(R"({{"programId":{}}})", *job))) return false;
    for (int i = 0; i < 3; ++i)
        if (!s.call("advance", "{}")) return false;
    for (int week = 0; week < 4; ++week)
        if (!s.call("end_recruiting_week", "{}")) return false;
    if (bench::open_number(s.session, "SELECT recruiting_week FROM game") == 5 &&
        !s.call("finish_signing", "{}"))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!s.call("advance", "{}")) return false;
    return true;
}

// The first later page where nothing of it is remembered from before: after
// opening the save, after a star on a recruit, after a lineup save, after a
// sim week and after opening the save again with those weeks played. False when a call fails.
bool first_pages(bench::CommandSave& s, benchmark::State& state) {
    auto fail = [&] {
        state.SkipWithError(s.error.c_str());
        return false;
    };
    fmt::print("\nthe first later page (processor ms)\n{:<60} {:>3} {:>8} {:>8} {:>9}\n", "after",
               "n", "p50 cpu", "p95 cpu", "bytes");
    std::vector<double> cpu;
    std::size_t bytes = 0;
    auto openings = [&](std::string_view what, std::string_view page = kSecondPage) {
        cpu.clear();
        for (int i = 0; i < kOpenings; ++i) {
            if (!s.call("close_save", "{}") || !s.call("open_save", bench::kOpenCopy)) return false;
            const auto t = timed_call(s, "leaderboard", page);
            if (!t) return false;
            cpu.push_back(t->first);
            bytes = t->second;
        }
        print_figures(what, cpu, bytes);
        return true;
    };
    if (!openings("opening the save")) return fail();

    // A star put on a recruit and taken off in turn: through the command
    // while a class is open, else written as the command writes it.
    const auto recruit = bench::open_number(
        s.session,
        "SELECT MAX(p.id) FROM players p WHERE p.stars IS NOT NULL AND p.hs_class = "
        "(SELECT MAX(hs_class) FROM players WHERE stars IS NOT NULL)");
    const bool open_class =
        bench::open_number(s.session,
                           "SELECT MAX(hs_class) = (SELECT year FROM game) FROM players "
                           "WHERE stars IS NOT NULL") == 1;
    auto star = [&](bool on) {
        if (open_class)
            return s
                .call("favorite_recruit",
                      fmt::format(R"({{"recruitId":{},"on":{}}})", *recruit, on ? "true" : "false"))
                .has_value();
        OpenSave* open = s.session.hold().save();
        return open &&
               open->conn
                   .execute(on ? "INSERT OR IGNORE INTO recruit_favorites (recruit_id) VALUES (?1)"
                               : "DELETE FROM recruit_favorites WHERE recruit_id = ?1",
                            *recruit)
                   .has_value();
    };
    cpu.clear();
    for (int i = 0; i < kPageCalls && recruit; ++i) {
        if (!star(i % 2 == 0)) return fail();
        const auto t = timed_call(s, "leaderboard", kSecondPage);
        if (!t) return fail();
        cpu.push_back(t->first);
        bytes = t->second;
    }
    if (!cpu.empty()) print_figures("a star on a recruit", cpu, bytes);

    // The coach's lineup card saved as it stands.
    cpu.clear();
    for (int i = 0; i < kPageCalls; ++i) {
        const auto lineup = s.call("lineup", "{}");
        const json::Value* card = lineup ? lineup->find("card") : nullptr;
        if (!card) return fail();
        json::Value args = json::Object{};
        args.add("card", *card);
        if (!s.call("save_lineup", json::write(args))) return fail();
        const auto t = timed_call(s, "leaderboard", kSecondPage);
        if (!t) return fail();
        cpu.push_back(t->first);
        bytes = t->second;
    }
    print_figures("a lineup save", cpu, bytes);

    cpu.clear();
    for (int i = 0; i < kPageCalls; ++i) {
        if (!s.call("sim", R"({"scope":"week"})")) {
            fmt::print("{:<60} {}\n", "no more weeks", s.error);
            s.error.clear();
            break;
        }
        const auto t = timed_call(s, "leaderboard", kSecondPage);
        if (!t) return fail();
        cpu.push_back(t->first);
        bytes = t->second;
    }
    if (!cpu.empty()) print_figures("a sim week", cpu, bytes);
    // Opened again with the weeks played: the open year's lines are summed
    // from every game played so far.
    if (!openings("opening the save after the sim weeks")) return fail();
    for (const auto& [what, page] : kWholePages)
        if (!openings(what, page)) return fail();
    return true;
}

// The session of a coach at a grown save, in a process of its own so its
// peak is the session's: open, Home, the leaderboards, later pages, then
// three sims each followed by a later page. Its peak resident memory in MB.
std::optional<double> session_peak(bench::CommandSave& s) {
    const auto program = bench::open_number(s.session, "SELECT user_program_id FROM game");
    if (!s.call("close_save", "{}")) return std::nullopt;
    // What earlier work left in the heap is not the session's.
    malloc_trim(0);
    bench::take_peak_mb();
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"open_save", std::string(bench::kOpenCopy)},
        {"game_state", "{}"},
        {"home_week", fmt::format(R"({{"programId":{},"week":null}})", program.value_or(1))},
        {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"national"}})"},
        {"leaders", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"}})"},
        {"leaderboard",
         R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25}})"},
        {"leaderboard", std::string(kSecondPage)},
        {"leaderboard",
         R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":2500,"limit":25}})"},
        {"leaderboard",
         R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25}})"},
    };
    for (const auto& [name, args] : calls)
        if (!s.call(name, args)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!s.call("sim", R"({"scope":"week"})") || !s.call("leaderboard", kSecondPage))
            return std::nullopt;
    return bench::take_peak_mb();
}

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
    // The screen's search and its sorts by player and by school.
    const std::vector<std::string> shown = {
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25},"filter":{"search":"son","position":null,"programId":null,"sort":"rank"})",
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":25,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"player"})",
        R"("span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":25,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"school"})",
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
    for (std::size_t l = 0; l < shown.size(); ++l) {
        const std::string args = "{" + shown[l] + "}";
        const std::string other = page(lists[l], 25);
        std::vector<double> cpu;
        std::size_t bytes = 0;
        for (int i = 0; i < kPageCalls; ++i) {
            if (!timed_call(s, "leaderboard", other)) {
                state.SkipWithError(s.error.c_str());
                return false;
            }
            const auto t = timed_call(s, "leaderboard", args);
            if (!t) {
                state.SkipWithError(s.error.c_str());
                return false;
            }
            cpu.push_back(t->first);
            bytes = t->second;
        }
        std::ranges::sort(cpu);
        fmt::print("{:<100} {:8.2f} {:8.2f} {:>11}\n",
                   args.substr(args.size() - std::min<std::size_t>(args.size(), 100)),
                   bench::quantile(cpu, 0.5), bench::quantile(cpu, 0.95), bytes);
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
        if (!s.call("open_save", bench::kOpenCopy) || !into_next_season(s)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        if (const char* keep = std::getenv("TP_READS_KEEP"))
            if (!bench::write_open_save(s.session, keep)) {
                state.SkipWithError("the season's save could not be kept");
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
        if (only == nullptr || std::string_view("first pages").find(only) != std::string::npos)
            if (!first_pages(s, state)) return;
        if (only == nullptr || std::string_view("session").find(only) != std::string::npos) {
            const auto peak = session_peak(s);
            if (!peak) {
                state.SkipWithError(s.error.c_str());
                return;
            }
            fmt::print("\nthe session's peak resident memory {:.1f} MB\n", *peak);
        }
    }
}
BENCHMARK(BM_saved_reads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace TP_TEST_SCOPE
