// A program's history: newest first, a class rank where the year ranked classes, a coach
// only where one was graded, and nothing before the first close.
#include "history/program_history.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "history_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_closed_season;
using test::exec_ok;

std::vector<SeasonRow> history_rows(Db& db, std::int64_t program) {
    auto rows = program_season_rows(db, program);
    EXPECT_TRUE(rows) << test::error_text(rows);
    return rows ? *rows : std::vector<SeasonRow>{};
}

TEST(ProgramHistory,
     newest_first_without_a_class_rank_in_a_year_of_no_commitments_and_coaches_where_graded) {
    Db db = test::history_save();
    // Stored out of order, so the order must be the reader's.
    add_closed_season(db, {2, 2026, 30, 20, 2, 8, "super", 50, 1});
    add_closed_season(db, {2, 2028, 25, 25, 2, 50, "none", 52, 1});
    add_closed_season(db, {2, 2027, 35, 15, 1, 4, "cws", 51, 1});
    add_closed_season(db, {1, 2027, 20, 30, 3, 60, "none", 50, 1});
    exec_ok(db,
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) "
            "VALUES (7, 2, 'Dee', 'Moss', 'head', 50); "
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (7, 2027, 2, 0, 0, 0, 50, 1, 'kept')");

    const std::vector<SeasonRow> rows = history_rows(db, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::int64_t>({rows[0].year, rows[1].year, rows[2].year}),
              std::vector<std::int64_t>({2028, 2027, 2026}));
    for (const SeasonRow& r : rows) {
        SCOPED_TRACE(r.year);
        // No commitments anywhere: no year has ranked classes, so no row has a rank.
        EXPECT_EQ(r.class_rank, std::nullopt);
        EXPECT_EQ(r.coach.has_value(), r.year == 2027);
        EXPECT_EQ(r.coach_id.has_value(), r.year == 2027);
    }
    EXPECT_EQ(rows[1].coach, "Dee Moss");

    const auto json = json::write(season_rows_json(rows));
    EXPECT_NE(json.find(R"("year":2028,"w":25,"l":25,"conf_w":12,"conf_l":12,"conf_rank":2,)"
                        R"("rpi_rank":50,"class_rank":null,"finish":"none")"),
              std::string::npos)
        << json;
}

TEST(ProgramHistory, nothing_closed_or_no_program_answers_no_rows) {
    Db db = test::history_save();
    EXPECT_TRUE(history_rows(db, 1).empty());
    add_closed_season(db, {1, 2027, 20, 30, 3, 60, "none", 50, 1});
    EXPECT_TRUE(history_rows(db, 99).empty());
    EXPECT_EQ(json::write(season_rows_json(history_rows(db, 99))), "[]");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
