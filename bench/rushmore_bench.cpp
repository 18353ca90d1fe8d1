// Mount Rushmore on a save that has grown: the built-in league's first
// season played and closed, its season rows, frozen season totals,
// fielding rows and awards repeated under the years before it, so ten (and
// thirty) closed seasons are read. Timed on this thread (one core): the
// season-close step (the careers it finishes summed with those kept, every
// scope ranked and every mountain carved, in a transaction rolled back after
// each run) and the whole model with one program's scope ranked, as an
// earlier year's carvings build it; and the four views the screens ask for on ten closed seasons
// with their mountains carved year by year: as a coach flips between them (the model kept while the
// save is unchanged), and the first view after the save changed (the model rebuilt), also on the
// first season alone. Labels hash the faces and the ranking, or count what a view shows.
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
#include "engine/rng.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rushmore_model.hpp"
#include "legacy/rushmore_views.hpp"
#include "store/game_row.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/programs.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"
#include "year/sim.hpp"

namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 0x5eed2027;

// The built-in save with its first season played and closed, in memory.
const tp::Db& closed_season() {
    static const tp::Db db = [] {
        const fs::path folder =
            fs::temp_directory_path() / fmt::format("tp-rushmore-bench-{}", ::getpid());
        fs::remove_all(folder);
        auto built = [&]() -> tp::Result<tp::Db> {
            TP_TRY(tp::prepare_new_save(folder, "Rushmore Bench", tp::default_universe(),
                                        tp::Rules{}, kSeed));
            tp::Db file = TP_TRY(tp::open_save_connection(tp::save_path(folder, "rushmore-bench")));
            TP_TRY(tp::choose_program(file, {1, "Pat", "Coach", 34, 33, 33}));
            TP_TRY(tp::advance_phase(file));  // regular season
            TP_TRY(tp::sim_days(file, {tp::SimScopeKind::Phase}));
            TP_TRY(tp::advance_phase(file));  // postseason
            TP_TRY(tp::sim_days(file, {tp::SimScopeKind::Phase}));
            TP_TRY(tp::advance_phase(file));  // the close
            return file.backup_to_memory();
        }();
        fs::remove_all(folder);
        if (!built) {
            fmt::print(stderr, "{}\n", built.error().text());
            std::abort();
        }
        return std::move(*built);
    }();
    return db;
}

// A copy whose closed season is repeated under the `back` years before it,
// the mountains emptied so the close carves them from nothing.
tp::Result<tp::Db> grown(int back) {
    tp::Db db = TP_TRY(closed_season().backup_to_memory());
    const std::int64_t year = TP_TRY(tp::load_game_row(db)).year;
    for (std::string_view table : {"seasons", "player_seasons", "player_fielding", "awards",
                                   "league_year_sums", "league_fielding_sums"}) {
        const std::string sql = TP_TRY(tp::bench::copy_back_sql(db, table));
        for (int b = 1; b <= back; ++b)
            TP_TRY(db.execute(sql, b, year));
    }
    TP_TRY(db.exec("DELETE FROM rushmore_events; DELETE FROM rushmore_faces"));
    return db;
}

std::string hash_of(tp::Db& db, std::string_view sql) {
    auto text = db.one<std::optional<std::string>>(sql);
    std::uint64_t h = tp::seed_hash({});
    for (unsigned char c : text&&* text ? **text : std::string("?"))
        h = tp::seed_hash_step(h, c);
    return fmt::format("{:016x}", h);
}

