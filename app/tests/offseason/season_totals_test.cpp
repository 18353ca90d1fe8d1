// Season totals frozen out of box lines written row by row: one player who
// batted and pitched, one who only pitched in relief, one who played for two
// programs, lines without a decision or a position, and another year's lines
// that must not count.
#include "offseason/season_totals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/box_lines_fixture.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::kStatsYear;

// Closes a season's box lines into totals and checks the rows that come out. Most tests start from
// played_lines, which writes games, batting lines and pitching lines into a new save; they then
// run close_season_totals inside test::in_transaction and read player_seasons, player_fielding or
// season_total_leaders back through SQL. The expected strings are sums worked out by hand from
// those lines, so a number changed here must be changed in several tests below. Lines must be in
// place before the close, because a year can be closed just once.
Db played_lines() {
    Db db = test::stats_save(4, "postseason");
    add_player(db, 10, 1, "SP");
    add_player(db, 11, 1, "RP");
    add_player(db, 12, 2, "CF");
    const std::int64_t g1 = add_game(db, 1, 2, 5, 3);
    const std::int64_t g2 = add_game(db, 3, 1, 2, 4, 2);
    const std::int64_t g3 = add_game(db, 2, 4, 1, 0, 3, kStatsYear, "conference");
    // The same two programs meet a year earlier. The batting line hung on this game has 9 plate
    // appearances for player 12 at program 2, so a close that forgot to filter by year would show
    // 14 there instead of 5.
    const std::int64_t old = add_game(db, 1, 2, 9, 9, 1, kStatsYear - 1);

    // Player 10 bats and starts for program 1; his second line has no
    // position (he pinch-hit) and his second start no decision.
    add_bat(db, {.game = g1,
                 .player = 10,
                 .program = 1,
                 .position = "SP",
                 .pa = 3,
                 .ab = 3,
                 .h = 1,
                 .hr = 1,
                 .rbi = 2,
                 .fo = 18,
                 .po = 1,
                 .a = 2,
                 .oaa = 250,
                 .fld = 400,
                 .rng = 300,
                 .arm = 100});
    // The empty position splits the two kinds of totals: this line counts in player_seasons, where
    // player 10 reaches 2 games and 3 + 1 = 4 plate appearances, but it makes no row in
    // player_fielding.
    add_bat(db, {.game = g2,
                 .player = 10,
                 .program = 1,
                 .position = "",
                 .pa = 1,
                 .ab = 0,
                 .bb = 1,
                 .sb = 1});
    // Together with the start in g2 this gives 21 + 15 = 36 outs, 4 + 6 = 10 hits and 1250 - 500 =
    // 750 for def, so a negative value has to be added with its sign.
    add_pitch(db, {.game = g1,
                   .player = 10,
                   .program = 1,
                   .seq = 0,
                   .outs = 21,
                   .h = 4,
                   .r = 2,
                   .er = 1,
                   .bb = 1,
                   .so = 7,
                   .hbp = 1,
                   .hr = 1,
                   .decision = "W",
                   .def = 1250});
    add_pitch(db, {.game = g2,
                   .player = 10,
                   .program = 1,
                   .seq = 0,
                   .outs = 15,
                   .h = 6,
                   .r = 3,
                   .er = 3,
                   .def = -500});
    // Player 11 only relieves: a save and a loss.
    add_pitch(
        db,
        {.game = g1, .player = 11, .program = 1, .seq = 1, .outs = 6, .so = 3, .decision = "S"});
    // Lines with seq 0 count as starts, and player 11 has 1 and 2, so he ends with two games, no
    // starts and 6 + 3 = 9 outs.
    add_pitch(db, {.game = g2,
                   .player = 11,
                   .program = 1,
                   .seq = 2,
                   .outs = 3,
                   .r = 1,
                   .er = 1,
                   .decision = "L"});
    // Player 12 played for program 1, then for program 2 in a conference
    // tournament game.
    add_bat(db, {.game = g1,
                 .player = 12,
                 .program = 1,
                 .position = "CF",
                 .pa = 4,
                 .ab = 4,
                 .h = 2,
                 .doubles = 1,
                 .fo = 27,
                 .po = 3});
    add_bat(db, {.game = g3,
                 .player = 12,
                 .program = 2,
                 .position = "LF",
                 .pa = 5,
                 .ab = 4,
                 .r = 1,
                 .h = 3,
                 .triples = 1,
                 .bb = 1,
                 .fo = 27,
                 .po = 2,
                 .e = 1,
                 .frm = 0});
    // Last year's line counts nowhere.
    add_bat(db, {.game = old, .player = 12, .program = 2, .position = "CF", .pa = 9, .ab = 9});
    return db;
}

