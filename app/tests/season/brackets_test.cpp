// Bracket rows, hosting and the season's finished games.
#include "season/brackets.hpp"

#include <gtest/gtest.h>

#include "season/postseason.hpp"
#include "season/season_games.hpp"
#include "season/season_state.hpp"
#include "support/in_transaction.hpp"
#include "support/postseason_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::kSeasonYear;
using Ids = std::vector<std::int64_t>;

// Programs 1-8 in two conferences; facilities set by each test.
Db hosting_save() {
    Db db = test::season_save({4, 4}, Rules{});
    // Any facilities the season save has are removed, so a program has rows only where a test
    // inserts them.
    test::exec_ok(db, "DELETE FROM facilities");
    return db;
}

// Adds one stadium and one field. The age becomes an opening year, so 20 gives 2007 in the 2027
// season; the stadium's year is fixed, since the tests vary the age of the field alone. A failed
// ASSERT returns from this helper but doesn't stop the calling test.
void facilities(Db& db, std::int64_t program, int stadium, int field, std::int64_t field_age) {
    auto r = db.execute(
        "INSERT INTO facilities (program_id, kind, level, opened_year) VALUES "
        "(?1, 'stadium', ?2, 2000), (?1, 'field', ?3, ?4)",
        program, stadium, field, kSeasonYear - field_age);
    ASSERT_TRUE(r) << r.error().text();
}

TEST(Hosting, the_standard_reads_stadium_field_and_field_age) {
    Db db = hosting_save();
    facilities(db, 1, 2, 2, 20);  // the field has aged to level 1
    // Differs from program 1 in the field level alone, so the pair shows that one more level makes
    // up for the same twenty years.
    facilities(db, 2, 2, 3, 20);
    facilities(db, 3, 3, 2, 0);
    // A new field of level 5 doesn't make up for a stadium of level 1.
    facilities(db, 4, 1, 5, 0);
    test::exec_ok(db,
                  "INSERT INTO facilities (program_id, kind, level, opened_year) "
                  "VALUES (5, 'field', 4, 2027)");  // no stadium row: level 0
    struct Case {
        std::int64_t program;
        bool regional, super;
    };
    // A level 2 stadium is enough for a regional but not for a super regional, which program 3 may
    // host with level 3.
    const Case cases[] = {
        {1, false, false}, {2, true, false},  {3, true, true},
        {4, false, false}, {5, false, false}, {6, false, false},  // no facilities at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*can_host(db, c.program, NationalRound::Regional), c.regional) << c.program;
        EXPECT_EQ(*can_host(db, c.program, NationalRound::Super), c.super) << c.program;
    }
}

TEST(Hosting, seed_two_takes_the_home_seat_only_when_seed_one_cannot) {
    Db db = hosting_save();
    facilities(db, 1, 3, 3, 0);  // hosts anything
    facilities(db, 2, 2, 3, 0);  // hosts a regional only
    facilities(db, 3, 1, 3, 0);  // hosts nothing
    facilities(db, 4, 0, 0, 0);
    struct Case {
        Ids teams;
        NationalRound round;
        Ids seated;
    };
    // Seeds one and two trade places when the first can't host and the second can: 3, 2, 4, 1
    // becomes 2, 3, 4, 1. If neither can, as with 2 and 3 in a super regional, the order stays as
    // it was.
    const Case cases[] = {
        {{1, 3, 4, 2}, NationalRound::Regional, {1, 3, 4, 2}},
        {{3, 2, 4, 1}, NationalRound::Regional, {2, 3, 4, 1}},
        {{3, 4, 1, 2}, NationalRound::Regional, {3, 4, 1, 2}},  // only seeds 1 and 2 count
        {{2, 1}, NationalRound::Super, {1, 2}},
        {{2, 3}, NationalRound::Super, {2, 3}},
        {{2, 3}, NationalRound::Regional, {2, 3}},
    };
    for (const Case& c : cases) {
        const auto seated = seat_host(db, c.teams, c.round);
        ASSERT_TRUE(seated) << seated.error().text();
        EXPECT_EQ(*seated, c.seated) << c.teams[0] << " " << c.teams[1];
    }
}

