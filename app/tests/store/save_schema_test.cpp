// The save schema's refusals: each bad row below must be turned away by the
// constraint named beside it, and the good rows beside them must be taken.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "support/save_test_support.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::error_text;
using test::exec_ok;

// Parent rows come before the rows that refer to them, since foreign keys are enforced in this
// database, as the missing program case shows. Several rows also serve as the first half of a
// duplicate: the batting line of player 1 in game 1, the week 1 pitch, the 'stadium' facility, the
// 2027 budget and others. Changing a key value here can leave a "second ..." case with nothing to
// collide with.
constexpr std::string_view kRows = R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'Coastal', 'CST');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige, roster_limit)
VALUES (1, 1, 'Harbor State', 'Gulls', 'Harbor', 'HS', 30.5, -81.25, 60, 35),
       (2, 1, 'Bay College', 'Crabs', 'Bay', 'HS', 31.0, -81.0, 50, 35);
INSERT INTO game (id, name, seed, created_at, year, phase, user_program_id)
VALUES (1, 'Save', 1, '2027-01-01 00:00:00', 2027, 'preseason', 1);
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting)
VALUES (1, 1, 'Ned', 'Ott', 'head', 60);
INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, throws, hs_class,
                     hometown, home_state, home_lat, home_lon, contact, power, eye, speed, c_glove,
                     if_glove, of_glove, arm)
VALUES (1, 1, 'rostered', 'Ade', 'Brook', 'SS', 'R', 'R', 2028, 'Harbor', 'HS', 30.0, -81.0,
        500, 500, 500, 500, 500, 500, 500, 500);
INSERT INTO games (id, year, day, stage, home_id, away_id) VALUES (1, 2027, 1, 'regular', 1, 2);
INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles,
                           triples, hr, rbi, bb, so, hbp, sb, cs, sf)
VALUES (1, 1, 1, 1, 'SS', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
INSERT INTO live_games VALUES (1, 0, '[]', '[]');
INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted)
VALUES (2027, 1, 1, 1, 1, 5, 0);
INSERT INTO scouting_reports VALUES (1, 1, 1, 2027, 1);
INSERT INTO facilities (program_id, kind, level) VALUES (1, 'stadium', 2);
INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, camps,
                     university, salaries, scholarships, upkeep, travel)
VALUES (1, 2027, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO promotions VALUES (2027, 1, 1, 1);
INSERT INTO coach_awards VALUES (2027, NULL, 1, 1, 1);
)sql";

// Stops before the closing parenthesis so that a case can either close the column list with ")
// VALUES" or first add one more column, as ", contact) VALUES" does. The ratings and the id are
// left out, so the schema must accept a player without them, or these cases would fail on a
// missing value before reaching the constraint they are meant to hit.
constexpr std::string_view kPlayer =
    "INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, "
    "hs_class, hometown, home_state, home_lat, home_lon";

// One statement that must fail, with the message it must fail with.
struct BadRow {
    // Label printed when the comparison fails, as several cases use nearly the same SQL.
    const char* what;
    // Owns its text because the player cases are joined together at run time, while the other two
    // members point at literals.
    std::string sql;
    // SQLite's message without the "database error: " prefix, which the loop adds. For an unnamed
    // CHECK, SQLite quotes the expression as the schema spells it, so rewording a constraint there
    // means changing the text here too.
    const char* error;
};

