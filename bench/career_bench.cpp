// A coaching career: the built-in league from a fixed seed, season after
// season through the command table as a player goes through them with the
// staff doing the recruiting. Each year's regular season, postseason, close
// and offseason moves are timed, with the save's size on disk and the
// process's peak memory after the year. At years one, ten and the last, every
// move of the year is run again on a copy with each of its steps timed apart,
// every screen's read commands are timed where the player meets them (the
// season review, the recruiting page, the next preseason: first call and the
// 95th percentile of repeated calls), and each table's rows are counted, so
// what grows year over year shows. Times are processor seconds of the whole
// process, so a busy machine shows the work; each year also has its wall
// seconds. The year's peak memory is that of its commands alone; the extra
// looks have theirs apart. The figures go to standard output as tables; the counters carry
// the headline figures. Fifty seasons take a good while; run it alone, on one
// core (career/10 for ten seasons):
//   taskset -c 0 build/bench/bench --benchmark_filter=career/50
// TP_CAREER_KEEP=/path/to/file.sqlite keeps a copy of the save as the career
// leaves it (the next preseason), for the benchmarks that read a grown save.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "kept_save.hpp"
#include "peak_memory.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "time_command.hpp"
#include "timed_move.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kProgram = 7;
constexpr int kReads = 20;
// A read slower than this is repeated only kSlowReads times, so the last
// year's reads of a long career stay within minutes.
constexpr double kSlowReadMs = 500.0;
constexpr int kSlowReads = 5;

// Commands and their arguments, read in order.
using Reads = std::vector<std::pair<std::string, std::string>>;

