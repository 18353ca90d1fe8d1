// The Home page's reads two weeks into the first season of the built-in
// league (310 programs): its one home_week read against the eleven reads it
// used to make one after another (the schedule, the standings, the week's
// RPI moves and notes, the form, the mandate, the leaders, the roster, both
// sides' national ranks and the last game's box score). Each open is timed
// alone; the counters give the median, the 95th percentile and the slowest.
//
//   build/bench/bench --benchmark_filter='home_open'
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "command_save.hpp"
#include "home/home_week.hpp"
#include "time_command.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

constexpr std::int64_t kProgram = 7;
// The week the page asks the moves and notes of: the one just finished.
constexpr std::int32_t kWeek = 2;

struct WeekThree : bench::CommandSave {
    std::int64_t opponent = 0;
    std::int64_t last_game = 0;
    std::int64_t year = 0;

    WeekThree() : CommandSave("home") {
        if (!create("Home bench", kProgram)) return;
        if (!call("advance", "{}")) return;
        for (int week = 0; week < 2; ++week)
            if (!call("sim", R"({"scope":"week"})")) return;
        const auto home =
            call("home_week", fmt::format(R"({{"programId":{},"week":{}}})", kProgram, kWeek));
        if (!home) return;
        const json::Value* series = home->find("series_opponent");
        const json::Value* box = home->find("last_box");
        if (!series || series->is_null() || !box || box->is_null()) {
            error = "two weeks in, the program has no week ahead or no played game";
            return;
        }
        opponent = series->as_int();
        const auto state = call("game_state", "{}");
        if (!state) return;
        year = state->find("year")->as_int();
        for (const json::Value& g : home->find("schedule")->as_array())
            if (!g.find("runs_for")->is_null()) last_game = g.find("id")->as_int();
    }
};

WeekThree& week_three() {
    static WeekThree s;
    return s;
}

void BM_home_open_one_read(benchmark::State& state) {
    tp::bench::time_command(state, week_three(), "home_week",
                            fmt::format(R"({{"programId":{},"week":{}}})", kProgram, kWeek));
}

void BM_home_open_separate_reads(benchmark::State& state) {
    WeekThree& s = week_three();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    set_data_dir(s.folder);
    const std::string program = fmt::format(R"({{"programId":{}}})", kProgram);
    const std::string week = fmt::format(R"({{"week":{}}})", kWeek);
    const std::vector<std::pair<std::string_view, std::string>> reads = {
        {"schedule", program},
        {"standings", "{}"},
        {"rpi_moves", week},
        {"week_notes", week},
        {"mandate", "{}"},
        {"leaders", fmt::format(R"({{"span":{{"kind":"season","year":{}}},)"
                                R"("scope":{{"kind":"program","id":{}}}}})",
                                s.year, kProgram)},
        {"roster", program},
        {"team_ranks", program},
        {"team_ranks", fmt::format(R"({{"programId":{}}})", s.opponent)},
        {"box_score", fmt::format(R"({{"gameId":{}}})", s.last_game)},
    };
    std::vector<double> wall;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& [command, args] : reads)
            if (!s.call(command, args)) {
                state.SkipWithError(s.error.c_str());
                return;
            }
        // The form as the home week read it alone before.
        {
            auto held = s.session.hold();
            auto form = home_week(held.save()->conn, kProgram);
            if (!form) {
                state.SkipWithError(form.error().text().c_str());
                return;
            }
            benchmark::DoNotOptimize(json::write(home_week_json(*form)));
        }
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::ranges::sort(wall);
    state.counters["p50_ms"] = bench::quantile(wall, 0.50);
    state.counters["p95_ms"] = bench::quantile(wall, 0.95);
    state.counters["max_ms"] = wall.back();
}

#define HOME_OPEN(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime()

HOME_OPEN(BM_home_open_one_read);
HOME_OPEN(BM_home_open_separate_reads);

}  // namespace TP_TEST_SCOPE
