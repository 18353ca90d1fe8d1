// Ten seasons of the built-in league from a fixed seed, through the command
// table as a player goes through them with the staff doing the recruiting:
// each year's regular season, postseason, season close, offseason moves and
// the move into the next preseason (the prune and the new schedule) timed,
// with the save's size on disk and the process's peak memory after the year.
// At the season review of year ten the close is run again on a copy with each
// of its steps timed apart, and every screen's commands are timed on the
// ten-year save (first call and the 95th percentile of repeated calls). Times
// are processor seconds of the whole process, so a busy machine shows the
// work; each year also has its wall seconds. The figures go to standard
// output as tables; the counters carry the headline figures. One run takes
// minutes; run it alone, on one core:
//   taskset -c 0 build/bench/bench --benchmark_filter=ten_seasons
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"

namespace {

using namespace tp;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Plays a seeded league year by year through the command table and gathers what each part costs.
// TenSeasons does the driving: season() fills one Year, in year ten also setting a copy of the
// save aside before the close and timing the screens after it. When the last year is done,
// close_by_steps replays the close on that copy through wrapper functions that find their step and
// their sum in g_close and g_step_s. A refused command stops the run, and BM_ten_seasons reports
// its error; otherwise it prints the tables and sets the counters.
constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr int kSeasons = 10;
// The program chosen at the start, and the fallback in screen_reads when the save names no user
// program.
constexpr std::int64_t kProgram = 7;
// Repeated calls of a read, not counting the first, which is kept apart: 20 here means 21 calls in
// all.
constexpr int kReads = 20;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole process's processor time, the invoker's workers included: on a
// busy machine it shows the work where the wall clock also shows the wait.
double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds and nanoseconds are joined into one figure: 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The high-water mark since the process began, so it can't fall from one year to the next, and a
// benchmark run earlier in the same process counts towards it.
double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// ---- The close with its steps timed apart --------------------------------------

constexpr std::size_t kMaxSteps = 16;
// The close's own steps, as a view that owns nothing. The wrappers below are plain functions
// without captured state, so they reach the real step through this span and their template index.
// It has to be set before timed_steps builds the wrappers.
std::span<const MoveStep> g_close;
// Processor seconds by step index. The timers add rather than assign, because one step can have up
// to three functions and they share a slot.
std::array<double, kMaxSteps> g_step_s{};

// Each index makes a function of its own, which is how a bare function address can know its step.
// The result is held until the time is booked, so a failing step is timed too and its error still
// reaches the caller.
template <std::size_t I>
Result<void> timed_run(Tx& tx, const Move& move) {
    const double start = process_cpu_seconds();
    auto r = g_close[I].run(tx, move);
    g_step_s[I] += process_cpu_seconds() - start;
    return r;
}

// Books into the same slot as timed_run<I>, so a step that both runs and hands over changes shows
// the sum of the two.
template <std::size_t I>
Result<RushmoreChanges> timed_hand(Tx& tx, const Move& move) {
    const double start = process_cpu_seconds();
    auto r = g_close[I].hands_rushmore(tx, move);
    g_step_s[I] += process_cpu_seconds() - start;
    return r;
}

// The third function a step may have; its time also goes to the step that takes the changes, not
// to the one that handed them over.
template <std::size_t I>
Result<void> timed_take(Tx& tx, const Move& move, const RushmoreChanges& changes) {
    const double start = process_cpu_seconds();
    auto r = g_close[I].takes_rushmore(tx, move, changes);
    g_step_s[I] += process_cpu_seconds() - start;
    return r;
}

template <std::size_t I>
MoveStep timed_step() {
    // The indexes run to kMaxSteps whatever the close holds: with 5 steps, indexes 5 to 15 give
    // empty entries that close_by_steps cuts off.
    if (I >= g_close.size()) return {};
    const MoveStep& s = g_close[I];
    return {s.name, s.run ? &timed_run<I> : nullptr, s.hands_rushmore ? &timed_hand<I> : nullptr,
            s.takes_rushmore ? &timed_take<I> : nullptr};
}

// The number of steps is known only at run time but template indexes are needed at compile time,
// so all sixteen wrappers are made and the surplus is left empty.
template <std::size_t... I>
std::array<MoveStep, kMaxSteps> timed_steps(std::index_sequence<I...>) {
    return {timed_step<I>()...};
}

// The move into the season review on the save at `path`, each step timed.
Result<std::vector<std::pair<std::string, double>>> close_by_steps(const fs::path& path) {
    // Works on a copy of the move table, so the timed steps go into this one run and the table
    // from phase_moves() keeps its own.
    std::vector<PhaseMove> moves(phase_moves().begin(), phase_moves().end());
    auto close = std::find_if(moves.begin(), moves.end(),
                              [](const PhaseMove& m) { return m.from == Phase::Postseason; });
    // Steps on leaving the postseason would run untimed, and a seventeenth entering step would
    // have no slot in g_step_s, so either one ends the run with an error instead of a misleading
    // table.
    if (close == moves.end() || !close->leaving.empty() || close->entering.size() > kMaxSteps)
        return std::unexpected(Error::fixed("the close isn't as this benchmark knows it"));
    // The real steps must be saved here before close->entering is pointed at the wrappers;
    // otherwise the wrappers would end up calling themselves.
    g_close = close->entering;
    g_step_s.fill(0.0);
    // This array has to live until advance_phase returns, since close->entering only views it.
    const auto steps = timed_steps(std::make_index_sequence<kMaxSteps>{});
    close->entering = std::span(steps.data(), g_close.size());
    Db db = TP_TRY(open_save_connection(path));
    // Taken after the save is opened, so opening the file isn't counted in the whole move.
    const double start = process_cpu_seconds();
    TP_TRY(advance_phase(db, moves));
    std::vector<std::pair<std::string, double>> out;
    for (std::size_t i = 0; i < g_close.size(); ++i)
        out.emplace_back(std::string(g_close[i].name), g_step_s[i]);
    // Includes what advance_phase does outside the steps, so it can exceed their sum: steps of 1.0
    // and 2.0 s in a move of 3.4 s leave 0.4 s spent elsewhere.
    out.emplace_back("whole move", process_cpu_seconds() - start);
    return out;
}

// ---- The ten seasons ----------------------------------------------------------------

struct Year {
    std::int64_t year = 0;
    // Processor seconds by part of the year, apart from size_mb and peak_mb, which are megabytes.
    // The weeks figure sums several commands: the four recruiting weeks and, where it is called,
    // the signing.
    double into_regular = 0, regular = 0, into_post = 0, post = 0, close = 0, budget = 0,
           turnover = 0, into_recruiting = 0, weeks = 0, rankings = 0, development = 0,
           preseason = 0, size_mb = 0, peak_mb = 0;
    // The year's commands together: processor and wall seconds.
    double cpu = 0, wall = 0;
};

// One row of the reads table. The times are wall milliseconds except p95_cpu_ms, and a refused row
// carries the reason, which is printed in place of its figures.
struct Read {
    std::string name;
    std::string args;
    double first_ms = 0, p50_ms = 0, p95_ms = 0, p95_cpu_ms = 0;
    std::size_t bytes = 0;
    std::string refused;
};

struct TenSeasons : bench::CommandSave {
    // The file of the save being played, set by create_seeded and measured by size_mb.
    fs::path save;
    std::vector<Year> years;
    std::vector<Read> reads;
    std::vector<std::pair<std::string, double>> close_steps;