void BM_rushmore_close(benchmark::State& state) {
    auto db = grown(static_cast<int>(state.range(0)));
    if (!db) {
        state.SkipWithError(db.error().text().c_str());
        return;
    }
    const std::int64_t year = tp::load_game_row(*db).value().year;
    std::string label;
    for (auto _ : state) {
        auto tx = tp::Transaction::begin(*db);
        auto r = tp::close_rushmore(tx->writes(), year);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        label =
            fmt::format("{} scopes, faces {}", r->size(),
                        hash_of(*db,
                                "SELECT group_concat(scope || scope_id || ':' || player_id, ';') "
                                "FROM (SELECT * FROM rushmore_faces ORDER BY 1, 2, 3)"));
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rushmore_close)->Arg(9)->Arg(29)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_rushmore_program_ranked(benchmark::State& state) {
    auto db = grown(static_cast<int>(state.range(0)));
    if (!db) {
        state.SkipWithError(db.error().text().c_str());
        return;
    }
    std::string label;
    for (auto _ : state) {
        auto model = tp::rushmore_model(*db);
        if (!model) {
            state.SkipWithError(model.error().text().c_str());
            break;
        }
        const auto as_of = tp::latest_season_year(*db).value();
        const auto list = tp::rank_scope_candidates(*model, as_of, tp::Scope::program(1));
        state.PauseTiming();
        label = fmt::format("{} lines, {} ranked", model->seasons.size(), list.size());
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rushmore_program_ranked)
    ->Arg(9)
    ->Arg(29)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Ten closed seasons with every mountain carved as the closes would have.
tp::Db& carved_save() {
    static tp::Db db = [] {
        auto grown_db = grown(9);
        if (grown_db) {
            if (auto r = tp::backfill_rushmore(*grown_db); !r)
                grown_db = std::unexpected(r.error());
        }
        if (!grown_db) {
            fmt::print(stderr, "{}\n", grown_db.error().text());
            std::abort();
        }
        return std::move(*grown_db);
    }();
    return db;
}

// The first season closed: nobody has two seasons yet.
tp::Db& first_close_save() {
    static tp::Db db = [] {
        auto grown_db = grown(0);
        if (!grown_db) {
            fmt::print(stderr, "{}\n", grown_db.error().text());
            std::abort();
        }
        return std::move(*grown_db);
    }();
    return db;
}

template <class View>
void run_view(benchmark::State& state, View view, bool changed = false,
              tp::Db& db = carved_save()) {
    std::string label;
    std::vector<double> wall;
    for (auto _ : state) {
        if (changed) {
            // A write that changes nothing still tells the model to rebuild.
            state.PauseTiming();
            (void)db.exec("UPDATE game SET year = year");
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        auto r = view(db);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
        state.PauseTiming();
        label = *r;
        state.ResumeTiming();
    }
    std::sort(wall.begin(), wall.end());
    state.counters["p95_ms"] = wall[std::min(wall.size() - 1, wall.size() * 95 / 100)];
    state.SetLabel(label);
}

void BM_rushmore_view_program(benchmark::State& state) {
    run_view(state, [](tp::Db& db) -> tp::Result<std::string> {
        const auto v = TP_TRY(tp::rushmore_view(db, tp::Scope::program(1)));
        return fmt::format("{} faces, {} next, {} events", v.faces.size(), v.next.size(),
                           v.events.size());
    });
}
BENCHMARK(BM_rushmore_view_program)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_rushmore_view_program_after_a_change(benchmark::State& state) {
    run_view(
        state,
        [](tp::Db& db) -> tp::Result<std::string> {
            const auto v = TP_TRY(tp::rushmore_view(db, tp::Scope::program(1)));
            return fmt::format("{} faces, {} next, {} events", v.faces.size(), v.next.size(),
                               v.events.size());
        },
        true);
}
BENCHMARK(BM_rushmore_view_program_after_a_change)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_rushmore_view_national(benchmark::State& state) {
    run_view(state, [](tp::Db& db) -> tp::Result<std::string> {
        const auto v = TP_TRY(tp::rushmore_view(db, tp::Scope::national()));
        return fmt::format("{} faces, {} next, {} events", v.faces.size(), v.next.size(),
                           v.events.size());
    });
}
BENCHMARK(BM_rushmore_view_national)->Unit(benchmark::kMillisecond)->Iterations(20);

// The nation's view as the History page first asks for it after the first
// close, the model rebuilt.
void BM_rushmore_view_national_first_close(benchmark::State& state) {
    run_view(
        state,
        [](tp::Db& db) -> tp::Result<std::string> {
            const auto v = TP_TRY(tp::rushmore_view(db, tp::Scope::national()));
            return fmt::format("{} faces, {} next, {} events", v.faces.size(), v.next.size(),
                               v.events.size());
        },
        true, first_close_save());
}
BENCHMARK(BM_rushmore_view_national_first_close)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_rushmore_candidates(benchmark::State& state) {
    run_view(state, [](tp::Db& db) -> tp::Result<std::string> {
        return fmt::format("{} candidates", TP_TRY(tp::rushmore_candidates(db)).size());
    });
}
BENCHMARK(BM_rushmore_candidates)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_rushmore_carvings(benchmark::State& state) {
    run_view(state, [](tp::Db& db) -> tp::Result<std::string> {
        const std::int64_t year = TP_TRY(tp::latest_season_year(db)).value_or(0);
        return fmt::format("{} carvings", TP_TRY(tp::rushmore_carvings(db, year)).size());
    });
}
BENCHMARK(BM_rushmore_carvings)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace TP_TEST_SCOPE