TEST(SeasonTotals, player_seasons_sum_each_player_at_each_program) {
    Db db = played_lines();
    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kStatsYear));

    // Joining the columns turns each row into one string: 15 batting numbers, a bar, then 14
    // pitching numbers. In SQL a NULL joined to text makes the whole text NULL, so a total left
    // NULL instead of 0 cannot match either.
    const auto rows = db.all<std::tuple<std::int64_t, std::int64_t, std::string>>(
        "SELECT player_id, program_id, g || ' ' || pa || ' ' || ab || ' ' || r || ' ' || h || ' ' "
        "|| doubles || ' ' || triples || ' ' || hr || ' ' || rbi || ' ' || bb || ' ' || so || ' ' "
        "|| hbp || ' ' || sb || ' ' || cs || ' ' || sf || ' | ' || p_g || ' ' || p_gs || ' ' || "
        "p_w || ' ' || p_l || ' ' || p_sv || ' ' || p_outs || ' ' || p_h || ' ' || p_r || ' ' || "
        "p_er || ' ' || p_bb || ' ' || p_so || ' ' || p_hr || ' ' || p_hbp || ' ' || p_def "
        "FROM player_seasons WHERE year = ?1 ORDER BY player_id, program_id",
        kStatsYear);
    // The query gives a result that may hold an error; stopping here keeps the comparison below
    // from dereferencing a failed one.
    ASSERT_TRUE(rows) << rows.error().text();
    // Read each string in the order of the SELECT. For player 10, "2 4 3 0 1" is games, plate
    // appearances, at-bats, runs and hits, and after the bar "2 2 1 0 0 36" is games, starts,
    // wins, losses, saves and outs.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> expected = {
        // Batted and pitched: one row with both; a start without a decision
        // counts in no decision column.
        {10, 1, "2 4 3 0 1 0 0 1 2 1 0 0 1 0 0 | 2 2 1 0 0 36 10 5 4 1 7 1 1 750"},
        // Only relieved: no batting, no starts.
        {11, 1, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 | 2 0 0 1 1 9 0 1 1 0 3 0 0 0"},
        // Two programs: a row each.
        {12, 1, "1 4 4 0 2 1 0 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {12, 2, "1 5 4 1 3 0 1 0 0 1 0 0 0 0 0 | 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
    };
    EXPECT_EQ(*rows, expected);
}

TEST(SeasonTotals, fielding_rows_by_position_leave_out_lines_without_one) {
    Db db = played_lines();
    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kStatsYear));
    const auto rows = db.all<std::string>(
        "SELECT player_id || ' ' || program_id || ' ' || position || ': ' || g || ' ' || pa || ' "
        "' || outs || ' ' || po || ' ' || a || ' ' || e || ' ' || oaa || ' ' || fld || ' ' || "
        "rng || ' ' || arm || ' ' || frm FROM player_fielding WHERE year = ?1 "
        "ORDER BY player_id, program_id, position",
        kStatsYear);
    ASSERT_TRUE(rows) << rows.error().text();
    // Player 10 shows 3 plate appearances here and not 4, since his line without a position is
    // left out. The outs are the fo of the batting line, 18, and not the 36 he recorded as a
    // pitcher. Player 11 has no batting line and so no row.
    EXPECT_EQ(*rows, (std::vector<std::string>{"10 1 SP: 1 3 18 1 2 0 250 400 300 100 0",
                                               "12 1 CF: 1 4 27 3 0 0 0 0 0 0 0",
                                               "12 2 LF: 1 5 27 2 0 1 0 0 0 0 0"}));
}

