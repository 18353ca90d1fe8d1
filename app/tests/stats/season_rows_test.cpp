// Season rows: the stored season with the runs of the year's played games
// and the coach graded there, read by program or by year.
#include "stats/season_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_game;
using test::exec_ok;

// Programs 1 and 2 in conference 1 ("EA"), 3 and 4 in 2 ("WE"). Seasons of
// 2026 and 2027; program 4's 2026 row predates the season's conference.
Db seasons_save() {
    Db db = test::stats_save();
    exec_ok(db,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after, conference_id) VALUES "
            "(1, 2027, 30, 20, 15, 9, 2, 14, 'super', 60, 63, 1), "
            "(2, 2027, 10, 40, 5, 19, 4, NULL, 'none', 40, 38, 1), "
            "(1, 2026, 25, 25, 12, 12, 3, 40, 'regional', 58, 60, 2), "
            "(4, 2026, 20, 30, 9, 15, 5, 80, 'bogus', 50, 49, NULL)");
    exec_ok(db,
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) "
            "VALUES (5, 1, 'Ann', 'Lee', 'head', 50)");
    exec_ok(db,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (5, 2027, 1, 0, 0, 0, 50, 1, 'kept')");
    // 2027: program 1 wins 5-3 at home, loses 2-7 away in the postseason; an
    // unplayed game counts nothing. 2026: program 1 wins 4-0 away.
    add_game(db, 1, 2, 5, 3, 1, 2027);
    add_game(db, 3, 1, 7, 2, 40, 2027, "regional");
    add_game(db, 1, 3, std::nullopt, std::nullopt, 41, 2027);
    add_game(db, 2, 1, 0, 4, 1, 2026);
    return db;
}

std::vector<SeasonRow> rows_of(Db& db, SeasonRowsOf of, std::int64_t id) {
    auto rows = load_season_rows(db, of, id);
    EXPECT_TRUE(rows) << test::error_text(rows);
    std::vector<SeasonRow> out = rows ? *rows : std::vector<SeasonRow>{};
    std::ranges::sort(out, [](const SeasonRow& a, const SeasonRow& b) {
        return std::tie(a.year, a.program_id) < std::tie(b.year, b.program_id);
    });
    return out;
}

TEST(SeasonRows, a_years_rows_with_runs_of_every_played_game_and_the_graded_coach) {
    Db db = seasons_save();
    const std::vector<SeasonRow> rows = rows_of(db, SeasonRowsOf::Year, 2027);
    ASSERT_EQ(rows.size(), 2u);
    const SeasonRow expected{1,  "School 01",  "EA",          2027, 30, 20, 15, 9, 2,
                             14, std::nullopt, Finish::Super, 60,   63, 7,  10, 5, "Ann Lee"};
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[1].runs_for, 3);
    EXPECT_EQ(rows[1].runs_against, 5);
    EXPECT_EQ(rows[1].rpi_rank, std::nullopt);
    EXPECT_EQ(rows[1].coach_id, std::nullopt);
    EXPECT_EQ(rows[1].coach, std::nullopt);
}

TEST(SeasonRows, a_programs_rows_each_with_its_own_years_runs_and_conference) {
    Db db = seasons_save();
    const std::vector<SeasonRow> rows = rows_of(db, SeasonRowsOf::Program, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::tuple(rows[0].year, rows[0].conference, rows[0].runs_for, rows[0].runs_against),
              std::tuple(2026, std::string("WE"), 4, 0));
    EXPECT_EQ(std::tuple(rows[1].year, rows[1].conference, rows[1].runs_for, rows[1].runs_against),
              std::tuple(2027, std::string("EA"), 7, 10));

    // No conference stored with the season: the program's present one. No
    // game played: no runs. A finish that is no finish: none.
    const std::vector<SeasonRow> old = rows_of(db, SeasonRowsOf::Program, 4);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].conference, "WE");
    EXPECT_EQ(old[0].runs_for + old[0].runs_against, 0);
    EXPECT_EQ(old[0].finish, Finish::None);
    EXPECT_TRUE(rows_of(db, SeasonRowsOf::Year, 2028).empty());
}

TEST(SeasonRows, one_programs_year_reads_as_its_row_in_the_programs_list) {
    Db db = seasons_save();
    const std::vector<SeasonRow> all = rows_of(db, SeasonRowsOf::Program, 1);
    ASSERT_EQ(all.size(), 2u);
    // Each year's own runs only; no row for a year not closed or a program
    // without one.
    const std::tuple<std::int64_t, std::int64_t, std::optional<SeasonRow>> cases[] = {
        {1, 2026, all[0]}, {1, 2027, all[1]}, {1, 2028, std::nullopt}, {3, 2027, std::nullopt}};
    for (const auto& [program, year, expected] : cases) {
        SCOPED_TRACE(year);
        auto row = load_program_season_row(db, program, year);
        ASSERT_TRUE(row) << test::error_text(row);
        EXPECT_EQ(*row, expected);
    }
}

TEST(SeasonRows, json_keys_in_order_and_an_empty_list) {
    Db db = seasons_save();
    EXPECT_EQ(json::write(season_rows_json({})), "[]");
    EXPECT_EQ(json::write(season_rows_json(rows_of(db, SeasonRowsOf::Program, 4))),
              R"([{"program_id":4,"school":"School 04","conference":"WE","year":2026,"w":20,)"
              R"("l":30,"conf_w":9,"conf_l":15,"conf_rank":5,"rpi_rank":80,"class_rank":null,)"
              R"("finish":"none","prestige_before":50,"prestige_after":49,"runs_for":0,)"
              R"("runs_against":0,"coach_id":null,"coach":null}])");
}

TEST(SeasonRows, a_negative_count_fails_the_read) {
    Db db = seasons_save();
    exec_ok(db, "UPDATE seasons SET w = -1 WHERE program_id = 2");
    auto rows = load_season_rows(db, SeasonRowsOf::Year, 2027);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().text(), "save file is damaged: seasons.w holds -1, out of range");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
