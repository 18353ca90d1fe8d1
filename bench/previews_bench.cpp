// Team strength and the standings odds on a fresh save of the built-in
// league (310 programs): the strengths of every program, the preseason
// rankings step, one game's preview (p95), a season projection alone, and
// the standings odds in the preseason, on a first regular-season request
// with an empty cache and on a repeated request. The odds run on one core
// and on every core; the label is a hash of the answer, which must not
// depend on the cores.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/rng.hpp"
#include "lib/worker_pool.hpp"
#include "previews/game_preview.hpp"
#include "previews/rankings.hpp"
#include "previews/season_preview.hpp"
#include "previews/standings_odds.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace {

// Fixed, so that a label can be compared with the one from another run: with a seed that varied, a
// changed hash would say nothing about the code.
constexpr std::uint64_t kSeed = 0x5eed2027;

// A fresh built-in save, created once and copied into memory for each run.
const tp::Db& fresh_save() {
    // A function-local static, so the league is generated on the first call and later calls hand
    // back the same object. It is const; a benchmark that writes must take its own copy through
    // copy_in.
    static const tp::Db db = [] {
        // The process id keeps two runs at the same time out of each other's folder, and the
        // removal below clears what an earlier process with the same id may have left.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("tp-previews-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto save =
            tp::prepare_new_save(folder, "Bench Save", tp::default_universe(), tp::Rules{}, kSeed);
        // There is no benchmark state here to report through, so a failed setup prints its reason
        // and ends the process.
        if (!save) {
            fmt::print(stderr, "{}\n", save.error().text());
            std::abort();
        }
        // The order matters: the data is copied into memory first, then an empty in-memory
        // database takes the place of the save's file connection, and only then is the folder
        // deleted.
        tp::Db copy = std::move(*save->save.conn.backup_to_memory());
        save->save.conn = std::move(*tp::Db::open_memory());
        std::filesystem::remove_all(folder);
        return copy;
    }();
    return db;
}

// Gives the caller a private copy with the phase written straight into the game row. None of the
// steps of a real phase move run, so a "regular_season" copy otherwise holds what prepare_new_save
// left.
tp::Db copy_in(std::string_view phase) {
    tp::Db db = std::move(*fresh_save().backup_to_memory());
    (void)db.execute("UPDATE game SET phase = ?1 WHERE id = 1", phase);
    return db;
}

std::string hash_label(const std::string& text) {
    // Folds the text in byte by byte from the hash's empty state. The unsigned char keeps bytes
    // above 127 from turning negative, and the format pads to 16 hex digits so labels line up.
    std::uint64_t h = tp::seed_hash({});
    for (unsigned char c : text)
        h = tp::seed_hash_step(h, c);
    return fmt::format("{:016x}", h);
}

// Maps a benchmark's argument to the way work is spread: 0 gives the serial loop, 1 the shared
// worker pool. The lambda captures nothing, so it may outlive this call.
tp::ParallelFor executor(bool every_core) {
    if (!every_core) return tp::serial_for;
    return [](std::size_t n, const std::function<void(std::size_t)>& body) {
        tp::WorkerPool::shared().run(n, body);
    };
}

void BM_team_strengths(benchmark::State& state) {
    tp::Db db = copy_in("preseason");
    std::size_t programs = 0;
    for (auto _ : state) {
        auto units = tp::team_strengths(db, std::nullopt);
        if (!units) {
            state.SkipWithError(units.error().text().c_str());
            break;
        }
        programs = units->size();
    }
    state.SetLabel(fmt::format("{} programs", programs));
}
BENCHMARK(BM_team_strengths)->Unit(benchmark::kMillisecond);

void BM_preseason_rankings(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a copy with no rankings in it, or the step would meet the rows of the
        // pass before. The copying and the delete stay outside the timing.
        tp::Db db = copy_in("preseason");
        (void)db.execute("DELETE FROM preseason_rankings");
        state.ResumeTiming();
        if (auto r = tp::ensure_preseason_rankings(db); !r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
    }
}
BENCHMARK(BM_preseason_rankings)->Unit(benchmark::kMillisecond);

void BM_game_preview(benchmark::State& state) {
    tp::Db db = copy_in("regular_season");
    // Ordered by day and then id, so each run previews the same games.
    const auto ids = *db.all<std::int64_t>(
        "SELECT id FROM games WHERE stage = 'regular' ORDER BY day, id LIMIT 40");
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Walks round the list: with 40 ids, the 200 iterations set below preview each game five
        // times. The list must not be empty, as its size is the divisor.
        auto p = tp::game_preview(db, ids[next++ % ids.size()]);
        // Each call is timed by hand because the percentile needs the single durations, which the
        // framework's own average does not keep.
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!p) {
            state.SkipWithError(p.error().text().c_str());
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    // With 200 samples the index is 200 * 95 / 100 = 190, which leaves nine slower calls above it.
    // The division rounds down, so the index stays below the size for any list that isn't empty.
    if (!ms.empty()) state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
}
BENCHMARK(BM_game_preview)->Unit(benchmark::kMillisecond)->Iterations(200);