TEST(Hosting, a_reseated_regional_opens_with_the_new_top_seed_at_home) {
    Db db = hosting_save();
    facilities(db, 1, 1, 3, 0);  // the top seed's stadium is too small
    facilities(db, 2, 2, 3, 0);
    ASSERT_TRUE(
        create_round_brackets(db, kSeasonYear, NationalRound::Regional, {1, 2, 3, 4}, 110, true));
    // Program 2 takes the top seat and program 1 drops to second; the others don't move.
    EXPECT_EQ(*bracket_team_ids(db, 1), (Ids{2, 1, 3, 4}));
    ASSERT_TRUE(test::in_transaction(db, advance_postseason, *load_game_row(db)));
    using Row = std::tuple<std::int32_t, std::int32_t, std::int64_t, std::int64_t>;
    // The games follow the seats and not the original seeds: the first seat hosts the fourth, 2
    // against 4, and the second hosts the third, 1 against 3.
    EXPECT_EQ(*db.all<Row>("SELECT slot, day, home_id, away_id FROM games WHERE bracket_id = 1 "
                           "ORDER BY slot"),
              (std::vector<Row>{{1, 110, 2, 4}, {2, 110, 1, 3}}));

    // Without the standard, and in the College World Series, seeds stay put.
    ASSERT_TRUE(
        create_round_brackets(db, kSeasonYear, NationalRound::Regional, {1, 2, 3, 4}, 110, false));
    EXPECT_EQ(*bracket_team_ids(db, 2), (Ids{1, 2, 3, 4}));
    ASSERT_TRUE(create_round_brackets(db, kSeasonYear, NationalRound::Cws, {1, 2, 3, 4, 5, 6, 7, 8},
                                      120, true));
    // The eight teams are split over two brackets, and the first gets seeds 1, 4, 5 and 8. Program
    // 1 stays on top despite its small stadium, although the standard is switched on.
    EXPECT_EQ(*bracket_team_ids(db, 3), (Ids{1, 4, 5, 8}));
    using BracketRow = std::tuple<std::string, std::int64_t, std::string, std::int32_t>;
    EXPECT_EQ(
        *db.all<BracketRow>("SELECT stage, number, format, first_day FROM brackets "
                            "WHERE id >= 3 ORDER BY id"),
        (std::vector<BracketRow>{{"cws", 1, "double_elim", 120}, {"cws", 2, "double_elim", 120}}));
}

TEST(SeasonGames, every_finished_game_counts_and_ties_go_to_the_road_side) {
    Db db = hosting_save();
    // The rows include one unplayed game and one from 2026, and neither may count. The 3-3 tie is
    // a conference loss for program 1 at home and a conference win for program 2.
    test::exec_ok(db, R"sql(
DELETE FROM games;
INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs) VALUES
  (2027, 1, 'regular', 1, 1, 2, 3, 3),
  (2027, 2, 'regular', 0, 1, 5, 4, 1),
  (2027, 3, 'regular', 1, 2, 1, NULL, NULL),
  (2026, 3, 'regular', 1, 2, 1, 9, 0),
  (2027, 99, 'conference', 0, 2, 1, 2, 1),
  (2027, 120, 'final', 0, 5, 1, 0, 1);
)sql");
    const auto season = load_season_games(db, kSeasonYear);
    ASSERT_TRUE(season) << season.error().text();
    EXPECT_EQ(season->records.size(), 3u);
    // The fields are wins, losses, conference wins and conference losses. Program 1 loses the tie
    // and the day 99 game and wins on days 2 and 120. Day 99 is a conference tournament game with
    // the conference flag at 0, so it leaves the conference record at 0-1.
    EXPECT_EQ(season->records.at(1), (SeasonRecord{2, 2, 0, 1}));
    EXPECT_EQ(season->records.at(2), (SeasonRecord{2, 0, 1, 0}));
    EXPECT_EQ(season->records.at(5), (SeasonRecord{0, 2, 0, 0}));
    // Four finished games give two entries each, one per side, with the home side first.
    ASSERT_EQ(season->games.size(), 8u);
    EXPECT_EQ(season->games[0].home, true);
    EXPECT_EQ(season->games[1].home, false);
    EXPECT_EQ(season->games[0].team, season->games[1].opponent);

    EXPECT_EQ(*last_scheduled_day(db, kSeasonYear), 120);
    // Each year is looked up separately: 2026 has a single game, on day 3.
    EXPECT_EQ(*last_scheduled_day(db, 2026), 3);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