// A read's arguments in 56 columns; a long one keeps its end too, where a
// page's offset and limit stand.
std::string shown_args(const std::string& args) {
    if (args.size() <= 56) return args;
    return args.substr(0, 40) + "…" + args.substr(args.size() - 15);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The move out of the phase the save at `path` stands in, each step timed;
// the last entry is the whole move (the new year's schedule included).
Result<std::vector<std::pair<std::string, double>>> move_by_steps(const fs::path& path) {
    Db db = TP_TRY(open_save_connection(path));
    const GameRow row = TP_TRY(load_game_row(db));
    return bench::timed_move(db, row.phase);
}

// ---- The seasons -------------------------------------------------------------------

struct Year {
    std::int64_t year = 0;
    double into_regular = 0, regular = 0, into_post = 0, post = 0, close = 0, budget = 0,
           turnover = 0, into_recruiting = 0, weeks = 0, rankings = 0, development = 0,
           preseason = 0, size_mb = 0, close_size_mb = 0, peak_mb = 0;
    // The peak of the year's commands alone, without the benchmark's extra looks.
    double game_peak_mb = 0;
    // The year's commands together: processor and wall seconds.
    double cpu = 0, wall = 0;
    double offseason() const {
        return budget + turnover + into_recruiting + weeks + rankings + development + preseason;
    }
};

// One read command's figures at one of the years looked at closely.
struct Read {
    std::string where, name, args;
    double first_ms = 0, p50_ms = 0, p95_ms = 0, p95_cpu_ms = 0, peak_mb = 0;
    std::size_t bytes = 0;
    std::string refused;
};

// A move of the year with its steps, run again on a copy.
struct SteppedMove {
    std::string into;
    double peak_mb = 0;  // the copy and the move on it
    std::vector<std::pair<std::string, double>> steps;
};

// What the years looked at closely show.
struct Close {
    int season = 0;
    std::int64_t year = 0;
    std::vector<SteppedMove> moves;
    std::vector<Read> reads;
};

struct Career : bench::CommandSave {
    int seasons = 0;
    fs::path save;
    std::vector<Year> years;
    std::vector<Close> close;
    // Rows of each table after each year.
    std::map<std::string, std::vector<std::int64_t>> rows;

    explicit Career(int n) : CommandSave("career"), seasons(n) {}

    bool looked_at(int n) const { return n == 1 || n == 10 || n == seasons; }

    std::optional<std::int64_t> number(std::string_view sql) {
        return bench::open_number(session, sql);
    }

    // On the years looked at closely, the move about to be made is first
    // made on a copy with its steps timed.
    // The game's peak so far this year, taken before each extra look.
    double game_peak = 0;
    void game_peak_now() { game_peak = std::max(game_peak, bench::take_peak_mb()); }

    bool step_move(int n, std::string_view into) {
        if (!looked_at(n)) return true;
        game_peak_now();
        const fs::path copy = save_path(saves_folder().value_or(folder), "move-copy");
        if (!bench::write_open_save(session, copy)) {
            error = "no copy of the save";
            return false;
        }
        auto steps = move_by_steps(copy);
        fs::remove(copy);
        fs::remove(fs::path(copy.string() + "-wal"));
        fs::remove(fs::path(copy.string() + "-shm"));
        if (!steps) {
            error = fmt::format("{} by steps: {}", into, steps.error().text());
            return false;
        }
        close.back().moves.push_back({std::string(into), bench::take_peak_mb(), std::move(*steps)});
        return true;
    }

    // Processor seconds of one command added to `seconds`, and its processor
    // and wall seconds to the year's; false when it was refused.
    bool timed(Year& y, double& seconds, std::string_view name, std::string_view args = "{}") {
        const auto start = Clock::now();
        const double cpu = bench::process_cpu_seconds();
        const bool ok = call(name, args).has_value();
        const double used = bench::process_cpu_seconds() - cpu;
        seconds += used;
        y.cpu += used;
        y.wall += seconds_since(start);
        return ok;
    }

    // `advance` into the phase named, its steps timed first on the years
    // looked at closely.
    bool move(int n, Year& y, double& seconds, std::string_view into) {
        return step_move(n, into) && timed(y, seconds, "advance");
    }

    double size_mb() {
        {
            OpenSave* open = session.hold().save();
            if (open) (void)open->conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        std::error_code ec;
        double bytes = static_cast<double>(fs::file_size(save, ec));
        if (fs::exists(fs::path(save.string() + "-wal")))
            bytes += static_cast<double>(fs::file_size(fs::path(save.string() + "-wal"), ec));
        // Millions of bytes, as a file manager shows the save; memory is in
        // binary megabytes, as the system reports it.
        return bytes / 1e6;
    }

    // The save's size as the file will have it once its log is written back,
    // without writing it back now: that would move work out of later moves.
    double logical_size_mb() {
        const auto pages = number("PRAGMA page_count");
        const auto size = number("PRAGMA page_size");
        return pages && size ? static_cast<double>(*pages * *size) / 1e6 : 0;
    }

    void count_rows(int n) {
        OpenSave* open = session.hold().save();
        if (!open) return;
        auto tables = open->conn.all<std::string>(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "ORDER BY name");
        if (!tables) return;
        for (const std::string& t : *tables) {
            auto count =
                open->conn.one<std::int64_t>(fmt::format("SELECT COUNT(*) FROM \"{}\"", t));
            auto& list = rows[t];
            list.resize(static_cast<std::size_t>(n), 0);
            list[static_cast<std::size_t>(n - 1)] = count.value_or(-1);
        }
    }

    bool season(int n) {
        Year y;
        y.year = number("SELECT year FROM game").value_or(0);
        bench::take_peak_mb();
        game_peak = 0;
        if (looked_at(n)) close.push_back({n, y.year, {}, {}});
        if (!move(n, y, y.into_regular, "regular_season") ||
            !timed(y, y.regular, "sim", R"({"scope":"phase"})") ||
            !move(n, y, y.into_post, "postseason") ||
            !timed(y, y.post, "sim", R"({"scope":"phase"})") ||
            !move(n, y, y.close, "postseason_wrap"))
            return false;
        // The year's largest: every box line of the season is still held.
        y.close_size_mb = logical_size_mb();
        // A fired coach takes the first job offered.
        if (const auto job = number(
                "SELECT MIN(o.program_id) FROM job_offers o JOIN game g ON o.year = g.year "
                "WHERE o.status = 'open' AND EXISTS (SELECT 1 FROM evaluations e WHERE e.year = "
                "g.year AND e.program_id = g.user_program_id AND e.outcome = 'fired')"))
            if (!call("accept_offer", fmt::format(R"({{"programId":{}}})", *job))) return false;
        if (looked_at(n)) review_reads(y.year);
        if (!move(n, y, y.budget, "program_investment") ||
            !move(n, y, y.turnover, "roster_attrition") ||
            !move(n, y, y.into_recruiting, "recruiting"))
            return false;
        if (looked_at(n)) recruiting_reads();
        for (int week = 0; week < 4; ++week)
            if (!timed(y, y.weeks, "end_recruiting_week")) return false;
        if (number("SELECT recruiting_week FROM game") == 5 && !timed(y, y.weeks, "finish_signing"))
            return false;
        if (!move(n, y, y.rankings, "class_rankings")) return false;
        if (looked_at(n)) rankings_reads();
        if (!move(n, y, y.development, "development") || !move(n, y, y.preseason, "preseason"))
            return false;
        if (looked_at(n)) preseason_reads();
        game_peak_now();
        y.game_peak_mb = game_peak;
        y.size_mb = size_mb();
        y.peak_mb = peak_memory_mb();
        years.push_back(y);
        count_rows(n);
        return true;
    }

    void time_reads(std::string_view where,
                    const std::vector<std::pair<std::string, std::string>>& list) {
        game_peak_now();
        for (const auto& [name, args] : list) {
            Read r;
            r.where = where;
            r.name = name;
            r.args = args;
            std::vector<double> ms;
            std::vector<double> cpu_ms;
            int calls = kReads;
            for (int i = 0; i <= calls && r.refused.empty(); ++i) {
                auto parsed = json::parse(args);
                const auto start = Clock::now();
                const double cpu = bench::process_cpu_seconds();
                Answer a = invoker->call(name, std::move(*parsed));
                const double t = seconds_since(start) * 1000.0;
                const double t_cpu = (bench::process_cpu_seconds() - cpu) * 1000.0;
                if (!a) {
                    r.refused = a.error();
                    break;
                }
                if (i == 0) {
                    if (t_cpu > kSlowReadMs) calls = kSlowReads;
                    r.first_ms = t;
                    r.bytes = json::write(*a).size();
                } else {
                    ms.push_back(t);
                    cpu_ms.push_back(t_cpu);
                }
            }
            if (!ms.empty()) {
                std::sort(ms.begin(), ms.end());
                std::sort(cpu_ms.begin(), cpu_ms.end());
                r.p50_ms = bench::quantile(ms, 0.50);
                r.p95_ms = bench::quantile(ms, 0.95);
                r.p95_cpu_ms = bench::quantile(cpu_ms, 0.95);
            }
            r.peak_mb = bench::take_peak_mb();
            close.back().reads.push_back(std::move(r));
        }
    }

    std::int64_t user_program() {
        return number("SELECT user_program_id FROM game").value_or(kProgram);
    }

    // The ids the season review's reads ask about: the user's program, his
    // last game of the year, the season's last week, a senior, the head
    // coach, the conference and the hottest rival.
    struct ReviewIds {
        std::int64_t program = 0;
        std::int64_t game = 0;
        std::int64_t week = 0;
        std::int64_t player = 0;
        std::int64_t coach = 0;
        std::int64_t conference = 0;
        std::int64_t rival = 0;
    };

    ReviewIds review_ids(std::int64_t year) {
        ReviewIds ids;
        ids.program = user_program();
        ids.game =
            number(fmt::format("SELECT MAX(id) FROM games WHERE year = {} AND home_runs IS NOT "
                               "NULL AND {} IN (home_id, away_id)",
                               year, ids.program))
                .value_or(1);
        ids.week =
            number(fmt::format(
                       "SELECT MAX(day) / 7 + 1 FROM games WHERE year = {} AND stage = 'regular'",
                       year))
                .value_or(1);
        ids.player =
            number(fmt::format("SELECT MIN(id) FROM players WHERE program_id = {} AND status = "
                               "'rostered' AND hs_class <= {}",
                               ids.program, year - 3))
                .value_or(1);
        ids.coach =
            number(fmt::format("SELECT id FROM coaches WHERE program_id = {} AND role = 'head'",
                               ids.program))
                .value_or(1);
        ids.conference =
            number(fmt::format("SELECT conference_id FROM programs WHERE id = {}", ids.program))
                .value_or(1);
        ids.rival =
            number(fmt::format(
                       "SELECT CASE WHEN program_a = {0} THEN program_b ELSE program_a END FROM "
                       "rivalries WHERE {0} IN (program_a, program_b) ORDER BY heat DESC LIMIT 1",
                       ids.program))
                .value_or(ids.program == 1 ? 2 : 1);
        return ids;
    }

    // The record book's reads at the season review: leaders, leaderboards
    // and the pages the full ranking asks for.
    static Reads record_book_reads(std::int64_t program, std::int64_t year) {
        return {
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
            // The pages the full-ranking view asks for.
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":0,"limit":25}})"},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25}})"},
            // A searched, filtered or re-sorted page, as the full ranking asks it.
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"smith","position":null,"programId":null,"sort":"rank"}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"","position":"SS","programId":null,"sort":"rank"}})"},
            {"leaderboard",
             fmt::format(
                 R"({{"span":{{"kind":"career"}},"scope":{{"kind":"national"}},"stat":"WAR","pitching":true,"page":{{"offset":0,"limit":25}},"filter":{{"search":"","position":null,"programId":{},"sort":"rank"}}}})",
                 program)},
            {"leaderboard",
             R"({"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"WAR","pitching":false,"page":{"offset":0,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"player"}})"},
            {"leaderboard",
             R"({"span":{"kind":"best_seasons"},"scope":{"kind":"national"},"stat":"WAR","pitching":true,"page":{"offset":25,"limit":25},"filter":{"search":"","position":null,"programId":null,"sort":"school"}})"},
            {"leaders",
             fmt::format(
                 R"({{"span":{{"kind":"season","year":{}}},"scope":{{"kind":"national"}}}})",
                 year)},
        };
    }

    // The rest of the season review's reads: records, awards, history, the
    // season's results, the roster, the career, the legacy.
    static Reads review_page_reads(const ReviewIds& ids, std::int64_t year) {
        const std::int64_t program = ids.program;
        const std::string p = fmt::format(R"({{"programId":{}}})", program);
        const std::string y = fmt::format(R"({{"year":{}}})", year);
        return {
            {"records_meta", "{}"},
            {"history_timeline", "{}"},
            {"season_review", "{}"},
            {"awards", y},
            {"award_ceremony", y},
            {"game_state", "{}"},
            {"home_week", p},
            {"schedule", p},
            {"standings", "{}"},
            {"rpi_moves", fmt::format(R"({{"week":{}}})", ids.week)},
            {"week_notes", fmt::format(R"({{"week":{}}})", ids.week)},
            {"national_games", fmt::format(R"({{"week":{}}})", ids.week)},
            {"team_stats", p},
            {"team_ranks", p},
            {"box_score", fmt::format(R"({{"gameId":{}}})", ids.game)},
            {"brackets", "{}"},
            {"roster", p},
            {"player_profile", fmt::format(R"({{"playerId":{}}})", ids.player)},
            {"player_history", fmt::format(R"({{"playerId":{}}})", ids.player)},
            {"development_report", p},
            {"player_ratings", "{}"},
            // The page the ratings panel shows, and a searched, re-sorted one.
            {"player_ratings",
             R"({"view":{"conferenceId":null,"programId":null,"search":"","position":null,"classLabel":null,"sort":"ovr","desc":true,"offset":0,"limit":50}})"},
            {"player_ratings",
             R"({"view":{"conferenceId":null,"programId":null,"search":"smith","position":null,"classLabel":null,"sort":"player","desc":false,"offset":0,"limit":50}})"},
            {"lineup", "{}"},
            {"position_board", "{}"},
            {"evaluation", "{}"},
            {"mandate", "{}"},
            {"coaching_career", "{}"},
            {"coach_history", fmt::format(R"({{"coachId":{}}})", ids.coach)},
            {"career_pennants", "{}"},
            {"achievements", "{}"},
            {"coach_market", "{}"},
            {"conference_summary", "{}"},
            {"conference_revenue_review", p},
            {"promotions", p},
            {"program_ledger", "{}"},
            {"program_history", p},
            {"program_honors", p},
            {"hometown_map", p},
            {"conference_history", fmt::format(R"({{"conferenceId":{}}})", ids.conference)},
            {"rushmore", R"({"scope":{"kind":"national"}})"},
            {"rushmore", fmt::format(R"({{"scope":{{"kind":"program","id":{}}}}})", program)},
            {"rushmore_candidates", "{}"},
            {"rushmore_carvings", y},
            {"rivals", p},
            {"rivalry_series",
             fmt::format(R"({{"programId":{},"rivalId":{}}})", program, ids.rival)},
            {"league", "{}"},
            {"list_programs", "{}"},
        };
    }

    // The season review and the pages read from it.
    void review_reads(std::int64_t year) {
        const ReviewIds ids = review_ids(year);
        Reads reads = record_book_reads(ids.program, year);
        for (auto& read : review_page_reads(ids, year))
            reads.push_back(std::move(read));
        time_reads("review", reads);
    }

    // The budget and the recruiting pages in the first recruiting week.
    void recruiting_reads() {
        const std::int64_t recruit =
            number("SELECT MIN(id) FROM players WHERE status = 'recruit'").value_or(1);
        time_reads("recruiting",
                   {
                       {"budget", "{}"},
                       {"allocation_forecast", R"({"development":40,"recruiting":40})"},
                       {"recruiting_state", "{}"},
                       {"recruits", "{}"},
                       // The pages the board asks for: its first look, a
                       // column's order, a filter and a search.
                       {"recruits", R"({"view":{"tab":"all","offset":0,"limit":400}})"},
                       {"recruits", R"({"view":{"tab":"all","sort":"natl","desc":true}})"},
                       {"recruits", R"({"view":{"tab":"unscouted","positions":["SP","RP"]}})"},
                       {"recruits", R"({"view":{"tab":"all","search":"son"}})"},
                       {"recruit", fmt::format(R"({{"id":{}}})", recruit)},
                       {"class_rankings", "{}"},
                   });
    }

    // The Class Rankings page once the class is signed: the table, the
    // user's signees and the first signees of the largest other class.
    void rankings_reads() {
        const std::int64_t program = user_program();
        const std::int64_t top =
            number(fmt::format("SELECT program_id FROM players WHERE hs_class = (SELECT year FROM "
                               "game) AND stars IS NOT NULL AND status = 'rostered' AND "
                               "program_id <> {} GROUP BY program_id ORDER BY COUNT(*) DESC, "
                               "program_id LIMIT 1",
                               program))
                .value_or(program == 1 ? 2 : 1);
        const auto signees = [](std::int64_t p, int limit) {
            return fmt::format(
                R"({{"view":{{"tab":"signed","program":{},"sort":"natl","desc":true,"limit":{}}}}})",
                p, limit);
        };
        time_reads("rankings", {
                                   {"class_rankings", "{}"},
                                   {"recruits", signees(program, 400)},
                                   {"recruits", signees(top, 12)},
                               });
    }

    // The new preseason: previews, the poll, the slate, the coach's points.
    void preseason_reads() {
        const std::int64_t program = user_program();
        const std::int64_t year = number("SELECT year FROM game").value_or(0);
        const std::int64_t game =
            number(fmt::format(
                       "SELECT MIN(id) FROM games WHERE year = {} AND {} IN (home_id, away_id)",
                       year, program))
                .value_or(1);
        const std::string p = fmt::format(R"({{"programId":{}}})", program);
        time_reads("preseason",
                   {
                       {"game_state", "{}"},
                       {"season_preview", "{}"},
                       {"preseason_poll", fmt::format(R"({{"year":{}}})", year)},
                       {"standings_odds", "{}"},
                       {"game_preview", fmt::format(R"({{"gameId":{}}})", game)},
                       {"swap_slate", "{}"},
                       {"swap_options", fmt::format(R"({{"gameId":{}}})", game)},
                       {"coach_effects", R"({"recruiting":34,"scouting":33,"development":33})"},
                       {"training", "{}"},
                       {"home_week", p},
                       {"schedule", p},
                       {"roster", p},
                       {"development_report", p},
                   });
    }

    bool create_seeded() {
        auto made = CommandSave::create_seeded("Career", kSeed, kProgram);
        if (made) save = *made;
        return made.has_value();
    }

    bool run() {
        if (!create_seeded()) return false;
        for (int n = 1; n <= seasons; ++n) {
            if (!season(n)) return false;
            const Year& y = years.back();
            fmt::print(stderr,
                       "season {} ({}): regular {:.3f} s, postseason {:.3f} s, close {:.3f} s, "
                       "offseason {:.3f} s, "
                       "year {:.1f} s processor; {:.1f} MB ({:.1f} MB at the close); peak {:.1f} "
                       "MiB ({:.1f} MiB "
                       "with the extra looks)\n",
                       n, y.year, y.regular, y.post, y.close, y.offseason(), y.cpu, y.size_mb,
                       y.close_size_mb, y.game_peak_mb, y.peak_mb);
        }
        return keep();
    }

    bool keep() {
        const char* to = std::getenv("TP_CAREER_KEEP");
        if (to == nullptr) return true;
        if (!bench::write_open_save(session, to)) {
            error = fmt::format("no copy of the save at {}", to);
            return false;
        }
        return true;
    }
};

