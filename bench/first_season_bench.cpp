// A first season of the built-in league as a player goes through it, every
// step but the save's creation through the command table as the interface
// calls it: create the save, choose a program, start the season, sim the
// regular season, advance into the postseason and sim it to its champion.
// Each step's seconds and the process's peak memory are counters; the label
// hashes every result, so one run shows the speed and whether the season
// changed. Then the commands each in-season screen calls on opening, each
// timed over repeated calls on the finished season, with its 95th
// percentile. Beside the steps, the regular season is set against the same
// games played by play_game alone on sides fielded beforehand
// (regular_vs_play_game) and against storing their results
// (storing_share). The benchmark is single-threaded (the invoker's one worker
// runs while the caller waits); run it on one core, for example:
//   taskset -c 2 build/bench/bench --benchmark_filter='first_season|BM_screen'
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commands.hpp"
#include "engine/sim/day_side.hpp"
#include "engine/sim/play_game.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "lineup/cards.hpp"
#include "peak_memory.hpp"
#include "platform/data_dir.hpp"
#include "results/game_result.hpp"
#include "results/play_days.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kProgram = 7;
constexpr std::int32_t kLastWeek = 14;

// The whole process's processor time, the invoker's worker included: on a
// busy machine it shows the work where the wall clock also shows the wait.
double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and processor seconds since it was made.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = process_cpu_seconds();

    double wall_s() const { return std::chrono::duration<double>(Clock::now() - wall).count(); }
    double cpu_s() const { return process_cpu_seconds() - cpu; }
};

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

tp::json::Value args_of(std::string_view text) {
    auto parsed = tp::json::parse(text);
    return parsed ? std::move(*parsed) : tp::json::Value(tp::json::Object{});
}

// A data folder of its own with a session and a one-worker invoker on it.
struct Game {
    fs::path data;
    tp::Session session;
    tp::Invoker invoker{tp::game_commands(), session, 1};

    explicit Game(std::string_view tag)
        : data(fs::temp_directory_path() /
               fmt::format("tp-{}-bench-{}", tag, static_cast<long>(::getpid()))) {
        fs::remove_all(data);
        fs::create_directories(data / "saves");
        tp::set_data_dir(data);
    }
    ~Game() {
        session.hold().drop();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    // The new-game button's work with a fixed seed: the same league each run.
    std::optional<std::string> create() {
        auto prepared = tp::prepare_new_save(data / "saves", "First Season", tp::default_universe(),
                                             tp::Rules{}, kSeed);
        if (!prepared) return prepared.error().text();
        session.hold().install(std::move(prepared->save));
        return std::nullopt;
    }

    // A command as the interface sends it; the refusal's text on failure.
    // The data folder is this game's again, should another have taken it.
    std::optional<std::string> run(std::string_view name, std::string_view args = "{}") {
        tp::set_data_dir(data);
        auto answer = invoker.call(name, args_of(args));
        if (!answer) return fmt::format("{}: {}", name, answer.error());
        return std::nullopt;
    }

    std::optional<std::int64_t> number(std::string_view sql) {
        auto hold = session.hold();
        auto* save = hold.save();
        if (!save) return std::nullopt;
        auto n = save->conn.one<std::int64_t>(sql);
        return n ? std::optional(*n) : std::nullopt;
    }

    // Every result of the year in id order, hashed.
    std::string signature() {
        auto hold = session.hold();
        auto* save = hold.save();
        if (!save) return "no save";
        auto text = save->conn.one<std::optional<std::string>>(
            "SELECT group_concat(id || ':' || home_runs || '-' || away_runs || ' ' || linescore, "
            "';') FROM (SELECT * FROM games WHERE home_runs IS NOT NULL ORDER BY id)");
        std::uint64_t h = 0xcbf29ce484222325ULL;
        if (text && *text)
            for (const unsigned char c : **text)
                h = (h ^ c) * 0x100000001b3ULL;
        auto games =
            save->conn.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL");
        return fmt::format("{} games {:016x}", games.value_or(-1), h);
    }
};

// The regular season's two known parts, measured on the season about to be
// played: each game by play_game alone between sides fielded for its day
// without earlier work, and its result stored into the schedule. The stores
// run in a transaction that is rolled back, so the season is left unplayed.
struct RegularParts {
    double play_s = 0.0;
    double store_s = 0.0;
};

std::optional<RegularParts> regular_parts(Game& game) {
    auto hold = game.session.hold();
    auto* save = hold.save();
    if (!save) return std::nullopt;
    tp::Db& db = save->conn;
    auto rosters = tp::load_roster_players(db, std::nullopt);
    if (!rosters) return std::nullopt;
    auto cards = tp::load_valid_cards(db, *rosters);
    auto games = db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int32_t>>(
        "SELECT id, home_id, away_id, day FROM games WHERE stage = 'regular' AND home_runs IS "
        "NULL ORDER BY id");
    if (!cards || !games) return std::nullopt;
    auto tx = tp::Transaction::begin(db);
    if (!tx) return std::nullopt;
    const std::uint64_t base = tp::game_seed_base(kSeed);
    tp::PendingBoxes boxes;
    RegularParts parts;
    std::int32_t lines_day = games->empty() ? 0 : std::get<3>(games->front());
    for (const auto& [id, home, away, day] : *games) {
        // The lines go in at the end of each day, as the day loop writes them.
        if (day != lines_day) {
            const auto start = Clock::now();
            if (!boxes.write_lines(tx->writes())) return std::nullopt;
            parts.store_s += std::chrono::duration<double>(Clock::now() - start).count();
            lines_day = day;
        }
        tp::DayContext context;
        context.day = day;
        const auto side = [&](std::int64_t program) {
            const auto card = cards->find(program);
            return tp::build_day_side(
                rosters->at(program),
                card == cards->end() ? std::nullopt : std::optional(card->second), context,
                std::nullopt, std::nullopt);
        };
        const tp::Side away_side = side(away);
        const tp::Side home_side = side(home);
        tp::Rng rng = tp::day_game_rng(base, id);
        auto start = Clock::now();
        const tp::GameResult result = tp::play_game(away_side, home_side, tp::Stage::Regular, rng);
        parts.play_s += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        const tp::ScheduledGame scheduled{id, tp::Stage::Regular, home, away, day, false};
        if (!tp::store_game_result(tx->writes(), scheduled, result, tp::KeepPlays::No, boxes))
            return std::nullopt;
        parts.store_s += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const auto start = Clock::now();
    if (!boxes.write(tx->writes())) return std::nullopt;
    parts.store_s += std::chrono::duration<double>(Clock::now() - start).count();
    return parts;
}

constexpr std::string_view kChoose =
    R"({"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33})";

