// Program investment on the built-in league after its regular season: the
// move into the budget phase (the free-coach pool refilled, 310 programs'
// books opened with their boosters' gifts, 309 computer plans carried out)
// and the boosters' reaction at the season close, each time on a fresh copy
// of the save file; and the budget view of a program with ten years of
// books. The labels hash every books row and every booster row, so one run
// shows the speed and whether the outcome changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "budget/boosters_step.hpp"
#include "budget/budget_view.hpp"
#include "results/play_days.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "year/advance.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

// Times two season steps and one read against a single prepared save. season_played() builds that
// save on its first call, each benchmark checks its error text before using it, and copy() then
// gives the benchmark a database file of its own, so its writes do not reach the shared save. The
// two step benchmarks make a copy for each pass with the clock stopped and hash the rows of the
// first pass; the view benchmark fills one copy and reads it repeatedly.
constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int32_t kLastRegularDay = 97;
constexpr std::int64_t kUser = 7;

// FNV-1a over the bytes in order, so both the content and the order of the rows count. The result
// is padded to sixteen digits: a hash of 0x1f would print as fourteen zeros and 1f.
std::string fnv_hex(const std::string& rows) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : rows)
        h = (h ^ c) * 0x100000001b3ULL;
    return fmt::format("{:016x}", h);
}

// COALESCE matters because joining NULL with || gives NULL, and group_concat passes over NULL: a
// booster without a program would drop out of the hash. The inner ORDER BY keeps the text from
// depending on how the rows are stored.
std::string boosters_signature(Db& db) {
    return "boosters " +
           fnv_hex(db.one<std::string>(
                         "SELECT group_concat(row, ',') FROM (SELECT id || ':' || "
                         "COALESCE(program_id, '-') || ':' || enthusiasm || ':' || wish || ':' "
                         "|| joined_year || ':' || capacity || ':' || last_name AS row FROM "
                         "boosters ORDER BY id)")
                       .value_or(""));
}

// Mixes the bytes as fnv_hex does. The columns are joined without COALESCE, so a column added here
// has to be non-null, or a row holding NULL would vanish from the text. A change in a column that
// is not listed leaves the label as it was.
std::string books_signature(Db& db) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const std::string rows =
        db.one<std::string>(
              "SELECT group_concat(row, ',') FROM (SELECT program_id || ':' || year || ':' || "
              "conference || ':' || tickets || ':' || postseason || ':' || boosters || ':' || "
              "donors || ':' || camps || ':' || university || ':' || salaries || ':' || "
              "scholarships || ':' || upkeep || ':' || travel || ':' || development || ':' || "
              "recruiting || ':' || projects || ':' || operations || ':' || demand || ':' || "
              "fans || ':' || ticket_price AS row FROM budgets ORDER BY program_id, year)")
            .value_or("");
    for (unsigned char c : rows)
        h = (h ^ c) * 0x100000001b3ULL;
    return fmt::format("books {:016x}", h);
}

// The built-in league's save with its regular season played, the season
// closed up to the budget phase and a program chosen; made once.
struct SeasonPlayed {
    fs::path folder;
    std::optional<OpenSave> save;
    std::string error;

    // The postseason is not played: after day 97 the phase is set straight to postseason_wrap, so
    // a single advance_phase call is the move to time. The seasons rows take wins and losses from
    // the games' scores, with zero conference records, unchanged prestige and a conf_rank from 1
    // to 9 made from the id, such as 1 + 7 % 9 = 8 for program 7.
    SeasonPlayed() {
        folder = fs::temp_directory_path() / fmt::format("tp-budget-bench-{}", ::getpid());
        fs::remove_all(folder);
        auto prepared =
            prepare_new_save(folder, "Budget Bench", default_universe(), Rules{}, kSeed);
        if (!prepared) {
            error = prepared.error().text();
            return;
        }
        save.emplace(std::move(prepared->save));
        Db& db = save->conn;
        if (auto played = play_days(db, kLastRegularDay); !played) {
            error = played.error().text();
            return;
        }
        if (auto r = db.execute("UPDATE game SET phase = 'postseason_wrap', user_program_id = ?1",
                                kUser);
            !r)
            error = r.error().text();
        // Every program's record, as the season close keeps it.
        if (auto r = db.execute(
                "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
                "prestige_before, prestige_after) SELECT p.id, 2027, "
                "(SELECT COUNT(*) FROM games g WHERE g.home_runs IS NOT NULL AND ((g.home_id = "
                "p.id AND g.home_runs > g.away_runs) OR (g.away_id = p.id AND g.away_runs > "
                "g.home_runs))), (SELECT COUNT(*) FROM games g WHERE g.home_runs IS NOT NULL AND "
                "((g.home_id = p.id AND g.home_runs < g.away_runs) OR (g.away_id = p.id AND "
                "g.away_runs < g.home_runs))), 0, 0, 1 + p.id % 9, 'none', p.prestige, "
                "p.prestige FROM programs p");
            !r)
            error = r.error().text();
    }
    ~SeasonPlayed() {
        // The connection has to close before its folder is deleted.
        save.reset();
        fs::remove_all(folder);
    }