// All cases share one database. A refused insert leaves no row behind, so the cases do not affect
// each other as long as each one fails. The accepted rows at the end sit close to the refused
// ones: rest_below takes both 0 and 100, the same recruit can be pitched again in week 2, and
// rivalry (1, 2) is taken where (2, 1) was not.
TEST(SaveSchema, constraints_refuse_bad_rows) {
    Db db = test::memory_save();
    // Must run before the cases, because the uniqueness refusals need an existing row to clash
    // with.
    exec_ok(db, kRows);
    // A std::string copy, since a string_view cannot be joined to a literal with +.
    const std::string player(kPlayer);
    // Each row should break one rule only, because SQLite reports a single failure and another
    // fault could hide the intended one. The second batting line, for example, takes slot 2 and
    // position 'DH' so that only game 1 with player 1 repeats. The text case relies on a STRICT
    // table: 'soon' cannot become an integer, while '2028' would be converted and stored. The
    // coach award message names an index rather than columns, which is how SQLite reports an index
    // built on an expression; a plain unique index would treat the NULLs as distinct and let the
    // second row in.
    const BadRow cases[] = {
        {"second game row",
         "INSERT INTO game (id, name, seed, created_at, year, phase) "
         "VALUES (2, 'B', 1, 'now', 2027, 'preseason')",
         "CHECK constraint failed: id = 1"},
        {"bats B",
         player + ") VALUES (1, 'recruit', 'A', 'B', 'C', 'B', 'R', 2028, 'H', 'HS', 0, 0)",
         "CHECK constraint failed: bats IN ('L', 'R', 'S')"},
        {"rating 150",
         player + ", contact) VALUES (1, 'recruit', 'A', 'B', 'C', 'L', 'R', 2028, 'H', 'HS', "
                  "0, 0, 150)",
         "CHECK constraint failed: contact BETWEEN 200 AND 800"},
        {"rating 801",
         player + ", iq) VALUES (1, 'recruit', 'A', 'B', 'SP', 'L', 'R', 2028, 'H', 'HS', "
                  "0, 0, 801)",
         "CHECK constraint failed: iq BETWEEN 200 AND 800"},
        {"unknown status",
         player + ") VALUES (1, 'retired', 'A', 'B', 'C', 'L', 'R', 2028, 'H', 'HS', 0, 0)",
         "CHECK constraint failed: status IN ('recruit', 'rostered', 'departed', 'unsigned')"},
        {"text in an integer column",
         player + ") VALUES (1, 'recruit', 'A', 'B', 'C', 'L', 'R', 'soon', 'H', 'HS', 0, 0)",
         "cannot store TEXT value in INTEGER column players.hs_class"},
        {"player of a missing program",
         player + ") VALUES (99, 'recruit', 'A', 'B', 'C', 'L', 'R', 2028, 'H', 'HS', 0, 0)",
         "FOREIGN KEY constraint failed"},
        {"game stage playoff",
         "INSERT INTO games (year, day, stage, home_id, away_id) VALUES (2027, 2, 'playoff', 1, 2)",
         "CHECK constraint failed: stage IN ('regular', 'conference', 'regional', 'super', "
         "'cws', 'final')"},
        {"bracket format triple",
         "INSERT INTO brackets (year, stage, number, format, first_day) "
         "VALUES (2027, 'regional', 1, 'triple', 60)",
         "CHECK constraint failed: format IN ('double_elim', 'series', 'single')"},
        {"second batting line of a player in a game",
         "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, "
         "h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) "
         "VALUES (1, 1, 1, 2, 'DH', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "UNIQUE constraint failed: batting_lines.game_id, batting_lines.player_id"},
        {"second live game row", "INSERT INTO live_games VALUES (1, 1, '[]', '[]')",
         "UNIQUE constraint failed: live_games.game_id"},
        {"pitch in week 5",
         "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
         "busted) VALUES (2027, 5, 1, 1, 1, 5, 0)",
         "CHECK constraint failed: week BETWEEN 1 AND 4"},
        {"second pitch in a week",
         "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
         "busted) VALUES (2027, 1, 1, 1, 1, 2, 1)",
         "UNIQUE constraint failed: recruit_pitches.year, recruit_pitches.week, "
         "recruit_pitches.recruit_id, recruit_pitches.program_id"},
        {"second scouting report", "INSERT INTO scouting_reports VALUES (1, 1, 1, 2027, 2)",
         "UNIQUE constraint failed: scouting_reports.recruit_id, scouting_reports.program_id"},
        {"depth chart rest_below 101", "INSERT INTO depth_charts VALUES (1, 'C', NULL, 101)",
         "CHECK constraint failed: rest_below BETWEEN 0 AND 100"},
        {"depth chart at SP", "INSERT INTO depth_charts VALUES (1, 'SP', NULL, 50)",
         "CHECK constraint failed: position IN ('C', '1B', '2B', 'SS', '3B', 'LF', 'CF', 'RF', "
         "'DH')"},
        {"lineup card kind bench", "INSERT INTO lineup_cards VALUES (1, 'bench', 1, 1, NULL)",
         "CHECK constraint failed: kind IN ('order', 'rotation', 'closer', 'setup')"},
        {"second facility of a kind",
         "INSERT INTO facilities (program_id, kind, level) VALUES (1, 'stadium', 3)",
         "UNIQUE constraint failed: facilities.program_id, facilities.kind"},
        {"evaluation outcome demoted",
         "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
         "security, seasons, outcome) VALUES (1, 2027, 1, 0.5, 0.5, 0.5, 50, 1, 'demoted')",
         "CHECK constraint failed: outcome IN ('kept', 'fired', 'retired')"},
        {"offer status expired", "INSERT INTO job_offers VALUES (2027, 2, 'expired')",
         "CHECK constraint failed: status IN ('open', 'accepted', 'declined')"},
        {"second promotion in a year", "INSERT INTO promotions VALUES (2027, 1, 1, 1)",
         "UNIQUE constraint failed: promotions.year, promotions.program_id"},
        {"second book in a year",
         "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
         "donors, camps, university, salaries, scholarships, upkeep, travel) "
         "VALUES (1, 2027, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "UNIQUE constraint failed: budgets.program_id, budgets.year"},
        {"rivalry stored high id first", "INSERT INTO rivalries VALUES (2, 1, 2027, 1.5)",
         "CHECK constraint failed: program_a < program_b"},
        {"rivalry of a program with itself", "INSERT INTO rivalries VALUES (1, 1, 2027, 1.5)",
         "CHECK constraint failed: program_a < program_b"},
        {"second national coach award of a rank",
         "INSERT INTO coach_awards VALUES (2027, NULL, 1, 1, 2)",
         "UNIQUE constraint failed: index 'coach_awards_scope_rank'"},
        {"rushmore face of a state",
         "INSERT INTO rushmore_faces VALUES ('state', 1, 1, 2027, NULL)",
         "CHECK constraint failed: scope IN ('program', 'conference', 'national')"},
    };
    for (const BadRow& c : cases) {
        // Compares the whole message, so a row refused by a different constraint fails the test as
        // well. EXPECT lets the remaining cases run after a mismatch.
        EXPECT_EQ(error_text(db.exec(c.sql)), fmt::format("database error: {}", c.error)) << c.what;
    }

    // Rows the same constraints let through.
    exec_ok(db, R"sql(
INSERT INTO lineup_cards VALUES (1, 'setup', 1, 1, NULL);
INSERT INTO depth_charts VALUES (1, 'DH', NULL, 0), (2, 'C', 1, 100);
INSERT INTO coach_awards VALUES (2027, 1, 1, 1, 1), (2027, NULL, 2, 1, 2), (2028, NULL, 1, 1, 1);
INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted)
VALUES (2027, 2, 1, 1, 1, 5, 0);
INSERT INTO standings_odds VALUES (2027, -1, 1, 0.5, 0.6, 0.1), (2027, 40, 1, 0.4, 0.5, 0.1);
INSERT INTO rivalries VALUES (1, 2, 2027, 1.5);
INSERT INTO recruit_favorites VALUES (1);
)sql");
}

// The box lines are read by a game's id joined from the schedule, and by a
// game and player: both must go through the lines' key, not scan every line
// of every season (a key column that stops comparing as a number does that).
TEST(SaveSchema, box_lines_are_looked_up_through_their_key) {
    // No rows are added, because EXPLAIN QUERY PLAN reports how a query would run without running
    // it.
    Db db = test::memory_save();
    using PlanRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>;
    const struct {
        const char* table;
        // Goes into the WHERE clause as it stands. The parameters stay unbound, as only the shape
        // of the query matters for the plan.
        const char* lookup;
        // A fragment of SQLite's own plan wording, which can change between its releases. "USING
        // PRIMARY KEY" is what it prints for a WITHOUT ROWID table; an ordinary table would show
        // an automatic index name instead.
        const char* plan;
    } cases[] = {
        {"batting_lines", "g.id = ?1", "SEARCH b USING PRIMARY KEY (game_id=?)"},
        {"batting_lines", "g.id = ?1 AND b.player_id = ?2",
         "SEARCH b USING PRIMARY KEY (game_id=? AND player_id=?)"},
        {"pitching_lines", "g.id = ?1", "SEARCH b USING PRIMARY KEY (game_id=?)"},
        {"pitching_lines", "g.id = ?1 AND b.player_id = ?2",
         "SEARCH b USING PRIMARY KEY (game_id=? AND player_id=?)"},
    };
    for (const auto& c : cases) {
        // SQLite never reorders a CROSS JOIN, so games stays the outer loop and the lines table
        // has to be searched by the id coming from it. With the first case the query ends "games g
        // CROSS JOIN batting_lines b ON b.game_id = g.id WHERE g.id = ?1". If game_id became a
        // TEXT column, comparing it with an integer id would need a conversion, and its key could
        // not be used.
        const auto plan = db.all<PlanRow>(
            fmt::format("EXPLAIN QUERY PLAN SELECT b.program_id FROM games g CROSS JOIN {} b "
                        "ON b.game_id = g.id WHERE {}",
                        c.table, c.lookup));
        // ASSERT stops the test here, since the loop below dereferences the result.
        ASSERT_TRUE(plan) << plan.error().text();
        // The plan has a row for each step, so the descriptions, the fourth column, are joined and
        // the order of steps does not matter to the search.
        std::string details;
        for (const auto& row : *plan)
            details += std::get<3>(row) + "; ";
        // The closing parenthesis in the fragment makes the match exact: a lookup by game and
        // player that used only "(game_id=?)" would fail. The step for games is not checked, but
        // appears in the failure output.
        EXPECT_NE(details.find(c.plan), std::string::npos)
            << c.table << " " << c.lookup << ": " << details;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
