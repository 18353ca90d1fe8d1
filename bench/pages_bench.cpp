// The loads of the Program and Conference pages, each timed as the page
// calls it through the command table: the Program page's roster, schedule,
// team stats and standings, and the Conference page's standings, program
// list and records index. The save is the built-in league's first season
// played and closed, its seasons, games, brackets, season lines, fielding
// rows and awards repeated under the nine years before, so ten closed
// seasons are read. Each call is timed alone on this thread (one core); the
// counters give the median, the 95th percentile and the slowest call.
//
//   build/bench/bench --benchmark_filter='pages'
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_save.hpp"
#include "copy_back.hpp"
#include "platform/data_dir.hpp"
#include "time_command.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

constexpr std::int64_t kProgram = 1;
constexpr int kEarlierYears = 9;

struct TenSeasons : bench::CommandSave {
    TenSeasons() : CommandSave("pages") {
        if (!create("Pages bench", kProgram)) return;
        for (const auto& [name, args] :
             {std::pair<std::string_view, std::string_view>{"advance", "{}"},
              {"sim", R"({"scope":"phase"})"},
              {"advance", "{}"},
              {"sim", R"({"scope":"phase"})"},
              {"advance", "{}"}})
            if (!call(name, args)) return;
        if (auto copied = copy_back(); !copied) error = copied.error().text();
    }

    Result<void> copy_back() {
        OpenSave* save = session.hold().save();
        if (!save) return std::unexpected(Error::no_save());
        Db& db = save->conn;
        const auto year = TP_TRY(db.one<std::int64_t>("SELECT year FROM game"));
        for (std::string_view table :
             {"seasons", "games", "brackets", "player_seasons", "player_fielding", "awards"}) {
            const std::string sql = TP_TRY(bench::copy_back_sql(db, table, bench::RowIds::New));
            for (int back = 1; back <= kEarlierYears; ++back)
                TP_TRY(db.execute(sql, back, year));
        }
        return {};
    }
};

TenSeasons& ten_seasons() {
    static TenSeasons s;
    return s;
}

void timed_calls(benchmark::State& state, std::string_view command, const std::string& args) {
    tp::bench::time_command(state, ten_seasons(), command, args);
}

const std::string kProgramArg = fmt::format(R"({{"programId":{}}})", kProgram);

void BM_pages_program_roster(benchmark::State& state) {
    timed_calls(state, "roster", kProgramArg);
}
void BM_pages_program_schedule(benchmark::State& state) {
    timed_calls(state, "schedule", kProgramArg);
}
void BM_pages_program_team_stats(benchmark::State& state) {
    timed_calls(state, "team_stats", kProgramArg);
}
void BM_pages_program_standings(benchmark::State& state) {
    timed_calls(state, "standings", "{}");
}
void BM_pages_conference_standings(benchmark::State& state) {
    timed_calls(state, "standings", "{}");
}
void BM_pages_conference_list_programs(benchmark::State& state) {
    timed_calls(state, "list_programs", "{}");
}
void BM_pages_conference_records_meta(benchmark::State& state) {
    timed_calls(state, "records_meta", "{}");
}

#define PAGES(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime()

PAGES(BM_pages_program_roster);
PAGES(BM_pages_program_schedule);
PAGES(BM_pages_program_team_stats);
PAGES(BM_pages_program_standings);
PAGES(BM_pages_conference_standings);
PAGES(BM_pages_conference_list_programs);
PAGES(BM_pages_conference_records_meta);

}  // namespace TP_TEST_SCOPE
