// The projection runner and the standings odds over a twelve-program league:
// results kept or drawn, equal powers for short-handed programs, a program
// without a roster, errors passed on, the cache counted through its seam,
// stores that fail at any statement, and the same answer on every core.
#include "previews/standings_odds.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "lib/worker_pool.hpp"
#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

constexpr std::uint64_t kSeed = 0x0dd5;

// The league is built on the first call and shared from then on as const, so a test that writes
// must take its own copy_of it first.
const Db& fresh_league() {
    static const Db db = league_season_save(kSeed);
    return db;
}

// Plays the first `n` regular-season games, the home side winning the odd ids.
void record_results(Db& db, int n) {
    // An odd id gives 2 + 1 * 3 = 5 runs against 4, a home win; an even id gives 2 against 4, an
    // away win. Games that already have a score are passed over, so a second call goes on where
    // the first stopped.
    auto ok = db.execute(
        "UPDATE games SET home_runs = 2 + (id % 2) * 3, away_runs = 4 WHERE id IN "
        "(SELECT id FROM games WHERE stage = 'regular' AND home_runs IS NULL ORDER BY day, id "
        "LIMIT ?1)",
        n);
    ASSERT_TRUE(ok) << ok.error().text();
}

// Row and strengths are read again on each call, so edits made to the save between two calls
// count. A failed projection marks the test as failed and answers an empty map.
ProjectionMap project(Db& db, Line line, const ParallelFor& pf = serial_for) {
    const GameRow row = *load_game_row(db);
    const UnitsMap units = *team_strengths(db, row.user_program_id);
    auto r = run_projection(db, row, units, line, pf);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : ProjectionMap{};
}

// The table has a row per program; the grouping folds each line into one (year, played) pair.
std::vector<std::tuple<std::int64_t, std::int64_t>> stored_lines(Db& db) {
    return *db.all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT year, played FROM standings_odds GROUP BY year, played ORDER BY year, played");
}

// The callback holds a pointer to this object, so the counter must stay in place for as long as
// the seam is in use.
struct Counted {
    int projections = 0;
    ProjectionSeam seam() {
        return [this] { ++projections; };
    }
};

TEST(RunProjection, keeps_the_results_it_is_told_to_keep) {
    Db db = copy_of(fresh_league());
    // Without results there is nothing to keep, so both lines must draw the same season, down to
    // the last value.
    EXPECT_EQ(project(db, Line::Opening), project(db, Line::Current));
    record_results(db, 40);
    const ProjectionMap opening = project(db, Line::Opening);
    const ProjectionMap current = project(db, Line::Current);
    EXPECT_NE(opening, current);
    // The opening line draws every game again: the results change nothing.
    Db fresh = copy_of(fresh_league());
    EXPECT_EQ(opening, project(fresh, Line::Opening));
}

TEST(RunProjection, short_handed_programs_all_play_at_twenty) {
    // The update ranks each rostered hitter by how many rostered hitters of his program have a
    // lower id. Ranks 0 to 7 stay and the rest depart; pitchers are untouched, so the shortage is
    // in hitters alone.
    Db db = copy_of(fresh_league());
    // Every program keeps only eight hitters.
    ASSERT_TRUE(db.exec(
        "UPDATE players SET status = 'departed' WHERE position NOT IN ('SP', 'RP') AND id NOT IN "
        "(SELECT id FROM players p WHERE position NOT IN ('SP', 'RP') AND status = 'rostered' AND "
        "(SELECT COUNT(*) FROM players q WHERE q.program_id = p.program_id AND q.status = "
        "'rostered' AND q.position NOT IN ('SP', 'RP') AND q.id < p.id) < 8)"));
    UnitsMap twenties;
    const UnitsMap rated = *team_strengths(db, std::nullopt);
    for (const auto& [id, u] : rated) {
        EXPECT_EQ(u, kShortHandedUnits) << id;
        twenties[id] = kShortHandedUnits;
    }
    const GameRow row = *load_game_row(db);
    // The left side rates the save itself, the right side is handed the twenties directly; equal
    // maps show that the projection used nothing else.
    EXPECT_EQ(project(db, Line::Current), *run_projection(db, row, twenties, Line::Current));
}