void print_tables(const Career& t) {
    fmt::print(
        "\ncareer of {} seasons: processor seconds of each part of the year, the year's\n"
        "processor and wall seconds, the save's size at the close and after the year\n"
        "(millions of bytes) and the peak memory after it (MiB)\n",
        t.seasons);
    fmt::print(
        "{:>5} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} "
        "{:>7} {:>8} {:>8} {:>8} {:>8}\n",
        "year", "into_rs", "regular", "into_ps", "post", "close", "budget", "turnovr", "into_rc",
        "weeks", "ranks", "develop", "presea", "offseas", "cpu", "wall", "close_mb", "size_mb",
        "peak_mb", "all_peak");
    for (const Year& y : t.years)
        fmt::print(
            "{:>5} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.3f} "
            "{:7.3f} {:7.3f} {:7.3f} {:7.3f} {:7.2f} {:7.2f} {:8.1f} {:8.1f} {:8.1f} {:8.1f}\n",
            y.year, y.into_regular, y.regular, y.into_post, y.post, y.close, y.budget, y.turnover,
            y.into_recruiting, y.weeks, y.rankings, y.development, y.preseason, y.offseason(),
            y.cpu, y.wall, y.close_size_mb, y.size_mb, y.game_peak_mb, y.peak_mb);

    // The moves by steps, one column per year looked at.
    fmt::print("\neach move by steps, again on a copy (processor seconds); seasons");
    for (const Close& c : t.close)
        fmt::print(" {} ({})", c.season, c.year);
    fmt::print("\n");
    if (!t.close.empty())
        for (std::size_t m = 0; m < t.close.front().moves.size(); ++m) {
            const SteppedMove& first = t.close.front().moves[m];
            fmt::print("into {}; peak of the copy and the move (MB):", first.into);
            for (const Close& c : t.close)
                if (m < c.moves.size()) fmt::print(" {:.1f}", c.moves[m].peak_mb);
            fmt::print("\n");
            for (std::size_t s = 0; s < first.steps.size(); ++s) {
                fmt::print("  {:>28}", first.steps[s].first);
                for (const Close& c : t.close)
                    if (m < c.moves.size() && s < c.moves[m].steps.size())
                        fmt::print(" {:8.3f}", c.moves[m].steps[s].second);
                fmt::print("\n");
            }
        }

    for (const Close& c : t.close) {
        fmt::print(
            "\nreads of season {} ({}): first call, then p50 and p95 of {} calls, wall and\n"
            "processor (ms; {} calls of a read slower than {} ms), the answer's size and the\n"
            "peak memory of the calls\n",
            c.season, c.year, kReads, kSlowReads, kSlowReadMs);
        for (const Read& r : c.reads) {
            if (!r.refused.empty()) {
                fmt::print("{:>10} {:>25} {:<56} refused: {}\n", r.where, r.name,
                           shown_args(r.args), r.refused);
                continue;
            }
            fmt::print("{:>10} {:>25} {:<56} {:8.2f} {:8.2f} {:8.2f} {:8.2f} {:>9} B {:7.1f} MB\n",
                       r.where, r.name, shown_args(r.args), r.first_ms, r.p50_ms, r.p95_ms,
                       r.p95_cpu_ms, r.bytes, r.peak_mb);
        }
    }

    // Rows per table: after the first year, the tenth and the last, and
    // the rows added over the last ten years, the largest growth first.
    struct Growth {
        std::string table;
        std::int64_t first = 0, tenth = 0, last = 0, recent = 0;
    };
    std::vector<Growth> growth;
    const auto n = static_cast<std::size_t>(t.seasons);
    for (const auto& [table, list] : t.rows) {
        if (list.size() < n) continue;
        Growth g{table, list.front(), list[std::min<std::size_t>(9, n - 1)], list.back(), 0};
        g.recent = list.back() - list[n > 10 ? n - 11 : 0];
        growth.push_back(g);
    }
    std::stable_sort(growth.begin(), growth.end(),
                     [](const Growth& a, const Growth& b) { return a.recent > b.recent; });
    fmt::print("\nrows per table after season 1, 10 and {}, and added over the last ten seasons\n",
               t.seasons);
    for (const Growth& g : growth)
        fmt::print("{:>28} {:>10} {:>10} {:>10} {:>10}\n", g.table, g.first, g.tenth, g.last,
                   g.recent);
    fmt::print("\n");
}

void BM_career(benchmark::State& state) {
    for (auto _ : state) {
        Career t(static_cast<int>(state.range(0)));
        const bool ran = t.run();
        print_tables(t);
        if (!ran) {
            state.SkipWithError(t.error.c_str());
            return;
        }
        const Year& first = t.years.front();
        const Year& last = t.years.back();
        state.counters["regular_y1_s"] = first.regular;
        state.counters["regular_last_s"] = last.regular;
        state.counters["close_last_s"] = last.close;
        state.counters["offseason_last_s"] = last.offseason();
        state.counters["size_last_mb"] = last.size_mb;
        state.counters["close_size_last_mb"] = last.close_size_mb;
        double peak = 0;
        for (const Year& y : t.years)
            peak = std::max(peak, y.game_peak_mb);
        state.counters["peak_mb"] = peak;
        double slowest = 0;
        for (const Read& r : t.close.back().reads)
            slowest = std::max(slowest, r.p95_cpu_ms);
        state.counters["slowest_read_p95_cpu_ms"] = slowest;
    }
}
BENCHMARK(BM_career)->Arg(50)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace TP_TEST_SCOPE
