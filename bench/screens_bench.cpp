// The first read of every in-season screen once the regular season is over:
// a new save of the built-in league, a program chosen, the regular season
// simmed through the command table as the interface does it, then each
// screen's command timed as its first call after the save changed. The
// postseason that follows is timed as one "sim phase". Commands run on the
// invoker's workers, so the CPU column counts the whole process.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_save.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::int64_t kProgram = 7;
constexpr std::int64_t kOpponent = 8;

// A data folder of its own with one save whose regular season is played.
struct SeasonOver : bench::CommandSave {
    std::int64_t last_game = 0;
    std::int32_t last_week = 0;

    SeasonOver() : CommandSave("screens") {
        if (!create("Screens Bench", kProgram) || !call("advance", "{}") ||
            !call("sim", R"({"scope":"phase"})"))
            return;
        OpenSave* save = session.hold().save();
        last_game = save->conn
                        .one<std::int64_t>(
                            "SELECT MAX(id) FROM games WHERE home_runs IS NOT NULL "
                            "AND (home_id = ?1 OR away_id = ?1)",
                            kProgram)
                        .value_or(1);
        last_week = save->conn
                        .one<std::int32_t>(
                            "SELECT MAX(day) / 7 + 1 FROM games "
                            "WHERE home_runs IS NOT NULL")
                        .value_or(1);
    }

    // Whatever the command keeps from an earlier call is stale after this.
    void touch() {
        OpenSave* save = session.hold().save();
        if (save) (void)save->conn.exec("UPDATE game SET name = name");
    }
};

SeasonOver& season_over() {
    static SeasonOver s;
    return s;
}

void first_read(benchmark::State& state, std::string_view name, std::string args) {
    SeasonOver& s = season_over();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    args = fmt::format(fmt::runtime(args), fmt::arg("program", kProgram),
                       fmt::arg("opponent", kOpponent), fmt::arg("game", s.last_game),
                       fmt::arg("week", s.last_week));
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.touch();
        state.ResumeTiming();
        auto answer = s.call(name, args);
        if (!answer) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        bytes = json::write(*answer).size();
    }
    state.SetLabel(fmt::format("{} bytes", bytes));
}

#define SCREEN_READ(name, args)                      \
    BENCHMARK_CAPTURE(first_read, name, #name, args) \
        ->Unit(benchmark::kMillisecond)              \
        ->MeasureProcessCPUTime()                    \
        ->Iterations(5)

SCREEN_READ(game_state, "{{}}");
SCREEN_READ(schedule, R"({{"programId":{program}}})");
SCREEN_READ(standings, "{{}}");
SCREEN_READ(rpi_moves, R"({{"week":{week}}})");
SCREEN_READ(home_week, R"({{"programId":{program}}})");
SCREEN_READ(week_notes, R"({{"week":{week}}})");
SCREEN_READ(team_ranks, R"({{"programId":{opponent}}})");
SCREEN_READ(box_score, R"({{"gameId":{game}}})");
SCREEN_READ(national_games, R"({{"week":{week}}})");
SCREEN_READ(team_stats, R"({{"programId":{program}}})");
SCREEN_READ(brackets, "{{}}");
SCREEN_READ(league_rules, "{{}}");
SCREEN_READ(lineup, "{{}}");
SCREEN_READ(roster, R"({{"programId":{program}}})");
SCREEN_READ(player_ratings, "{{}}");
SCREEN_READ(position_board, "{{}}");
SCREEN_READ(training, "{{}}");
SCREEN_READ(mandate, "{{}}");

// The whole postseason from the end of the regular season: each run opens a
// copy of that save in a session of its own, moves to the postseason and
// times "sim phase".
void BM_postseason(benchmark::State& state) {
    SeasonOver& s = season_over();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const fs::path copy = save_path(saves_folder().value_or(s.folder), "postseason-copy");
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<std::string> failed;
        {
            OpenSave* save = s.session.hold().save();
            fs::remove(copy);
            if (auto r = save->conn.exec(fmt::format("VACUUM INTO '{}'", copy.string())); !r)
                failed = r.error().text();
        }
        Session session;
        Invoker invoker(game_commands(), session, 2);
        for (const auto& [name, args] :
             {std::pair{"open_save", R"({"id":"postseason-copy"})"}, std::pair{"advance", "{}"}}) {
            if (failed) break;
            if (auto a = invoker.call(name, *json::parse(args)); !a)
                failed = fmt::format("{}: {}", name, a.error());
        }
        state.ResumeTiming();
        if (!failed) {
            if (auto a = invoker.call("sim", *json::parse(R"({"scope":"phase"})")); !a)
                failed = fmt::format("sim: {}", a.error());
        }
        if (failed) {
            state.SkipWithError(failed->c_str());
            return;
        }
        state.PauseTiming();
        session.hold().drop();
        ++run;
        state.ResumeTiming();
    }
    state.SetLabel(fmt::format("{} postseasons", run));
}
BENCHMARK(BM_postseason)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The Season Review's award reads on a save of its own whose first season is
// closed: each call timed alone, with the median, the 95th percentile and
// the slowest call as counters.
struct SeasonClosed : bench::CommandSave {
    std::int64_t year = 0;

    SeasonClosed() : CommandSave("awards") {
        if (!create("Awards Bench", kProgram)) return;
        for (std::string_view step : {"advance", "sim", "advance", "sim", "advance"})
            if (!call(step, step == "sim" ? R"({"scope":"phase"})" : "{}")) return;
        OpenSave* save = session.hold().save();
        year = save->conn.one<std::int64_t>("SELECT year FROM game").value_or(0);
    }
};

SeasonClosed& season_closed() {
    static SeasonClosed s;
    return s;
}

// The Season Review reads of the closed season; `with_year` passes the year.
void review_read(benchmark::State& state, std::string_view name, bool with_year) {
    SeasonClosed& s = season_closed();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    set_data_dir(s.folder);
    const std::string args = with_year ? fmt::format(R"({{"year":{}}})", s.year) : "{}";
    std::vector<double> wall;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Answer a = s.invoker->call(name, *json::parse(args));
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!a) {
            state.SkipWithError(a.error().c_str());
            return;
        }
        bytes = json::write(*a).size();
    }
    std::sort(wall.begin(), wall.end());
    const auto at = [&](double q) {
        return wall[std::min(wall.size() - 1,
                             static_cast<std::size_t>(q * static_cast<double>(wall.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = wall.back();
    state.SetLabel(fmt::format("{} bytes", bytes));
}

BENCHMARK_CAPTURE(review_read, award_ceremony, "award_ceremony", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();
BENCHMARK_CAPTURE(review_read, awards, "awards", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();
// Reads the whole program directory with team ratings on every call.
BENCHMARK_CAPTURE(review_read, evaluation, "evaluation", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();

}  // namespace TP_TEST_SCOPE