struct Step {
    const char* counter;
    const char* command;
    std::string_view args;
};

// After the save exists, in the order a player takes them.
constexpr Step kSteps[] = {
    {"choose_program", "choose_program", kChoose},     {"start_season", "advance", "{}"},
    {"regular_season", "sim", R"({"scope":"phase"})"}, {"into_postseason", "advance", "{}"},
    {"postseason", "sim", R"({"scope":"phase"})"},
};

void BM_first_season(benchmark::State& state) {
    std::vector<double> wall(std::size(kSteps) + 1, 0.0);
    std::vector<double> cpu(std::size(kSteps) + 1, 0.0);
    // Each step's own peak: what the process held at most while it ran.
    std::vector<double> peak(std::size(kSteps) + 1, 0.0);
    const auto note_peak = [&](std::size_t i) {
        peak[i] = std::max(peak[i], tp::bench::take_peak_mb());
    };
    RegularParts parts;
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        Game game("first-season");
        state.ResumeTiming();

        tp::bench::take_peak_mb();
        Stopwatch watch;
        if (auto failed = game.create()) {
            state.SkipWithError(failed->c_str());
            return;
        }
        wall[0] += watch.wall_s();
        cpu[0] += watch.cpu_s();
        note_peak(0);
        for (std::size_t i = 0; i < std::size(kSteps); ++i) {
            if (std::string_view(kSteps[i].counter) == "regular_season") {
                state.PauseTiming();
                const auto measured = regular_parts(game);
                if (!measured) {
                    state.SkipWithError("the regular season's games could not be replayed");
                    return;
                }
                parts.play_s += measured->play_s;
                parts.store_s += measured->store_s;
                tp::bench::take_peak_mb();
                state.ResumeTiming();
            }
            watch = Stopwatch{};
            if (auto failed = game.run(kSteps[i].command, kSteps[i].args)) {
                state.SkipWithError(failed->c_str());
                return;
            }
            wall[i + 1] += watch.wall_s();
            cpu[i + 1] += watch.cpu_s();
            note_peak(i + 1);
        }

        state.PauseTiming();
        if (game.number("SELECT COUNT(*) FROM brackets WHERE stage = 'final' AND champion_id IS "
                        "NOT NULL") != 1) {
            state.SkipWithError("the postseason has no champion");
            return;
        }
        if (label.empty()) label = game.signature();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    const auto report = [&](std::string name, std::size_t i) {
        state.counters[name + "_s"] = wall[i] / runs;
        state.counters[name + "_cpu_s"] = cpu[i] / runs;
        state.counters[name + "_peak_MB"] = peak[i];
    };
    report("create_save", 0);
    for (std::size_t i = 0; i < std::size(kSteps); ++i)
        report(kSteps[i].counter, i + 1);
    const double regular = wall[3] / runs;
    state.counters["play_game_alone_s"] = parts.play_s / runs;
    state.counters["regular_vs_play_game"] = regular / (parts.play_s / runs);
    state.counters["storing_s"] = parts.store_s / runs;
    state.counters["storing_share"] = (parts.store_s / runs) / regular;
    state.counters["peak_rss_MB"] = peak_memory_mb();
    state.SetLabel(label);
}
BENCHMARK(BM_first_season)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---- The screens' first calls after a season --------------------------------