    // A copy of the save as its own file.
    Result<Db> copy(const fs::path& path) {
        // VACUUM INTO refuses a target that already holds data, so the previous pass's file goes
        // first. It also cannot run inside a transaction, so the shared save must have none open
        // here.
        fs::remove(path);
        TP_TRY(save->conn.execute("VACUUM INTO ?1", path.string()));
        return open_save_connection(path);
    }
};

// The static is built once, by whichever benchmark runs first and before that one's timed loop. A
// failed build is kept too, so later callers see the same error instead of a new attempt.
SeasonPlayed& season_played() {
    static SeasonPlayed season;
    return season;
}

void BM_budget_phase(benchmark::State& state) {
    SeasonPlayed& season = season_played();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    const fs::path path = season.folder / "copy.sqlite";
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = season.copy(path);
        if (!db) {
            state.SkipWithError(db.error().text().c_str());
            return;
        }
        state.ResumeTiming();
        auto moved = advance_phase(*db);
        state.PauseTiming();
        if (!moved) {
            state.SkipWithError(moved.error().text().c_str());
            return;
        }
        // One hash is enough, as each pass starts from an equal copy; it is taken with the clock
        // stopped.
        if (label.empty()) label = books_signature(*db);
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
// The fixed count holds the untimed copies to five; left to itself, the library would choose a
// count from the timed work alone.
BENCHMARK(BM_budget_phase)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_boosters_step(benchmark::State& state) {
    SeasonPlayed& season = season_played();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    const fs::path path = season.folder / "boosters.sqlite";
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = season.copy(path);
        if (!db) {
            state.SkipWithError(db.error().text().c_str());
            return;
        }
        auto tx = Transaction::begin(*db);
        if (!tx) {
            state.SkipWithError(tx.error().text().c_str());
            return;
        }
        // Only update_boosters runs on the clock; opening the transaction and committing it fall
        // outside.
        state.ResumeTiming();
        auto moved = update_boosters(tx->writes(), kSeed, 2027, AlumniStandings{});
        state.PauseTiming();
        if (!moved || !tx->commit()) {
            state.SkipWithError(moved ? "commit failed" : moved.error().text().c_str());
            return;
        }
        if (label.empty()) label = boosters_signature(*db);
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_boosters_step)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_budget_view_ten_years(benchmark::State& state) {
    SeasonPlayed& season = season_played();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    auto db = season.copy(season.folder / "view.sqlite");
    if (!db) {
        state.SkipWithError(db.error().text().c_str());
        return;
    }
    // Ten years of books with their gate, and a finished stadium upgrade.
    for (std::int64_t year = 2017; year < 2027; ++year) {
        // The years run from 2017 to 2026, up to the season before the save's own 2027, and belong
        // to the program the save has as its user's.
        auto r = db->execute(
            "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
            "donors, camps, university, salaries, scholarships, upkeep, travel, development, "
            "recruiting, home_games, demand, fans, ticket_price) VALUES (?1, ?2, 900000, "
            "1200000, 75000, 400000, 250000, 200000, 150000, 600000, 700000, 300000, 120000, "
            "300000, 200000, 30, 5000, 4000, 1200)",
            kUser, year);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
    }
    (void)db->execute(
        "INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year, done) "
        "VALUES (?1, 'stadium', 2, 2500000, 2018, 2019, 1)",
        kUser);
    // The connection moves into open here, so db must not be used past this line.
    OpenSave open{"view", std::move(*db)};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto answer = budget_command(open);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        bytes = json::write(*answer).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(fmt::format("{} bytes", bytes));
}
BENCHMARK(BM_budget_view_ten_years)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
