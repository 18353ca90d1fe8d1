// The conference order: the Standings table the player reads and the
// tournament pods seeded from the conference standings place every program
// alike, on a season with ties, a program without games beside one whose RPI
// is exactly 0.0, and a program whose season row names the conference it
// played in while it has since moved up.
#include "season/conference_order.hpp"

#include <gtest/gtest.h>

#include <string>

#include "season/season_games.hpp"
#include "season/season_state.hpp"
#include "season/standings.hpp"
#include "support/postseason_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::kSeasonYear;
using Ids = std::vector<std::int64_t>;

// Conference 1 holds programs 1 to 10, conference 2 programs 11 to 14.
// Program 1 plays nobody. Program 2 plays only program 14, outside the
// conference, and loses: its RPI is 0.0 and it has a rank. Programs 3 to 10
// play a conference round robin whose results leave equal shares. Program 10
// has moved to conference 2 since; its season row keeps it where it played.
Db crafted_season(std::uint8_t promotion) {
    Rules rules;
    rules.field = 8;
    rules.conference_tournaments = ConferenceTournaments::Standard;
    rules.promotion = promotion;
    Db db = test::season_save({10, 4}, rules);
    std::string sql =
        "DELETE FROM games;"
        "UPDATE programs SET conference_id = 2 WHERE id = 10;"
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
        "prestige_before, prestige_after, conference_id) "
        "VALUES (10, 2027, 0, 0, 0, 0, 0, 'none', 50, 50, 1);"
        "INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs) "
        "VALUES (2027, 1, 'regular', 0, 14, 2, 5, 1)";
    int day = 2;
    for (int i = 3; i <= 10; ++i)
        for (int j = i + 1; j <= 10; ++j) {
            // Pairs two apart go to the higher id, the rest to the lower.
            const bool home_won = (j - i) % 2 == 0 ? false : (i * j) % 3 != 0;
            sql += fmt::format(", (2027, {}, 'regular', 1, {}, {}, {}, {})", day++, i, j,
                               home_won ? 4 : 2, home_won ? 3 : 6);
        }
    // Outside the conference, so the overall shares differ from the conference ones.
    for (int i = 3; i <= 10; ++i)
        sql += fmt::format(", (2027, {}, 'regular', 0, {}, {}, {}, {})", day++, i, 11 + i % 3,
                           i % 2 ? 7 : 1, 2);
    test::exec_ok(db, sql + ";");
    return db;
}

TEST(ConferenceOrder, the_standings_table_is_the_order_the_pods_are_seeded_by) {
    for (const std::uint8_t promotion : {0, 1}) {
        SCOPED_TRACE(fmt::format("promotion {}", promotion));
        Db db = crafted_season(promotion);

        const auto table = build_standings(db, kSeasonYear);
        ASSERT_TRUE(table) << table.error().text();
        ASSERT_EQ(table->size(), 2u);
        const ConferenceStandings& shown = table->front();
        ASSERT_EQ(shown.conference_id, 1);
        Ids shown_ids;
        for (const StandingsRow& r : shown.rows)
            shown_ids.push_back(r.program_id);

        // The fixture holds what it claims: a tie broken by the RPI rank,
        // program 1 unranked, program 2 ranked at an RPI of 0.0.
        bool tie = false;
        for (std::size_t i = 1; i < shown.rows.size(); ++i) {
            const StandingsRow& a = shown.rows[i - 1];
            const StandingsRow& b = shown.rows[i];
            tie = tie || (a.conf_w == b.conf_w && a.conf_l == b.conf_l && a.w == b.w &&
                          a.l == b.l && a.rpi_rank && b.rpi_rank);
        }
        EXPECT_TRUE(tie);
        EXPECT_FALSE(shown.rows.back().rpi_rank);
        EXPECT_EQ(shown.rows.back().program_id, 1) << "the unranked program stands last";
        EXPECT_EQ(shown.rows[shown.rows.size() - 2].program_id, 2);
        EXPECT_EQ(shown.rows[shown.rows.size() - 2].rpi, 0.0);
        EXPECT_NE(std::ranges::find(shown_ids, 10), shown_ids.end());

        const auto season = load_season_games(db, kSeasonYear);
        ASSERT_TRUE(season) << season.error().text();
        const auto standings =
            conference_standings(db, kSeasonYear, season->records, compute_rpi(season->games));
        ASSERT_TRUE(standings) << standings.error().text();
        ASSERT_EQ(standings->front().conference_id, 1);
        EXPECT_EQ(standings->front().programs, shown_ids);

        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(create_postseason(tx->writes(), kSeasonYear));
        ASSERT_TRUE(tx->commit());
        const auto first = db.maybe<std::int64_t>("SELECT id FROM brackets WHERE number = 11");
        const auto second = db.maybe<std::int64_t>("SELECT id FROM brackets WHERE number = 12");
        ASSERT_TRUE(first && *first && second && *second);
        const auto at = [&](std::size_t place) { return shown_ids.at(place - 1); };
        EXPECT_EQ(*bracket_team_ids(db, **first), (Ids{at(1), at(4), at(5), at(8)}));
        EXPECT_EQ(*bracket_team_ids(db, **second), (Ids{at(2), at(3), at(6), at(7)}));
    }
}

TEST(ConferenceOrder, each_key_decides_only_when_the_ones_before_it_tie) {
    struct Case {
        const char* what;
        TablePlace a;
        TablePlace b;
        bool overall_counts;
        bool a_above;
    };
    const Case cases[] = {
        {"conference share first", {9, 2, 1, 2, 5, std::nullopt}, {1, 1, 1, 9, 0, 1}, true, true},
        {"overall share next", {9, 1, 1, 6, 2, 40}, {1, 1, 1, 5, 3, 1}, true, true},
        {"overall share ignored with promotion",
         {9, 1, 1, 6, 2, 40},
         {1, 1, 1, 5, 3, 1},
         false,
         false},
        {"rank next", {9, 1, 1, 3, 3, 4}, {1, 2, 2, 3, 3, 5}, true, true},
        {"a rank above none", {9, 0, 0, 0, 1, 300}, {1, 0, 0, 0, 0, std::nullopt}, true, true},
        {"no games is share 0", {9, 0, 1, 0, 1, 1}, {1, 0, 0, 0, 0, 2}, true, true},
        {"then the smaller id",
         {1, 0, 0, 0, 0, std::nullopt},
         {9, 0, 0, 0, 0, std::nullopt},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stands_above(c.a, c.b, c.overall_counts), c.a_above);
        EXPECT_EQ(stands_above(c.b, c.a, c.overall_counts), !c.a_above);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