    TenSeasons() : CommandSave("ten-seasons") {}

    // The inner optional takes an SQL NULL, the outer one a query that gave no value, and both
    // come back as nullopt. MIN over no job offers, for instance, is a row holding NULL, and
    // season() then accepts no job.
    std::optional<std::int64_t> number(std::string_view sql) {
        OpenSave* open = session.hold().save();
        if (!open) return std::nullopt;
        auto n = open->conn.one<std::optional<std::int64_t>>(sql);
        return n && *n ? std::optional(**n) : std::nullopt;
    }

    // Processor seconds of one command added to `seconds`, and its processor
    // and wall seconds to the year's; false when it was refused.
    bool timed(Year& y, double& seconds, std::string_view name, std::string_view args = "{}") {
        const auto start = Clock::now();
        const double cpu = process_cpu_seconds();
        const bool ok = call(name, args).has_value();
        const double used = process_cpu_seconds() - cpu;
        // Added even when the command was refused. Because it adds, season() can pass the same
        // field several times, as it does for the recruiting weeks. Commands sent through call()
        // directly, such as accept_offer, are in neither this nor the year's totals.
        seconds += used;
        y.cpu += used;
        y.wall += seconds_since(start);
        return ok;
    }

    double size_mb() {
        {
            // The checkpoint moves pages from the write-ahead log into the main file and empties
            // the log, so the size doesn't depend on when SQLite last did so by itself.
            OpenSave* open = session.hold().save();
            if (open) (void)open->conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        std::error_code ec;
        double bytes = static_cast<double>(fs::file_size(save, ec));
        // The log still holds data if the checkpoint couldn't finish, so what remains of it is
        // counted as well.
        if (fs::exists(fs::path(save.string() + "-wal")))
            bytes += static_cast<double>(fs::file_size(fs::path(save.string() + "-wal"), ec));
        return bytes / (1024.0 * 1024.0);
    }

    // Takes the save from one preseason to the next; n counts from 1. The commands follow the
    // order of the game's phases, and the first refusal returns false with the later ones unsent
    // and the year not added to years.
    bool season(int n) {
        Year y;
        y.year = number("SELECT year FROM game").value_or(0);
        if (!timed(y, y.into_regular, "advance") || !timed(y, y.regular, "sim", R"({"scope":"phase"})") ||
            !timed(y, y.into_post, "advance") || !timed(y, y.post, "sim", R"({"scope":"phase"})"))
            return false;
        if (n == kSeasons) {
            // The postseason of year ten, kept for the close by steps.
            const fs::path copy = save_path(saves_folder().value_or(folder), "close-copy");
            // VACUUM INTO writes the database as this connection sees it, including pages still in
            // the log, which a plain file copy would miss. It must come before the advance below,
            // since close_by_steps needs a save that still stands in the postseason.
            OpenSave* open = session.hold().save();
            if (!open || !open->conn.exec(fmt::format("VACUUM INTO '{}'", copy.string()))) {
                error = "no copy of year ten's postseason";
                return false;
            }
        }
        if (!timed(y, y.close, "advance")) return false;
        // A fired coach takes the first job offered.
        if (const auto job = number(
                "SELECT MIN(o.program_id) FROM job_offers o JOIN game g ON o.year = g.year "
                "WHERE o.status = 'open' AND EXISTS (SELECT 1 FROM evaluations e WHERE e.year = "
                "g.year AND e.program_id = g.user_program_id AND e.outcome = 'fired')"))
            if (!call("accept_offer", fmt::format(R"({{"programId":{}}})", *job))) return false;
        // Comes after any change of job, so the reads use the program the coach now has, and
        // before the budget move, while the save is still at the review.
        if (n == kSeasons) screen_reads(y.year);
        if (!timed(y, y.budget, "advance") || !timed(y, y.turnover, "advance") ||
            !timed(y, y.into_recruiting, "advance"))
            return false;
        for (int week = 0; week < 4; ++week)
            if (!timed(y, y.weeks, "end_recruiting_week")) return false;
        // A missing week compares unequal to 5, so the signing is sent only when the save really
        // stands at week five.
        if (number("SELECT recruiting_week FROM game") == 5 && !timed(y, y.weeks, "finish_signing"))
            return false;
        if (!timed(y, y.rankings, "advance") || !timed(y, y.development, "advance") ||
            !timed(y, y.preseason, "advance"))
            return false;
        y.size_mb = size_mb();
        y.peak_mb = peak_memory_mb();
        // Reached only by a complete year, so after a successful run years holds kSeasons full
        // rows.
        years.push_back(y);
        return true;
    }

    // Picks ids that exist in this save, so the commands have real rows to work on. Where a lookup
    // finds nothing the id falls back to 1, and a command that turns it down shows as a refused
    // row.
    void screen_reads(std::int64_t year) {
        const std::int64_t program = number("SELECT user_program_id FROM game").value_or(kProgram);
        const std::int64_t game =
            number(fmt::format("SELECT MAX(id) FROM games WHERE year = {} AND home_runs IS NOT "
                               "NULL AND {} IN (home_id, away_id)",
                               year, program))
                .value_or(1);
        // Integer division turns the last regular day into its week: day 97 gives 97 / 7 + 1 = 14.
        const std::int64_t week =
            number(fmt::format("SELECT MAX(day) / 7 + 1 FROM games WHERE year = {} AND stage = 'regular'", year))
                .value_or(1);
        // The lowest id with an hs_class at least three years back, so in 2036 one of 2033 or
        // earlier; such a player has had time to gather a history for the profile reads.
        const std::int64_t player =
            number(fmt::format("SELECT MIN(id) FROM players WHERE program_id = {} AND status = "
                               "'rostered' AND hs_class <= {}",
                               program, year - 3))
                .value_or(1);
        const std::int64_t coach =
            number(fmt::format("SELECT id FROM coaches WHERE program_id = {} AND role = 'head'", program))
                .value_or(1);
        const std::int64_t conference =
            number(fmt::format("SELECT conference_id FROM programs WHERE id = {}", program)).value_or(1);
        // Doubled braces are literal ones to fmt, so program 7 becomes {"programId":7}.
        const std::string p = fmt::format(R"({{"programId":{}}})", program);
        const std::string y = fmt::format(R"({{"year":{}}})", year);
        // The rows run in this order on one open save, so a first call may gain from pages an
        // earlier row has already brought into memory.
        const std::vector<std::pair<std::string, std::string>> list = {
            {"leaders", R"({"span":{"kind":"career"},"scope":{"kind":"national"}})"},
            {"leaders", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"}})"},
            {"leaderboard", R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false})"},
            {"leaderboard", R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":true})"},
            {"leaderboard", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false})"},
            {"leaderboard", R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true})"},
            {"leaders", fmt::format(R"({{"span":{{"kind":"season","year":{}}},"scope":{{"kind":"national"}}}})", year)},
            {"records_meta", "{}"},
            {"history_timeline", "{}"},
            {"season_review", "{}"},
            {"awards", y},
            {"award_ceremony", y},
            {"game_state", "{}"},
            {"home_week", p},
            {"schedule", p},
            {"standings", "{}"},
            {"rpi_moves", fmt::format(R"({{"week":{}}})", week)},
            {"week_notes", fmt::format(R"({{"week":{}}})", week)},
            {"national_games", fmt::format(R"({{"week":{}}})", week)},
            {"team_stats", p},
            {"team_ranks", p},
            {"box_score", fmt::format(R"({{"gameId":{}}})", game)},
            {"brackets", "{}"},
            {"roster", p},
            {"player_profile", fmt::format(R"({{"playerId":{}}})", player)},
            {"player_history", fmt::format(R"({{"playerId":{}}})", player)},
            {"development_report", p},
            {"player_ratings", "{}"},
            {"lineup", "{}"},
            {"position_board", "{}"},
            {"evaluation", "{}"},
            {"mandate", "{}"},
            {"coaching_career", "{}"},
            {"coach_history", fmt::format(R"({{"coachId":{}}})", coach)},
            {"budget", "{}"},
            {"coach_market", "{}"},
            {"conference_summary", "{}"},
            {"promotions", p},
            {"program_ledger", "{}"},
            {"program_history", p},
            {"program_honors", p},
            {"conference_history", fmt::format(R"({{"conferenceId":{}}})", conference)},
            {"rushmore", R"({"scope":{"kind":"national"}})"},
            {"rushmore", fmt::format(R"({{"scope":{{"kind":"program","id":{}}}}})", program)},
            {"rushmore_candidates", "{}"},
            {"rushmore_carvings", y},
            {"rivals", p},
            {"preseason_poll", y},
            {"league", "{}"},
            {"list_programs", "{}"},
        };
        for (const auto& [name, args] : list) {
            Read r;
            r.name = name;
            r.args = args;
            std::vector<double> ms;
            std::vector<double> cpu_ms;
            for (int i = 0; i <= kReads && r.refused.empty(); ++i) {
                // Parsed anew for each call because the arguments are moved into it, and before
                // the clocks start so that parsing isn't timed.
                auto parsed = json::parse(args);
                const auto start = Clock::now();
                const double cpu = process_cpu_seconds();
                // Goes to the invoker directly, so a refusal stays in its own row and the reads go
                // on with the next command.
                Answer a = invoker->call(name, std::move(*parsed));
                const double t = seconds_since(start) * 1000.0;
                const double t_cpu = (process_cpu_seconds() - cpu) * 1000.0;
                if (!a) {
                    r.refused = a.error();
                    break;
                }
                if (i == 0) {
                    r.first_ms = t;
                    // Written out after both clocks were read, so turning the answer into text
                    // isn't part of the call's time.
                    r.bytes = json::write(*a).size();
                } else {
                    ms.push_back(t);
                    cpu_ms.push_back(t_cpu);
                }
            }
            // A command refused on its first call has no samples, and indexing the empty list
            // would be out of bounds.
            if (!ms.empty()) {
                std::sort(ms.begin(), ms.end());
                r.p50_ms = ms[ms.size() / 2];
                // With 20 samples the index is 20 * 95 / 100 = 19, the last, so p95 is here the
                // slowest repeated call; the p50 above is index 10, the eleventh fastest.
                r.p95_ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
                // Sorted apart from the wall times, so the two 95th percentiles may come from
                // different calls.
                std::sort(cpu_ms.begin(), cpu_ms.end());
                r.p95_cpu_ms = cpu_ms[std::min(cpu_ms.size() - 1, cpu_ms.size() * 95 / 100)];
            }
            reads.push_back(std::move(r));
        }
    }

    // The new-game button's work with a fixed seed, so every run plays the
    // same league; then the program chosen as the interface chooses it.
    bool create_seeded() {
        const fs::path saves = saves_folder().value_or(folder);
        fs::create_directories(saves);
        auto prepared =
            prepare_new_save(saves, "Ten Seasons", default_universe(), Rules{}, kSeed);
        if (!prepared) {
            error = prepared.error().text();
            return false;
        }
        // The session takes over the open save here; choose_program below acts on the session's
        // save, so it has to come later.
        session.hold().install(std::move(prepared->save));
        save = save_path(saves, "ten-seasons");
        return call("choose_program",
                    fmt::format(R"({{"programId":{},"firstName":"Ann","lastName":"Lee",)"
                                R"("recruiting":34,"scouting":33,"development":33}})",
                                kProgram))
            .has_value();
    }

    bool run() {
        if (!create_seeded()) return false;
        for (int n = 1; n <= kSeasons; ++n)
            if (!season(n)) return false;
        // The copy exists only once season(kSeasons) has run. By now the peak memory of each year
        // has been noted, so the replay doesn't raise those figures.
        auto steps = close_by_steps(save_path(saves_folder().value_or(folder), "close-copy"));
        if (!steps) {
            error = steps.error().text();
            return false;
        }
        close_steps = std::move(*steps);
        return true;
    }
};

