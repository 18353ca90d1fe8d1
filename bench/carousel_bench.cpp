// The coaching carousel of the built-in league: every head coach graded at
// the close of a season (the user's offers included), and every program
// filled with a generated head coach on the way out of Season Review. The
// save is built in memory once; each run works on a fresh copy, and only the
// step itself is timed. The label hashes the rows the step wrote.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <bit>
#include <optional>
#include <string>

#include "career/evaluations.hpp"
#include "career/vacancies.hpp"
#include "store/game_row.hpp"
#include "store/migrations.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

// Two benchmarks each time one season-end step against the same starting league. closed_league()
// fills a database in memory, league() keeps it for the whole process, and each iteration backs it
// up into a second in-memory database, opens a transaction there and calls evaluate_coaches() or
// fill_head_vacancies() inside it. The base stays const, so no iteration sees rows written by an
// earlier one. signature() then reads the result through the still open transaction while the
// timer is paused, and the last iteration's text becomes the label.
constexpr std::uint64_t kSeed = 0xca405e11ULL;
constexpr std::int64_t kYear = 2029;
constexpr std::int64_t kUser = 7;

// FNV-1a over 64 bits: xor the byte in first, then multiply, with overflow wrapping as unsigned
// arithmetic does. Reading each byte as unsigned char keeps values above 127 from being
// sign-extended into the upper bits. An empty text gives `h` back unchanged.
std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// How many rows, and a hash of their text in a fixed order.
std::string signature(Db& db, std::string_view count_sql, std::string_view text_sql) {
    auto rows = db.one<std::int64_t>(count_sql);
    // The inner optional is for group_concat, which gives NULL over no rows. That case and a
    // failed query both hash "?", while a failed count shows as -1, so the label still forms.
    auto text = db.one<std::optional<std::string>>(text_sql);
    return fmt::format("{} {:016x}", rows.value_or(-1),
                       fnv_text(0xcbf29ce484222325ULL, text && *text ? **text : "?"));
}

// The built-in league just closed its third season: a season row for every
// program, two earlier grades for every head coach, tenures of one to six
// seasons, and the user at program 7.
std::optional<Db> closed_league(std::string& error) {
    auto fail = [&](const Error& e) {
        error = e.text();
        return std::nullopt;
    };
    auto db = Db::open_memory();
    if (!db) return fail(db.error());
    if (auto r = enable_foreign_keys(*db); !r) return fail(r.error());
    if (auto r = run_migrations(*db, migration_scripts()); !r) return fail(r.error());
    if (auto r = db->execute("INSERT INTO game (id, name, seed, created_at, year, phase) VALUES "
                             "(1, 'Bench', ?1, '2029-01-01 00:00:00', ?2, 'postseason_wrap')",
                             std::bit_cast<std::int64_t>(kSeed), kYear);
        !r)
        return fail(r.error());
    if (auto r = create_world(*db, kSeed, static_cast<std::int32_t>(kYear), default_universe()); !r)
        return fail(r.error());
    // These run after create_world() because they derive their rows from its programs and coaches.
    // Values come from ids, so they vary but repeat exactly: program 31 gets conference rank 1 +
    // 31 % 10 = 2, RPI rank 1 + 1147 % 310 = 218 and a 'regional' finish. Hire years run from 2024
    // to 2029, and the earlier grades from -25 to 15.
    for (const char* sql : {
             "UPDATE game SET user_program_id = 7 WHERE id = 1",
             "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
             "finish, prestige_before, prestige_after, conference_id) SELECT id, 2029, 30, 26, 15, "
             "15, 1 + id % 10, 1 + (id * 37) % 310, CASE WHEN id % 31 = 0 THEN 'regional' ELSE "
             "'none' END, prestige, prestige, conference_id FROM programs",
             "UPDATE coaches SET hired_year = 2029 - id % 6, hire_prestige = NULL WHERE role = "
             "'head'",
             "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
             "security, seasons, outcome) SELECT c.id, y.year, c.program_id, 50, 40 + c.id % 30, "
             "(c.id * y.year) % 41 - 25, 40, 1, 'kept' FROM coaches c, (SELECT 2027 AS year UNION "
             "SELECT 2028) y WHERE c.role = 'head'",
         }) {
        if (auto r = db->exec(sql); !r) return fail(r.error());
    }
    return std::move(*db);
}

