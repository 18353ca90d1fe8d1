// The close and the offseason of a save that has grown: the built-in league
// played through the command table for some seasons with the staff doing the
// recruiting, stopped at the end of the last year's postseason. On a fresh
// copy each run times the move into the season review by steps, each move of
// the offseason, the record book's reads at the season review and the save's
// size after the prune, with its largest tables; last, the fresh pages each
// step of the close touched. Building the save takes minutes, so it is kept
// when TP_YEARS_SAVE names a file: a second run with the same file skips the
// seasons. Run it alone, on one core:
//   TP_YEARS=10 TP_YEARS_SAVE=/tmp/ten.sqlite taskset -c 0 build/bench/bench
//     --benchmark_filter=years_close  (one line)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "kept_save.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "timed_move.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kProgram = 7;
constexpr int kReads = 20;

int years_wanted() {
    const char* n = std::getenv("TP_YEARS");
    const int years = n ? std::atoi(n) : 10;
    return std::clamp(years, 1, 60);
}

// ---- The save ---------------------------------------------------------------------

struct Years : bench::CommandSave {
    fs::path save;
    Years() : CommandSave("years-close") {}

    std::optional<std::int64_t> number(std::string_view sql) {
        return bench::open_number(session, sql);
    }

    bool offseason() {
        if (!call("advance", "{}")) return false;
        if (const auto job = number(
                "SELECT MIN(o.program_id) FROM job_offers o JOIN game g ON o.year = g.year "
                "WHERE o.status = 'open' AND EXISTS (SELECT 1 FROM evaluations e WHERE e.year = "
                "g.year AND e.program_id = g.user_program_id AND e.outcome = 'fired')"))
            if (!call("accept_offer", fmt::format(R"({{"programId":{}}})", *job))) return false;
        for (int i = 0; i < 3; ++i)
            if (!call("advance", "{}")) return false;
        for (int week = 0; week < 4; ++week)
            if (!call("end_recruiting_week", "{}")) return false;
        if (number("SELECT recruiting_week FROM game") == 5 && !call("finish_signing", "{}"))
            return false;
        for (int i = 0; i < 3; ++i)
            if (!call("advance", "{}")) return false;
        return true;
    }

    bool season() {
        return call("advance", "{}") && call("sim", R"({"scope":"phase"})") &&
               call("advance", "{}") && call("sim", R"({"scope":"phase"})");
    }

    // Seasons played up to the end of the last one's postseason, copied to `out`.
    bool build(int years, const fs::path& out) {
        auto made = create_seeded("Years", kSeed, kProgram);
        if (!made) return false;
        save = *made;
        for (int n = 1; n <= years; ++n) {
            if (!season()) return false;
            if (n < years && !offseason()) return false;
        }
        if (!bench::write_open_save(session, out)) {
            error = "no copy of the last postseason";
            return false;
        }
        return true;
    }
};

struct Timed {
    std::string name;
    double s = 0;
};

// The close out of the postseason, each step timed; the last entry is the
// whole move.
Result<std::vector<Timed>> close_by_steps(const fs::path& path) {
    Db db = TP_TRY(open_save_connection(path));
    std::vector<Timed> out;
    for (auto& [name, s] : TP_TRY(bench::timed_move(db, Phase::Postseason)))
        out.push_back({name, s});
    return out;
}

struct Session2 : bench::CommandSave {
    Session2() : CommandSave("years-close-2") {}

    std::optional<std::int64_t> number(std::string_view sql) {
        return bench::open_number(session, sql);
    }
};

// The record book's reads at the season review, each called kReads + 1
// times: the first call's time, the p95 of the rest, the answer's size and
// hash.
void time_reads(Session2& s) {
    const std::vector<std::pair<std::string, std::string>> reads = {
        {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"national"}})"},
        {"leaders", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"}})"},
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
        {"leaderboard",
         R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"ERA","pitching":true})"},
        {"records_meta", "{}"},
        {"history_timeline", "{}"},
        {"season_review", "{}"},
    };
    fmt::print("\nreads at the season review: first, p95 of {} calls (processor ms), bytes\n",
               kReads);
    for (const auto& [name, args] : reads) {
        std::vector<double> ms;
        double first = 0;
        std::size_t bytes = 0;
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        std::string refused;
        for (int i = 0; i <= kReads; ++i) {
            auto parsed = json::parse(args);
            const double start = bench::process_cpu_seconds();
            Answer a = s.invoker->call(name, std::move(*parsed));
            const double t = (bench::process_cpu_seconds() - start) * 1000.0;
            if (!a) {
                refused = a.error();
                break;
            }
            if (i == 0) {
                first = t;
                const std::string text = json::write(*a);
                bytes = text.size();
                for (const unsigned char c : text)
                    hash = (hash ^ c) * 0x100000001b3ULL;
            } else {
                ms.push_back(t);
            }
        }
        if (!refused.empty()) {
            fmt::print("{:>16} {:<70} refused: {}\n", name, args.substr(0, 70), refused);
            continue;
        }
        std::sort(ms.begin(), ms.end());
        fmt::print("{:>16} {:<70} {:8.2f} {:8.2f} {:>9} B {:016x}\n", name, args.substr(0, 70),
                   first, ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], bytes, hash);
    }
}

