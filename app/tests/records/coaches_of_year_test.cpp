// The coaches of the year stored from evaluations and season rows written
// directly: who is a candidate, the stored places, reruns and a failure that
// keeps the year's old places.
#include "records/coaches_of_year.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/box_lines_fixture.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;
using test::kStatsYear;

// Programs 1, 2 (East) and 3, 4 (West); program 4 played no game.
Db evaluated_year() {
    Db db = test::stats_save(4, "postseason_wrap");
    for (std::int64_t p = 1; p <= 4; ++p) {
        auto r = db.execute(
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) "
            "VALUES (?1, ?2, 'Pat', 'Coach', 'head', 50)",
            10 + p, p);
        EXPECT_TRUE(r) << r.error().text();
        const std::int64_t games = p == 4 ? 0 : 10;
        r = db.execute(
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
            "prestige_before, prestige_after, conference_id) VALUES (?1, ?2, ?3, ?3, 0, 0, 1, "
            "'none', 50, 50, ?4)",
            p, kStatsYear, games / 2, p <= 2 ? 1 : 2);
        EXPECT_TRUE(r) << r.error().text();
    }
    // Margins: coach 13 beat his expectation most; 11 and 12 tie on margin,
    // 12 with the higher score; 14 would lead but his program never played.
    exec_ok(db,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES "
            "(11, 2027, 1, 40, 50, 3, 50, 1, 'kept'), (12, 2027, 2, 50, 60, 3, 50, 1, 'kept'), "
            "(13, 2027, 3, 30, 55, 3, 50, 1, 'kept'), (14, 2027, 4, 10, 90, 3, 50, 1, 'kept'), "
            "(11, 2026, 1, 40, 99, 3, 50, 1, 'kept')");
    return db;
}

std::vector<std::string> places(Db& db) {
    auto rows = db.all<std::string>(
        "SELECT COALESCE(conference_id, '-') || ' ' || rank || ' ' || coach_id || '@' || "
        "program_id FROM coach_awards WHERE year = ?1 ORDER BY COALESCE(conference_id, -1), rank",
        kStatsYear);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<std::string>{};
}

TEST(CoachesOfYear, candidates_played_and_places_are_replaced_on_a_rerun) {
    Db db = evaluated_year();
    ASSERT_TRUE(test::in_transaction(db, close_coach_awards, kStatsYear));
    const std::vector<std::string> expected = {"- 1 13@3", "- 2 12@2", "- 3 11@1",
                                               "1 1 12@2", "1 2 11@1", "2 1 13@3"};
    EXPECT_EQ(places(db), expected);
    ASSERT_TRUE(test::in_transaction(db, close_coach_awards, kStatsYear));
    EXPECT_EQ(places(db), expected);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM coach_awards"), 6);
}

TEST(CoachesOfYear, a_failed_rerun_keeps_the_years_places) {
    Db db = evaluated_year();
    ASSERT_TRUE(test::in_transaction(db, close_coach_awards, kStatsYear));
    const std::vector<std::string> before = places(db);
    const auto nth = test::sweep_faults(
        db, [](Db& d) { return test::in_transaction(d, close_coach_awards, kStatsYear); },
        "coach awards rerun");
    // The candidates, the delete and every insert were in reach.
    EXPECT_GT(nth, before.size() + 2);
    ASSERT_TRUE(test::in_transaction(db, close_coach_awards, kStatsYear));
    EXPECT_EQ(places(db), before);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