const std::optional<Db>& league(std::string& error) {
    // Declared before `db` because closed_league() writes into it while `db` is being initialized.
    // A failed build is kept too, so later callers get the same error text without a second
    // attempt.
    static std::string setup_error;
    static const std::optional<Db> db = closed_league(setup_error);
    error = setup_error;
    return db;
}

void BM_EvaluateCoaches(benchmark::State& state) {
    std::string error;
    const auto& base = league(error);
    if (!base) return state.SkipWithError(error.c_str());
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = base->backup_to_memory();
        if (!db) return state.SkipWithError(db.error().text().c_str());
        (void)db->exec("PRAGMA foreign_keys = 1");
        auto tx = Transaction::begin(*db);
        if (!tx) return state.SkipWithError(tx.error().text().c_str());
        state.ResumeTiming();
        auto r =
            evaluate_coaches(tx->writes(), GameRow{kSeed, kYear, Phase::PostseasonWrap, kUser});
        state.PauseTiming();
        if (!r) return state.SkipWithError(r.error().text().c_str());
        // The year filter leaves out the 2027 and 2028 grades that the setup inserted. The ORDER
        // BY inside each subquery fixes the order of the text, so equal rows give an equal hash.
        label = "evaluations " +
                signature(*db, "SELECT COUNT(*) FROM evaluations WHERE year = 2029",
                          "SELECT group_concat(coach_id || ':' || program_id || ':' || "
                          "expectation || ':' || score || ':' || grade || ':' || security || ':' "
                          "|| outcome || ':' || points, ';') FROM (SELECT * FROM evaluations "
                          "WHERE year = 2029 ORDER BY coach_id)") +
                " offers " +
                signature(*db, "SELECT COUNT(*) FROM job_offers",
                          "SELECT group_concat(program_id, ',') FROM (SELECT program_id "
                          "FROM job_offers ORDER BY program_id)");
        // The next iteration begins with PauseTiming(), which needs a running timer.
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_EvaluateCoaches)->Unit(benchmark::kMillisecond);

void BM_FillHeadVacancies(benchmark::State& state) {
    std::string error;
    const auto& base = league(error);
    if (!base) return state.SkipWithError(error.c_str());
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = base->backup_to_memory();
        if (!db) return state.SkipWithError(db.error().text().c_str());
        (void)db->exec("PRAGMA foreign_keys = 1");
        auto tx = Transaction::begin(*db);
        if (!tx) return state.SkipWithError(tx.error().text().c_str());
        // Every program stands empty.
        (void)tx->writes().execute("UPDATE coaches SET program_id = NULL WHERE role = 'head'");
        // The emptying of the programs stays in the paused part, but in the same transaction, so
        // the step finds every head coach's place vacant.
        state.ResumeTiming();
        auto r =
            fill_head_vacancies(tx->writes(), GameRow{kSeed, kYear, Phase::PostseasonWrap, kUser});
        state.PauseTiming();
        if (!r) return state.SkipWithError(r.error().text().c_str());
        // New hires are found by hire year kYear + 1: the setup left the existing head coaches at
        // 2029 or earlier, so none of them is counted.
        label = "coaches " +
                signature(*db, "SELECT COUNT(*) FROM coaches WHERE hired_year = 2030",
                          "SELECT group_concat(program_id || ':' || first_name || ' ' || "
                          "last_name || ':' || recruiting || ':' || scouting || ':' || "
                          "development || ':' || salary, ';') FROM (SELECT * FROM coaches WHERE "
                          "hired_year = 2030 ORDER BY program_id)");
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_FillHeadVacancies)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