void print_tables(const TenSeasons& t) {
    fmt::print("\nten seasons: processor seconds of each part of the year, the year's processor\n"
               "and wall seconds, the save's size and the peak memory after it\n");
    fmt::print("{:>5} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>8} {:>8}\n",
               "year", "into_rs", "regular", "into_ps", "post", "close", "budget", "turnovr",
               "into_rc", "weeks", "ranks", "develop", "presea", "cpu", "wall", "size_mb", "peak_mb");
    for (const Year& y : t.years)
        fmt::print("{:>5} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} "
                   "{:7.3f} {:7.3f} {:7.3f} {:7.2f} {:7.2f} {:8.1f} {:8.1f}\n",
                   y.year, y.into_regular, y.regular, y.into_post, y.post, y.close, y.budget,
                   y.turnover, y.into_recruiting, y.weeks, y.rankings, y.development, y.preseason,
                   y.cpu, y.wall, y.size_mb, y.peak_mb);
    fmt::print("\nthe close of year ten again, on a copy, by steps (seconds)\n");
    for (const auto& [name, s] : t.close_steps) fmt::print("{:>22} {:8.3f}\n", name, s);
    fmt::print("\nreads at year ten's season review: first call, then p50 and p95 of {} calls, wall\n"
               "and processor (ms)\n",
               kReads);
    for (const Read& r : t.reads) {
        // A refused row has no full set of times, so it prints the reason and leaves the figures
        // out.
        if (!r.refused.empty()) {
            fmt::print("{:>20} {:<60} refused: {}\n", r.name, r.args.substr(0, 60), r.refused);
            continue;
        }
        fmt::print("{:>20} {:<60} {:8.2f} {:8.2f} {:8.2f} {:8.2f} {:>9} B\n", r.name,
                   r.args.substr(0, 60), r.first_ms, r.p50_ms, r.p95_ms, r.p95_cpu_ms, r.bytes);
    }
    fmt::print("\n");
}

void BM_ten_seasons(benchmark::State& state) {
    for (auto _ : state) {
        TenSeasons t;
        if (!t.run()) {
            state.SkipWithError(t.error.c_str());
            return;
        }
        print_tables(t);
        // A run that returned true has filled kSeasons years, so front and back exist and are
        // years one and ten.
        const Year& first = t.years.front();
        const Year& last = t.years.back();
        state.counters["regular_y1_s"] = first.regular;
        state.counters["regular_y10_s"] = last.regular;
        state.counters["close_y10_s"] = last.close;
        state.counters["size_y10_mb"] = last.size_mb;
        state.counters["peak_mb"] = last.peak_mb;
        double slowest = 0;
        // Compared by processor time, so waiting on a busy machine doesn't pick the slowest. A
        // read refused on its first call stands at 0 and can't raise it.
        for (const Read& r : t.reads) slowest = std::max(slowest, r.p95_cpu_ms);
        state.counters["slowest_read_p95_cpu_ms"] = slowest;
    }
}
// One iteration, since each would replay all the seasons. Real time is reported because the
// library's default counts only the main thread's processor time and would leave out work done on
// the invoker's workers.
BENCHMARK(BM_ten_seasons)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
