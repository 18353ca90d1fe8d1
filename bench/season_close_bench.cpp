// The season close of the built-in league after a simulated season: the
// move into the season review with the close's own steps timed apart, the
// move into the development phase, and the move into the next preseason
// (the box lines pruned and the new schedule). Each figure is one run on a
// fresh copy; the labels hash the rows each move writes, so one run shows
// the speed and whether what the close stores changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "offseason/box_prune.hpp"
#include "offseason/player_development.hpp"
#include "offseason/season_records.hpp"
#include "offseason/season_totals.hpp"
#include "records/season_awards.hpp"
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

std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// The rows of the given queries, each run as one group_concat.
std::string signature(tp::Db& db, std::initializer_list<const char*> queries) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char* sql : queries) {
        auto text = db.one<std::optional<std::string>>(
            fmt::format("SELECT group_concat(r, ';') FROM ({})", sql));
        h = fnv_text(h, text && *text ? **text : "?");
    }
    return fmt::format("{:016x}", h);
}

double seconds_of(const std::function<tp::Result<void>()>& run, std::string& error) {
    const auto start = Clock::now();
    auto r = run();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (!r && error.empty()) error = r.error().text();
    return s;
}

tp::Result<void> advance(tp::Db& db) {
    return tp::advance_phase(db);
}

// A built-in save with a program chosen, its season and postseason played.
tp::Result<fs::path> played_season(const fs::path& folder) {
    TP_TRY(tp::prepare_new_save(folder, "Close Bench", tp::default_universe(), tp::Rules{}, kSeed));
    const fs::path path = tp::save_path(folder, "close-bench");
    tp::Db db = TP_TRY(tp::open_save_connection(path));
    TP_TRY(tp::choose_program(db, {1, "Pat", "Coach", 34, 33, 33}));
    TP_TRY(advance(db));  // regular season
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    TP_TRY(advance(db));  // postseason
    TP_TRY(tp::sim_days(db, {tp::SimScopeKind::Phase}));
    return path;
}

void BM_season_close(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("tp-close-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const auto played = played_season(folder);
    if (!played) {
        state.SkipWithError(played.error().text().c_str());
        return;
    }
    const fs::path copy = folder / "closing.sqlite";
    std::string error;
    std::string label;
    for (auto _ : state) {
        fs::copy_file(*played, copy, fs::copy_options::overwrite_existing);
        auto opened = tp::open_save_connection(copy);
        if (!opened) {
            state.SkipWithError(opened.error().text().c_str());
            break;
        }
        tp::Db& db = *opened;
        const std::int64_t year = db.one<std::int64_t>("SELECT year FROM game").value_or(0);

        // 1. The close's own steps, in a transaction rolled back, then the
        // whole move.
        double records = 0.0, totals = 0.0, awards = 0.0;
        {
            auto tx = tp::Transaction::begin(db);
            if (!tx) {
                state.SkipWithError(tx.error().text().c_str());
                break;
            }
            tp::Tx& w = tx->writes();
            records = seconds_of([&] { return tp::close_season_records(w, year); }, error);
            totals = seconds_of([&] { return tp::close_season_totals(w, year); }, error);
            awards = seconds_of([&] { return tp::close_awards(w, year); }, error);
        }
        const double wrap = seconds_of([&] { return advance(db); }, error);
        const std::string wrap_rows = signature(
            db, {"SELECT program_id || ',' || w || ',' || l || ',' || conf_rank || ',' || "
                 "COALESCE(rpi_rank, '') || ',' || finish || ',' || prestige_after AS r FROM "
                 "seasons ORDER BY program_id, year",
                 "SELECT player_id || ',' || program_id || ',' || g || ',' || pa || ',' || h || "
                 "',' || p_outs || ',' || p_def AS r FROM player_seasons ORDER BY player_id, "
                 "program_id, year",
                 "SELECT player_id || ',' || program_id || ',' || position || ',' || outs || ',' "
                 "|| fld AS r FROM player_fielding ORDER BY player_id, program_id, position",
                 "SELECT kind || ',' || COALESCE(conference_id, '') || ',' || team || ',' || "
                 "COALESCE(slot, '') || ',' || player_id AS r FROM awards ORDER BY rowid",
                 "SELECT kind || ',' || COALESCE(conference_id, '') || ',' || rank || ',' || "
                 "player_id AS r FROM award_finalists ORDER BY rowid"});

        // 2. On to the development phase; recruiting counts as finished.
        for (int i = 0; i < 3; ++i)
            seconds_of([&] { return advance(db); }, error);  // budget, attrition, recruiting
        seconds_of([&] { return db.execute("UPDATE game SET recruiting_week = 6 WHERE id = 1"); },
                   error);
        seconds_of([&] { return advance(db); }, error);  // class rankings
        const double development = seconds_of([&] { return advance(db); }, error);
        const std::string development_rows =
            signature(db, {"SELECT player_id || ',' || ovr_before || ',' || ovr_after || ',' || "
                           "hex(ratings_after) AS r FROM development ORDER BY player_id, year"});

        // 3. The new year: the old box lines pruned and the schedule made.
        const double preseason = seconds_of([&] { return advance(db); }, error);
        const std::string preseason_rows = signature(
            db, {"SELECT COUNT(*) || ',' || COALESCE(SUM(pa), 0) AS r FROM batting_lines",
                 "SELECT COUNT(*) || ',' || COALESCE(SUM(outs), 0) AS r FROM pitching_lines",
                 "SELECT COUNT(*) || ',' || MAX(day) AS r FROM games WHERE year = "
                 "(SELECT year FROM game)"});
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.counters["close_steps_s"] = records + totals + awards;
        state.counters["records_s"] = records;
        state.counters["totals_s"] = totals;
        state.counters["awards_s"] = awards;
        state.counters["into_wrap_s"] = wrap;
        state.counters["into_development_s"] = development;
        state.counters["into_preseason_s"] = preseason;
        label = fmt::format("wrap {} development {} preseason {}", wrap_rows, development_rows,
                            preseason_rows);
    }
    state.SetLabel(label);
    fs::remove_all(folder);
}
BENCHMARK(BM_season_close)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace TP_TEST_SCOPE
