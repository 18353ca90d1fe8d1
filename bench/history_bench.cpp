// The history timeline of a save that has grown: the built-in league's
// season played and closed, then its closed seasons, preseason rankings,
// final series, season totals, fielding rows and awards repeated under the
// nine years before it, so ten closed years are told. The figure is the
// 95th percentile of repeated calls on this thread (one core), the whole
// answer written as the interface receives it; the label hashes the
// answers, so a run shows the speed and whether the timeline changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "copy_back.hpp"
#include "history/timeline.hpp"
#include "store/game_row.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/programs.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"
#include "year/sim.hpp"

namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr int kEarlierYears = 9;
constexpr int kCalls = 40;

// The final series of `year` again `back` years earlier, in a bracket of its own.
tp::Result<void> copy_final_back(tp::Db& db, std::int64_t year, int back) {
    TP_TRY(
        db.execute("INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                   "SELECT year - ?1, stage, number, format, first_day, champion_id "
                   "FROM brackets WHERE year = ?2 AND stage = 'final'",
                   back, year));
    const std::int64_t bracket = db.last_insert_rowid();
    TP_TRY(
        db.execute("INSERT INTO games (year, day, stage, bracket_id, home_id, away_id, "
                   "home_runs, away_runs) SELECT g.year - ?1, g.day, g.stage, ?3, g.home_id, "
                   "g.away_id, g.home_runs, g.away_runs FROM games g JOIN brackets b "
                   "ON b.id = g.bracket_id WHERE b.year = ?2 AND b.stage = 'final'",
                   back, year, bracket));
    return {};
}

tp::Result<fs::path> ten_closed_years(const fs::path& folder) {
    TP_TRY(
        tp::prepare_new_save(folder, "History Bench", tp::default_universe(), tp::Rules{}, kSeed));
    const fs::path path = tp::save_path(folder, "history-bench");
    tp::Db db = TP_TRY(tp::open_save_connection(path));
    TP_TRY(tp::choose_program(db, {1, "Pat", "Coach", 34, 33, 33}));
    TP_TRY(tp::advance_phase(db));  // regular season
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    TP_TRY(tp::advance_phase(db));  // postseason
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    TP_TRY(tp::advance_phase(db));  // the close
    const std::int64_t year = TP_TRY(tp::load_game_row(db)).year;
    for (std::string_view table :
         {"seasons", "preseason_rankings", "player_seasons", "player_fielding", "awards"}) {
        const std::string sql = TP_TRY(tp::bench::copy_back_sql(db, table));
        for (int back = 1; back <= kEarlierYears; ++back)
            TP_TRY(db.execute(sql, back, year));
    }
    for (int back = 1; back <= kEarlierYears; ++back)
        TP_TRY(copy_final_back(db, year, back));
    return path;
}

struct Saved {
    fs::path folder;
    std::optional<tp::Db> db;
    std::string error;

    Saved() {
        folder = fs::temp_directory_path() / fmt::format("tp-history-bench-{}", ::getpid());
        fs::remove_all(folder);
        auto path = ten_closed_years(folder);
        if (!path) {
            error = path.error().text();
            return;
        }
        auto opened = tp::open_save_connection(*path);
        if (!opened) {
            error = opened.error().text();
            return;
        }
        db.emplace(std::move(*opened));
    }
    ~Saved() {
        db.reset();
        fs::remove_all(folder);
    }
};

std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

void BM_history_timeline(benchmark::State& state) {
    static Saved s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<double> ms;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t bytes = 0;
    std::size_t years = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto answer = tp::timeline_years(*s.db);
        std::string text;
        if (answer) text = tp::json::write(tp::timeline_years_json(*answer));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        years = answer->size();
        h = fnv_text(h, text);
        bytes = text.size();
    }
    std::ranges::sort(ms);
    const std::size_t at = std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1);
    state.counters["p95_ms"] = ms[at];
    state.counters["max_ms"] = ms.back();
    state.SetLabel(fmt::format("{} years, {} bytes, answers {:016x}", years, bytes, h));
}

BENCHMARK(BM_history_timeline)->Unit(benchmark::kMillisecond)->Iterations(kCalls);

}  // namespace TP_TEST_SCOPE