TEST(SeasonTotals, each_total_keeps_its_leader_ties_to_the_lower_player) {
    Db db = played_lines();
    // A double for player 11 ties player 12's one.
    const std::int64_t g = add_game(db, 1, 4, 3, 1, 5);
    // One hit is too few to disturb the leader in hits, so the added line changes the doubles
    // alone: one each for players 11 and 12, and the row goes to 11.
    add_bat(db, {.game = g,
                 .player = 11,
                 .program = 1,
                 .position = "RP",
                 .pa = 1,
                 .ab = 1,
                 .h = 1,
                 .doubles = 1});
    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kStatsYear));
    // Leaders are picked among player and program pairs. Player 12 has 2 hits for program 1 and 3
    // for program 2, and the row reads "h 12 2 3", not a combined 5.
    const auto rows = db.all<std::string>(
        "SELECT stat || ' ' || player_id || ' ' || program_id || ' ' || value FROM "
        "season_total_leaders WHERE year = ?1 ORDER BY stat",
        kStatsYear);
    ASSERT_TRUE(rows) << rows.error().text();
    // No triples, runs or walks: only the totals the history tells of.
    EXPECT_EQ(*rows,
              (std::vector<std::string>{"doubles 11 1 1", "h 12 2 3", "hr 10 1 1", "p_so 10 1 7",
                                        "p_sv 11 1 1", "p_w 10 1 1", "rbi 10 1 2", "sb 10 1 1"}));
}

TEST(SeasonTotals, a_second_close_fails_and_other_years_are_untouched) {
    Db db = played_lines();
    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kStatsYear));
    // The year is spelled out in the SQL, so this count holds only while kStatsYear is 2027.
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM player_seasons WHERE year != 2027"), 0);
    // The first close has already committed its rows, so the second one runs into them. The prefix
    // checked below shows that the refusal comes from the database and is not reported as a
    // damaged save.
    const auto again = test::in_transaction(db, close_season_totals, kStatsYear);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().text().starts_with("database error: ")) << again.error().text();
}

// The box tables declare no types, so a damaged value must stop the close,
// not go into the seasons as a zero before the lines are pruned.
TEST(SeasonTotals, a_line_with_a_value_that_is_not_a_whole_number_stops_the_close) {
    struct Damage {
        const char* sql;
        const char* named;  // the column the refusal names
    };
    // SQLite's SUM would let these values through: it skips a NULL, takes 'x' as 0 and reads '9'
    // as 9. In a column without a type '9' also stays text when stored. The cases cover both line
    // tables, a fraction, and a NULL in a column that the totals are grouped by.
    for (const Damage& damage : {
             Damage{"UPDATE batting_lines SET pa = NULL WHERE player_id = 12",
                    "batting_lines.pa holds"},
             Damage{"UPDATE batting_lines SET h = 'x' WHERE player_id = 10",
                    "batting_lines.h holds"},
             Damage{"UPDATE batting_lines SET oaa = 2.5 WHERE player_id = 10",
                    "batting_lines.oaa holds"},
             Damage{"UPDATE pitching_lines SET program_id = NULL WHERE player_id = 11",
                    "pitching_lines.program_id holds"},
             Damage{"UPDATE pitching_lines SET outs = '9' WHERE player_id = 11",
                    "pitching_lines.outs holds"},
         }) {
        // A new save for each case keeps one damaged column from hiding the next, as the refusal
        // names just the column it met.
        Db db = played_lines();
        ASSERT_TRUE(db.exec(damage.sql)) << damage.sql;
        const auto closed = test::in_transaction(db, close_season_totals, kStatsYear);
        ASSERT_FALSE(closed) << damage.sql;
        EXPECT_NE(closed.error().text().find(damage.named), std::string::npos)
            << damage.sql << ": " << closed.error().text();
        // Nothing may remain in either table, even when the damage sits in the pitching lines and
        // the batting lines are fine.
        EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM player_seasons"), 0) << damage.sql;
        EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM player_fielding"), 0) << damage.sql;
    }
}

TEST(SeasonTotals, a_year_without_lines_writes_nothing) {
    Db db = test::stats_save(2, "postseason");
    // Having nothing to add up is a success, not an error, and the leaders get no rows with a
    // value of zero.
    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kStatsYear));
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM player_seasons"), 0);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM player_fielding"), 0);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM season_total_leaders"), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
