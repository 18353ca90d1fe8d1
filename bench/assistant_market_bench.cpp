// The assistant market on the built-in league (310 programs) after its first
// season close, in the budget phase with every program's books open and the
// free pool as the season close left it: the computer programs' step, run
// alone on one core and rolled back after each run, and the market as the
// Staff section reads it (p95 of single calls).
//
//   build/bench/bench --benchmark_filter='assistant_market'
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "budget/assistant_market.hpp"
#include "command_save.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "store/game_row.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct BudgetPhase : bench::CommandSave {
    BudgetPhase() : CommandSave("market") {
        if (!create("Market bench", 7)) return;
        for (const char* step : {"advance", "sim", "advance", "sim", "advance", "advance"})
            if (!call(step, std::string_view(step) == "sim" ? R"({"scope":"phase"})" : "{}"))
                return;
    }
};

BudgetPhase& budget_phase() {
    static BudgetPhase s;
    return s;
}

void BM_assistant_market_step(benchmark::State& state) {
    BudgetPhase& s = budget_phase();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    auto held = s.session.hold();
    Db& db = held.save()->conn;
    const auto game = load_game_row(db);
    if (!game || game->phase != Phase::ProgramInvestment) {
        state.SkipWithError("the save is not in the budget phase");
        return;
    }
    for (auto _ : state) {
        auto tx = Transaction::begin(db);
        if (!tx) {
            state.SkipWithError(tx.error().text().c_str());
            return;
        }
        if (auto r = ai_assistant_market(tx->writes(), *game); !r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
        // Dropped uncommitted: the next run starts from the same market.
    }
    const auto free = load_market(db);
    const auto books =
        db.one<std::int64_t>("SELECT COUNT(*) FROM budgets WHERE year = ?1", game->year);
    state.SetLabel(fmt::format("{} free coaches, {} programs with books", free ? free->size() : 0,
                               books.value_or(0)));
}

void BM_assistant_market_coach_market(benchmark::State& state) {
    BudgetPhase& s = budget_phase();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    set_data_dir(s.folder);
    std::vector<double> wall;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!s.call("coach_market", "{}")) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(wall.begin(), wall.end());
    state.counters["p50_ms"] = wall[wall.size() / 2];
    state.counters["p95_ms"] = wall[std::min(wall.size() - 1, wall.size() * 95 / 100)];
    state.counters["max_ms"] = wall.back();
}

BENCHMARK(BM_assistant_market_step)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_assistant_market_coach_market)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseRealTime();

}  // namespace TP_TEST_SCOPE
