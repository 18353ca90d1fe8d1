// The record book of a save that has grown: the built-in league's season
// played and closed, its frozen season totals, fielding rows and awards
// repeated under the nine years before it, so ten closed seasons are read.
// Each figure is the 95th percentile of repeated calls on this thread
// (one core), the whole answer written as the interface receives it; the
// label hashes the answers, so a run shows the speed and whether the
// rankings changed. The season review of the closed year is timed here too,
// as the one screen read that needs a closed season.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "copy_back.hpp"
#include "records/leaders_commands.hpp"
#include "records/record_book.hpp"
#include "records/season_review.hpp"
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

// A built-in save with its first season played and closed, then the
// closed season's rows repeated under the nine years before it.
tp::Result<fs::path> ten_closed_seasons(const fs::path& folder) {
    TP_TRY(
        tp::prepare_new_save(folder, "Record Bench", tp::default_universe(), tp::Rules{}, kSeed));
    const fs::path path = tp::save_path(folder, "record-bench");
    tp::Db db = TP_TRY(tp::open_save_connection(path));
    TP_TRY(tp::choose_program(db, {1, "Pat", "Coach", 34, 33, 33}));
    TP_TRY(tp::advance_phase(db));  // regular season
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    TP_TRY(tp::advance_phase(db));  // postseason
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    TP_TRY(tp::advance_phase(db));  // the close
    const std::int64_t year = TP_TRY(tp::load_game_row(db)).year;
    for (std::string_view table : {"player_seasons", "player_fielding", "awards"}) {
        const std::string sql = TP_TRY(tp::bench::copy_back_sql(db, table));
        for (int back = 1; back <= kEarlierYears; ++back)
            TP_TRY(db.execute(sql, back, year));
    }
    return path;
}

struct Saved {
    fs::path folder;
    std::optional<tp::Db> db;
    std::int64_t year = 0;
    std::string error;

    Saved() {
        folder = fs::temp_directory_path() / fmt::format("tp-record-bench-{}", ::getpid());
        fs::remove_all(folder);
        auto path = ten_closed_seasons(folder);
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
        year = tp::load_game_row(*db).value().year;
    }
    ~Saved() {
        db.reset();
        fs::remove_all(folder);
    }
};

Saved& saved() {
    static Saved s;
    return s;
}

std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// Times `kCalls` calls and reports their 95th percentile in milliseconds.
void p95_of(benchmark::State& state, const std::function<tp::Result<std::string>()>& call) {
    Saved& s = saved();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<double> ms;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto answer = call();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        h = fnv_text(h, *answer);
        bytes = answer->size();
    }
    std::ranges::sort(ms);
    const std::size_t at = std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1);
    state.counters["p95_ms"] = ms[at];
    state.counters["max_ms"] = ms.back();
    state.SetLabel(fmt::format("{} bytes, answers {:016x}", bytes, h));
}

tp::Result<std::string> leaders_text(tp::Span span, const std::optional<tp::StatFilter>& filter) {
    Saved& s = saved();
    const tp::RecordBook book =
        TP_TRY(tp::record_book(*s.db, span, tp::Scope::national(), s.year, filter));
    return tp::json::write(tp::leaders_json(book));
}

void BM_leaders_best_seasons(benchmark::State& state) {
    p95_of(state, [] { return leaders_text(tp::Span::best_seasons(), std::nullopt); });
}
void BM_leaders_careers(benchmark::State& state) {
    p95_of(state, [] { return leaders_text(tp::Span::career(), std::nullopt); });
}
void BM_leaderboard_career_war(benchmark::State& state) {
    p95_of(state, [] { return leaders_text(tp::Span::career(), tp::StatFilter{"WAR", false}); });
}
void BM_records_meta(benchmark::State& state) {
    p95_of(state, []() -> tp::Result<std::string> {
        return tp::json::write(tp::records_index_json(TP_TRY(tp::records_index(*saved().db))));
    });
}

// The season review of the closed year, the screen's read after the close.
void BM_season_review(benchmark::State& state) {
    p95_of(state, []() -> tp::Result<std::string> {
        Saved& s = saved();
        return tp::json::write(tp::season_rows_json(TP_TRY(tp::season_review(*s.db, s.year))));
    });
}

BENCHMARK(BM_leaders_best_seasons)->Unit(benchmark::kMillisecond)->Iterations(kCalls);
BENCHMARK(BM_leaders_careers)->Unit(benchmark::kMillisecond)->Iterations(kCalls);
BENCHMARK(BM_leaderboard_career_war)->Unit(benchmark::kMillisecond)->Iterations(kCalls);
BENCHMARK(BM_records_meta)->Unit(benchmark::kMillisecond)->Iterations(kCalls);
BENCHMARK(BM_season_review)->Unit(benchmark::kMillisecond)->Iterations(kCalls);

}  // namespace TP_TEST_SCOPE