// The finished season that the screen benchmarks read, made once; none
// when it could not be played.
Game* finished_season() {
    static std::unique_ptr<Game> game = [] {
        auto g = std::make_unique<Game>("screens");
        bool ok = !g->create();
        for (const Step& step : kSteps)
            ok = ok && !g->run(step.command, step.args);
        if (!ok) g.reset();
        return g;
    }();
    return game.get();
}

struct ScreenCall {
    const char* name;  // screen: command
    const char* command;
    std::string args;
};

// What each in-season screen asks for as it opens (see ui/src/screens); the
// Rankings screen opens on the standings.
std::vector<ScreenCall> screen_calls(std::int64_t last_game, std::int64_t opponent) {
    const std::string program = fmt::format(R"({{"programId":{}}})", kProgram);
    const std::string week = fmt::format(R"({{"week":{}}})", kLastWeek);
    return {
        {"home:home_week", "home_week", program},
        {"home:schedule", "schedule", program},
        {"home:schedule_of_opponent", "schedule", fmt::format(R"({{"programId":{}}})", opponent)},
        {"home:standings", "standings", "{}"},
        {"home:rpi_moves", "rpi_moves", week},
        {"home:week_notes", "week_notes", week},
        {"home:team_ranks", "team_ranks", program},
        {"home:box_score", "box_score", fmt::format(R"({{"gameId":{}}})", last_game)},
        {"schedule:schedule", "schedule", program},
        {"scoreboard:national_games", "national_games", week},
        {"stats:team_stats", "team_stats", program},
        {"postseason:brackets", "brackets", "{}"},
        {"postseason:league_rules", "league_rules", "{}"},
        {"lineup:lineup", "lineup", "{}"},
        {"roster:roster", "roster", program},
        {"roster:player_ratings", "player_ratings", "{}"},
        {"positions:position_board", "position_board", "{}"},
        {"training:training", "training", "{}"},
        {"shell:game_state", "game_state", "{}"},
    };
}

void BM_screen(benchmark::State& state, Game& game, const char* command, const std::string& args) {
    tp::set_data_dir(game.data);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        const Stopwatch watch;
        auto answer = game.invoker.call(command, args_of(args));
        wall.push_back(watch.wall_s() * 1e3);
        cpu.push_back(watch.cpu_s() * 1e3);
        if (!answer) {
            state.SkipWithError(answer.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
    const auto at = [](std::vector<double>& ms, double q) {
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(wall, 0.50);
    state.counters["p95_ms"] = at(wall, 0.95);
    state.counters["max_ms"] = wall.back();
    state.counters["p95_cpu_ms"] = at(cpu, 0.95);
}

// Registered at start-up; the ids the calls need come from the finished
// season, so it is played only when a screen benchmark is asked for.
const bool kRegistered = [] {
    for (const ScreenCall& call : screen_calls(0, 0)) {
        const std::string name = fmt::format("BM_screen/{}", call.name);
        benchmark::RegisterBenchmark(
            name.c_str(),
            [call](benchmark::State& state) {
                Game* game = finished_season();
                if (!game) {
                    state.SkipWithError("the season could not be played");
                    return;
                }
                const auto last_game = game->number(fmt::format(
                    "SELECT id FROM games WHERE home_runs IS NOT NULL AND stage = 'regular' AND "
                    "(home_id = {0} OR away_id = {0}) ORDER BY day DESC, id DESC LIMIT 1",
                    kProgram));
                const auto opponent = game->number(fmt::format(
                    "SELECT CASE home_id WHEN {0} THEN away_id ELSE home_id END FROM games WHERE "
                    "stage = 'regular' AND (home_id = {0} OR away_id = {0}) ORDER BY day DESC, id "
                    "DESC LIMIT 1",
                    kProgram));
                for (const ScreenCall& c :
                     screen_calls(last_game.value_or(0), opponent.value_or(0)))
                    if (std::string_view(c.name) == call.name)
                        return BM_screen(state, *game, c.command, c.args);
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
