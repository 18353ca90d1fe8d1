// The reads of the conference screens, each timed as a screen calls it:
// the preseason Schedule's series view (the slate, and the options of a
// non-conference series, each building the cards and distances of every
// program) on a new save of the built-in league, and the Conference Summary
// (the summary and the user's revenue review) on a save played through its
// first season into the Season Review, and Promotion & Relegation on a
// tiered save closed the same way. Each call is timed alone; the
// counters give the median, the 95th percentile and the slowest call.
//
//   build/bench/bench --benchmark_filter='conference_screen'
#include <benchmark/benchmark.h>
#include <fmt/format.h>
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
#include "time_command.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::int64_t kProgram = 7;

// A data folder of its own with one save of the built-in league, coached at
// kProgram and moved through `steps`.
struct BenchSave : bench::CommandSave {
    BenchSave(std::string_view tag, const std::vector<std::pair<std::string, std::string>>& steps,
              std::string_view rules = "null")
        : CommandSave(tag) {
        if (!create(fmt::format("{} bench", tag), kProgram, rules)) return;
        for (const auto& [name, args] : steps)
            if (!call(name, args)) return;
    }
};

BenchSave& preseason() {
    static BenchSave s("preseason", {});
    return s;
}

// Until the season close writes the closing year's records, they are written
// here, so the summary reads a full season table as it will in play.
constexpr std::string_view kSeasonRecords =
    "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, "
    "prestige_before, prestige_after, conference_id) "
    "SELECT id, (SELECT year FROM game), 30, 26, 15, 15, 1, NULL, 'none', prestige, prestige, "
    "conference_id FROM programs "
    "WHERE NOT EXISTS (SELECT 1 FROM seasons WHERE year = (SELECT year FROM game))";

BenchSave& season_review() {
    static BenchSave s("review", {{"advance", "{}"},
                                  {"sim", R"({"scope":"phase"})"},
                                  {"advance", "{}"},
                                  {"sim", R"({"scope":"phase"})"},
                                  {"advance", "{}"}});
    static const bool written = [] {
        if (!s.error.empty()) return false;
        OpenSave* save = s.session.hold().save();
        if (!save) return false;
        if (auto r = save->conn.exec(kSeasonRecords); !r) s.error = r.error().text();
        return true;
    }();
    (void)written;
    return s;
}

// The built-in league in tiers (31 of them), two moving each way, closed
// into the Season Review: the close writes the year's moves.
BenchSave& tiered_review() {
    static BenchSave s("tiered",
                       {{"advance", "{}"},
                        {"sim", R"({"scope":"phase"})"},
                        {"advance", "{}"},
                        {"sim", R"({"scope":"phase"})"},
                        {"advance", "{}"}},
                       R"({"promotion":2})");
    return s;
}

void timed_calls(benchmark::State& state, BenchSave& save, std::string_view command,
                 const std::string& args) {
    tp::bench::time_command(state, save, command, args);
}

void BM_conference_screen_swap_slate(benchmark::State& state) {
    timed_calls(state, preseason(), "swap_slate", "{}");
}

// The options of the user's first non-conference weekend, the series with
// the most candidates to test.
void BM_conference_screen_swap_options(benchmark::State& state) {
    BenchSave& save = preseason();
    std::optional<std::int64_t> game;
    if (auto slate = save.error.empty() ? save.call("swap_slate", "{}") : std::nullopt)
        for (const json::Value& s : slate->as_array())
            if (!s.find("conference")->as_bool() && !s.find("midweek")->as_bool()) {
                game = s.find("game_id")->as_int();
                break;
            }
    if (!game && save.error.empty()) save.error = "no non-conference weekend on the slate";
    timed_calls(state, save, "swap_options", fmt::format(R"({{"gameId":{}}})", game.value_or(0)));
}

void BM_conference_screen_summary(benchmark::State& state) {
    timed_calls(state, season_review(), "conference_summary", "{}");
}

void BM_conference_screen_revenue_review(benchmark::State& state) {
    timed_calls(state, season_review(), "conference_revenue_review",
                fmt::format(R"({{"programId":{}}})", kProgram));
}

void BM_conference_screen_promotions(benchmark::State& state) {
    timed_calls(state, tiered_review(), "promotions",
                fmt::format(R"({{"programId":{}}})", kProgram));
}

#define CONFERENCE_SCREEN(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime()

CONFERENCE_SCREEN(BM_conference_screen_swap_slate);
CONFERENCE_SCREEN(BM_conference_screen_swap_options);
CONFERENCE_SCREEN(BM_conference_screen_summary);
CONFERENCE_SCREEN(BM_conference_screen_revenue_review);
CONFERENCE_SCREEN(BM_conference_screen_promotions);

}  // namespace TP_TEST_SCOPE