TEST(RunProjection, a_scheduled_program_without_units_is_named) {
    Db db = copy_of(fresh_league());
    const GameRow row = *load_game_row(db);
    UnitsMap units = *team_strengths(db, std::nullopt);
    // The erased key must belong to School 00, the name the error is checked for. Its games stay
    // on the schedule.
    const std::int64_t gone = units.begin()->first;
    units.erase(gone);
    auto r = run_projection(db, row, units, Line::Current);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "School 00 has no roster to project");
}

TEST(RunProjection, a_program_scheduled_against_itself_is_a_damaged_save) {
    Db db = copy_of(fresh_league());
    ASSERT_TRUE(
        db.exec("UPDATE games SET away_id = home_id WHERE id = (SELECT MIN(id) FROM games)"));
    // Ordering by id picks the same game the update changed, so this is the program the message
    // must name.
    const std::int64_t home =
        *db.one<std::int64_t>("SELECT home_id FROM games ORDER BY id LIMIT 1");
    auto r =
        run_projection(db, *load_game_row(db), *team_strengths(db, std::nullopt), Line::Current);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              fmt::format("save file is damaged: program {} plays itself in a regular-season game",
                          home));
}

TEST(RunProjection, database_and_rules_failures_pass_through) {
    Db db = copy_of(fresh_league());
    // Both inputs are loaded before the sweep, so the faults hit statements of run_projection and
    // not those of the loaders.
    const GameRow row = *load_game_row(db);
    const UnitsMap units = *team_strengths(db, std::nullopt);
    test::sweep_faults(
        db,
        [&](Db& d) -> Result<void> {
            TP_TRY(run_projection(d, row, units, Line::Current));
            return {};
        },
        "run_projection");
    // The JSON is cut off in the middle. The row was loaded while the rules were still whole, so
    // the error shows that the projection reads them from the database itself.
    ASSERT_TRUE(db.execute("UPDATE game SET rules = '{\"field\": ' WHERE id = 1"));
    auto r = run_projection(db, row, units, Line::Current);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("save file is damaged: league rules: "))
        << r.error().text();
}

TEST(RunProjection, one_core_and_every_core_agree) {
    Db db = copy_of(fresh_league());
    record_results(db, 25);
    WorkerPool pool(3);
    // This adapts the pool to the ParallelFor signature. It captures the pool by reference, so the
    // pool must outlive it.
    const ParallelFor cores = [&](std::size_t n, const std::function<void(std::size_t)>& body) {
        pool.run(n, body);
    };
    // The maps are compared exactly, so no value may depend on which thread ran an index or on the
    // order in which they finished.
    EXPECT_EQ(project(db, Line::Current), project(db, Line::Current, cores));
}

TEST(StandingsOdds, the_preseason_projects_every_time_and_stores_nothing) {
    Db db = copy_of(fresh_league());
    ASSERT_TRUE(db.execute("UPDATE game SET phase = 'preseason' WHERE id = 1"));
    Counted counted;
    // The star unwraps the Result; what remains is an optional, empty in phases that have no odds.
    const auto rows = *standings_odds(db, serial_for, counted.seam());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 12u);
    for (const OddsRow& r : *rows)
        EXPECT_FALSE(r.opening.has_value());
    ASSERT_TRUE(standings_odds(db, serial_for, counted.seam()));
    // Two calls make two projections: one per call, as there is no opening line to draw and
    // nothing stored to reuse.
    EXPECT_EQ(counted.projections, 2);
    EXPECT_TRUE(stored_lines(db).empty());
}