// The engine alone: the inputs are read once, outside the timing.
void BM_season_projection(benchmark::State& state) {
    tp::Db db = copy_in("regular_season");
    const tp::GameRow row = *tp::load_game_row(db);
    const tp::UnitsMap units = *tp::team_strengths(db, std::nullopt);
    const tp::ProjectionInputs inputs =
        *tp::load_projection_inputs(db, row, units, tp::Line::Current);
    std::string label;
    for (auto _ : state) {
        const tp::ProjectionMap p = tp::project_season(inputs, executor(state.range(0) != 0));
        // The hash covers the id, wins, field and champion values; a change elsewhere in the
        // projection does not show in the label. The runs with argument 0 and 1 should print the
        // same hash.
        std::string text;
        for (const auto& [id, t] : p)
            text += fmt::format("{}:{}:{}:{};", id, t.wins, t.field, t.champion);
        label = fmt::format("{} games, {}", inputs.games.size(), hash_label(text));
    }
    state.SetLabel(label);
}
BENCHMARK(BM_season_projection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Shared body of the three odds benchmarks. With fresh_each_time the stored odds are deleted
// before each timed call, so each one computes; without it, one call ahead of the loop lets the
// timed calls find the stored answer.
void run_odds(benchmark::State& state, std::string_view phase, bool fresh_each_time) {
    tp::Db db = copy_in(phase);
    std::string label;
    if (!fresh_each_time) (void)tp::standings_odds(db);  // fills the cache
    for (auto _ : state) {
        if (fresh_each_time) {
            state.PauseTiming();
            (void)db.execute("DELETE FROM standings_odds");
            state.ResumeTiming();
        }
        auto odds = tp::standings_odds(db, executor(state.range(0) != 0));
        if (!odds) {
            state.SkipWithError(odds.error().text().c_str());
            break;
        }
        // Hashes the written JSON, so a change in any value the answer shows changes the label.
        // Each pass overwrites it and the last one stays.
        label = hash_label(tp::json::write(tp::odds_json(*odds)));
    }
    state.SetLabel(label);
}

void BM_standings_odds_preseason(benchmark::State& state) {
    run_odds(state, "preseason", true);
}
BENCHMARK(BM_standings_odds_preseason)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_standings_odds_first_request(benchmark::State& state) {
    run_odds(state, "regular_season", true);
}
BENCHMARK(BM_standings_odds_first_request)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_standings_odds_repeated(benchmark::State& state) {
    run_odds(state, "regular_season", false);
}
BENCHMARK(BM_standings_odds_repeated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The season preview in the preseason for the first program: one projection
// of the whole league and every lookup around it, the save touched between
// calls so that no projection is handed back from the last.
void BM_season_preview(benchmark::State& state) {
    tp::Db db = copy_in("preseason");
    (void)db.execute(
        "UPDATE game SET user_program_id = (SELECT MIN(id) FROM programs) WHERE id = 1");
    std::string label;
    for (auto _ : state) {
        // Setting the phase to itself leaves the data as it was, but SQLite still counts the row
        // as changed, which is enough to mark the save as touched.
        state.PauseTiming();
        (void)db.execute("UPDATE game SET phase = phase WHERE id = 1");
        state.ResumeTiming();
        auto p = tp::season_preview(db, executor(state.range(0) != 0));
        if (!p) {
            state.SkipWithError(p.error().text().c_str());
            break;
        }
        label = hash_label(tp::json::write(tp::season_preview_json(*p)));
    }
    state.SetLabel(label);
}
BENCHMARK(BM_season_preview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

#include "gameday/setup.hpp"
#include "season/standings.hpp"

namespace {

// Times two parts on their own: argument 0 builds the standings, argument 1 the two sides of the
// first regular-season game.
void BM_preview_parts(benchmark::State& state) {
    tp::Db db = copy_in("regular_season");
    const auto g = *db.one<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int32_t>>(
        "SELECT id, home_id, away_id, day FROM games WHERE stage = 'regular' ORDER BY day, id "
        "LIMIT 1");
    // The tuple follows the order of the SELECT, so positions 0 to 3 are id, home, away and day; a
    // change to the column list must be carried over here.
    const tp::ScheduledGame game{std::get<0>(g), tp::Stage::Regular, std::get<1>(g),
                                 std::get<2>(g), std::get<3>(g),     false};
    for (auto _ : state) {
        if (state.range(0) == 0)
            (void)tp::build_standings(db, 2027);
        else
            (void)tp::build_game_sides(db, game, game.day, {});
    }
}
BENCHMARK(BM_preview_parts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