// The offseason's moves, each timed.
void time_offseason(Session2& s) {
    fmt::print("\nthe offseason's moves (processor s)\n");
    double offseason = 0;
    auto step = [&](const char* label, const char* name, const char* args = "{}") {
        const double start = bench::process_cpu_seconds();
        const bool ok = s.call(name, args).has_value();
        const double took = bench::process_cpu_seconds() - start;
        offseason += took;
        fmt::print("{:>26} {:8.3f}{}\n", label, took, ok ? "" : " refused");
        return ok;
    };
    bool ok = step("into budget", "advance") && step("into turnover", "advance") &&
              step("into recruiting", "advance");
    for (int w = 0; ok && w < 4; ++w)
        ok = step("end_recruiting_week", "end_recruiting_week");
    // Signing waits on the user only in some years.
    if (ok && s.number("SELECT recruiting_week FROM game") == 5)
        ok = step("finish_signing", "finish_signing");
    ok = ok && step("into class rankings", "advance") && step("into development", "advance") &&
         step("into preseason", "advance");
    if (!ok) fmt::print("stopped: {}\n", s.error);
    fmt::print("{:>26} {:8.3f}\n", "whole offseason", offseason);
}

// The size after the prune, with the largest tables.
void print_size(Session2& s) {
    if (OpenSave* open = s.session.hold().save()) {
        (void)open->conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const auto pages = open->conn.one<std::int64_t>("PRAGMA page_count").value_or(0);
        const auto free = open->conn.one<std::int64_t>("PRAGMA freelist_count").value_or(0);
        const auto size = open->conn.one<std::int64_t>("PRAGMA page_size").value_or(4096);
        fmt::print("\nsize after the prune: {:.1f} MB ({:.1f} MB free pages)\n",
                   static_cast<double>(pages * size) / 1048576.0,
                   static_cast<double>(free * size) / 1048576.0);
        auto rows = open->conn.all<std::tuple<std::string, std::int64_t>>(
            "SELECT name, SUM(pgsize) FROM dbstat GROUP BY name ORDER BY 2 DESC LIMIT 25");
        if (rows)
            for (const auto& [name, bytes] : *rows)
                fmt::print("{:>40} {:8.2f} MB\n", name, static_cast<double>(bytes) / 1048576.0);
    }
}

void BM_years_close(benchmark::State& state) {
    const int years = years_wanted();
    const char* kept = std::getenv("TP_YEARS_SAVE");
    for (auto _ : state) {
        fs::path source;
        std::optional<Years> built;
        if (kept && fs::exists(kept)) {
            source = kept;
        } else {
            built.emplace();
            source = kept ? fs::path(kept) : built->folder / "built.sqlite";
            if (!built->build(years, source)) {
                state.SkipWithError(built->error.c_str());
                return;
            }
            built->session.hold().drop();
        }
        // The close by steps on a copy.
        Session2 s;
        const fs::path copy = bench::copy_in(s, source);
        auto steps = close_by_steps(copy);
        if (!steps) {
            state.SkipWithError(steps.error().text().c_str());
            return;
        }
        const auto faults = bench::last_move_faults();
        fmt::print("\nthe close at the end of the save's last year, by steps (processor s)\n");
        for (const auto& t : *steps)
            fmt::print("{:>26} {:8.3f}\n", t.name, t.s);

        // The record book's reads at the season review, through the command table.
        if (!s.call("open_save", bench::kOpenCopy)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        time_reads(s);
        time_offseason(s);
        print_size(s);

        // Last, so the lines above keep their places for those who read them.
        fmt::print("\nfresh pages the close touched, each step (minor faults)\n");
        for (const auto& [name, n] : faults)
            fmt::print("{:>26} {:8}\n", name, n);
    }
}
BENCHMARK(BM_years_close)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace TP_TEST_SCOPE