TEST(StandingsOdds, regular_season_lines_are_kept_until_the_next_result) {
    Db db = copy_of(fresh_league());
    set_user_program(db, std::nullopt);  // no program chosen still gets odds
    Counted counted;
    const auto first = *standings_odds(db, serial_for, counted.seam());
    // An empty table costs two projections, one for the opening line and one for the current line.
    EXPECT_EQ(counted.projections, 2);
    for (const OddsRow& r : *first)
        EXPECT_EQ(r.opening, std::optional(r.now)) << r.program_id;
    using Lines = std::vector<std::tuple<std::int64_t, std::int64_t>>;
    // The opening line is stored under played = -1, the current one under the number of results so
    // far, here 0.
    EXPECT_EQ(stored_lines(db), (Lines{{2027, -1}, {2027, 0}}));

    // Asked again with no new result: both lines come from the table.
    const auto again = *standings_odds(db, serial_for, counted.seam());
    EXPECT_EQ(counted.projections, 2);
    EXPECT_EQ(json::write(odds_json(again)), json::write(odds_json(first)));

    // One more result: one projection, and only the two lines stay.
    record_results(db, 1);
    const auto moved = *standings_odds(db, serial_for, counted.seam());
    // The opening line is reused and the current one drawn again, so the count goes from 2 to 3
    // and the line at 0 gives way to one at 1.
    EXPECT_EQ(counted.projections, 3);
    EXPECT_EQ(stored_lines(db), (Lines{{2027, -1}, {2027, 1}}));
    EXPECT_NE(json::write(odds_json(moved)), json::write(odds_json(first)));
}

TEST(StandingsOdds, a_changed_card_waits_for_the_next_result) {
    Db db = copy_of(fresh_league());
    const std::int64_t user = 5;
    set_user_program(db, user);
    // This first call stores both lines while the starters are still on the roster.
    const auto before = json::write(odds_json(*standings_odds(db)));
    // The user's program loses its starters: a stored line does not move.
    ASSERT_TRUE(db.execute(
        "UPDATE players SET status = 'departed' WHERE program_id = ?1 AND position = 'SP'", user));
    EXPECT_EQ(json::write(odds_json(*standings_odds(db))), before);
    record_results(db, 1);
    // The control save has the same user program and the same single result but keeps its
    // starters, so a difference in the odds can come only from their departure.
    Db unchanged = copy_of(fresh_league());
    set_user_program(unchanged, user);
    record_results(unchanged, 1);
    EXPECT_NE(json::write(odds_json(*standings_odds(db))),
              json::write(odds_json(*standings_odds(unchanged))));
}

TEST(StandingsOdds, other_phases_answer_null) {
    Db db = copy_of(fresh_league());
    ASSERT_TRUE(db.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
    EXPECT_EQ(json::write(odds_json(*standings_odds(db))), "null");
}

TEST(StandingsOdds, a_store_failing_at_any_statement_leaves_the_table_as_it_was) {
    Db db = copy_of(fresh_league());
    // The table is filled first, then three results make its current line stale, so the swept call
    // has an old line to replace.
    ASSERT_TRUE(standings_odds(db));
    record_results(db, 3);
    const auto table = [](Db& d) {
        return *d.all<std::tuple<std::int64_t, std::int64_t, std::int64_t, double>>(
            "SELECT year, played, program_id, field FROM standings_odds ORDER BY 1, 2, 3");
    };
    const auto before = table(db);
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return standings_odds(d); }, "standings odds"),
              3u);
    // Without faults the same call does change the table, which shows that the sweep ran over a
    // call with something to write.
    Db done = copy_of(db);
    ASSERT_TRUE(standings_odds(done));
    EXPECT_NE(table(done), before);
}

TEST(StandingsOdds, json_rows_in_key_order) {
    // The values are exact binary fractions, so their printed form is short and fixed. One row
    // lacks an opening line and must print null.
    const std::vector<OddsRow> rows = {{3, {0.5, 0.25, 0.125}, std::nullopt},
                                       {4, {1.0, 0.0, 0.0}, StandingsOdds{0.5, 0.5, 0.0}}};
    EXPECT_EQ(
        json::write(odds_json(rows)),
        R"([{"program_id":3,"now":{"conf_title":0.5,"field":0.25,"cws":0.125},"opening":null},)"
        R"({"program_id":4,"now":{"conf_title":1.0,"field":0.0,"cws":0.0},)"
        R"("opening":{"conf_title":0.5,"field":0.5,"cws":0.0}}])");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
