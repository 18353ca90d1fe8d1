/*
 * Checks how facility rows become kinds, levels and ages, and what happens to rows outside the
 * allowed sets. The same rows are read in several ways: grouped by program, as five fixed slots
 * for one program, as bare levels, and by a check over the table. The readers must agree on what
 * counts as damage, while the list of running projects passes over kinds it doesn't know.
 */
#include "world/facility_store.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using K = FacilityKind;

TEST(FacilityStore, every_program_by_stored_word) {
    Db db = test::team_save();
    test::exec_ok(db,
                  "INSERT INTO facilities (program_id, kind, level, opened_year) VALUES "
                  "(1, 'stadium', 2, 2020), (1, 'clubhouse', 3, 2030), (1, 'field', 5, 2001), "
                  "(2, 'indoor', 1, 2010)");
    // Age is the year passed in minus the opening year: 2027 less 2001 is 26, and a clubhouse
    // opening in 2030 gets -3, not 0.
    const auto by_program = load_facilities_by_program(db, 2027);
    ASSERT_TRUE(by_program) << by_program.error().text();
    ASSERT_EQ(by_program->size(), 2u);  // program 3 has no rows and no entry
    // Sorted by the stored word, so clubhouse comes before field and stadium, unlike the kind
    // order of load_facilities.
    const std::vector<FacilityState> one = {
        {K::Clubhouse, 3, -3}, {K::Field, 5, 26}, {K::Stadium, 2, 7}};
    EXPECT_EQ(by_program->at(1), one);
    EXPECT_EQ(by_program->at(2), (std::vector<FacilityState>{{K::Indoor, 1, 17}}));
    // Index 1 is the field, which relies on the word order above. At 26 years its level 5 counts
    // as 3.
    EXPECT_EQ(effective_level(by_program->at(1)[1].level, by_program->at(1)[1].age), 3);
}

TEST(FacilityStore, five_facilities_of_a_program_in_kind_order) {
    Db db = test::team_save();
    test::exec_ok(db,
                  "INSERT INTO facilities (program_id, kind, level, opened_year) VALUES "
                  "(1, 'field', 3, 2010), (1, 'stadium', 4, 2020)");
    // The result has a slot for each of the five kinds whatever rows exist; a kind without a row
    // reads as level 0 and age 0. The field is inserted first and still comes last.
    const auto five = load_facilities(db, 1, 2027);
    ASSERT_TRUE(five) << five.error().text();
    const std::array<FacilityState, 5> expected = {{{K::Stadium, 4, 7},
                                                    {K::Clubhouse, 0, 0},
                                                    {K::Indoor, 0, 0},
                                                    {K::DevCenter, 0, 0},
                                                    {K::Field, 3, 17}}};
    EXPECT_EQ(*five, expected);

    // Same slots in the same order, without ages, so no year is passed.
    const auto levels = load_facility_levels(db, 1);
    ASSERT_TRUE(levels) << levels.error().text();
    EXPECT_EQ((*levels)[0], (std::pair{K::Stadium, std::uint8_t{4}}));
    EXPECT_EQ((*levels)[1], (std::pair{K::Clubhouse, std::uint8_t{0}}));
    EXPECT_EQ((*levels)[4], (std::pair{K::Field, std::uint8_t{3}}));
}

// The schema keeps both out of every save the game writes; a row that holds
// one all the same is damage in every reader, never cut to eight bits or
// skipped (a skipped stadium would read as none and be built again).
TEST(FacilityStore, a_level_or_kind_outside_its_set_is_damage) {
    // Cut to eight bits, 261 would turn into 5, a valid level, and -1 into 255. 6 is the first
    // value past the top. "Indoor" differs from the stored word by its capital alone, so the match
    // is exact.
    const std::pair<const char*, const char*> rows[] = {
        {"(1, 'field', 261, 2001)", "facilities.level holds 261, out of range"},
        {"(1, 'field', 6, 2001)", "facilities.level holds 6, out of range"},
        {"(1, 'field', -1, 2001)", "facilities.level holds -1, out of range"},
        {"(1, 'arena', 4, 2000)", R"(facilities.kind holds an unknown text "arena")"},
        {"(1, 'Indoor', 1, 2010)", R"(facilities.kind holds an unknown text "Indoor")"},
    };
    for (const auto& [row, holds] : rows) {
        Db db = test::team_save();
        // Without this SQLite would refuse the bad row at the insert and no reader would meet it.
        test::exec_ok(db, "PRAGMA ignore_check_constraints = ON");
        // A good stadium row goes in beside the bad one, so a reader that returned what it could
        // would be caught.
        test::exec_ok(db, std::string("INSERT INTO facilities (program_id, kind, level, "
                                      "opened_year) VALUES (1, 'stadium', 2, 2020), ") +
                              row);
        const std::string message = std::string("save file is damaged: ") + holds;
        EXPECT_EQ(test::error_text(load_facilities_by_program(db, 2027)), message) << row;
        EXPECT_EQ(test::error_text(load_facilities(db, 1, 2027)), message) << row;
        EXPECT_EQ(test::error_text(load_facility_levels(db, 1)), message) << row;
        EXPECT_EQ(test::error_text(check_facility_rows(db)), message) << row;
        // Another program's rows read as they are.
        EXPECT_TRUE(load_facilities(db, 2, 2027)) << row;
    }
    Db clean = test::team_save();
    EXPECT_TRUE(check_facility_rows(clean));
}

// A new save refuses both.
TEST(FacilityStore, the_schema_refuses_a_level_or_kind_outside_its_set) {
    Db db = test::team_save();
    for (const char* row :
         {"(1, 'field', 6, 2001)", "(1, 'field', -1, 2001)", "(1, 'arena', 4, 2000)"})
        EXPECT_FALSE(db.exec(std::string("INSERT INTO facilities (program_id, kind, level, "
                                         "opened_year) VALUES ") +
                             row))
            << row;
    // Both ends of the range, 0 and 5, are accepted.
    EXPECT_TRUE(
        db.exec("INSERT INTO facilities (program_id, kind, level, opened_year) VALUES "
                "(1, 'field', 0, 2001), (1, 'stadium', 5, 2001)"));
}

TEST(FacilityStore, projects_in_progress_skip_done_and_unknown_kinds) {
    Db db = test::team_save();
    // The field is done and the gym is unknown, so both drop out, the gym without an error. A
    // renovation counts like a new build, and program 2's field stays out.
    test::exec_ok(
        db,
        "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
        "ready_year, done, renovation) VALUES "
        "(1, 'field', 2, 600000, 2026, 2027, 1, 0), (1, 'indoor', 3, 1, 2027, 2028, 0, 0), "
        "(1, 'gym', 1, 1, 2027, 2028, 0, 0), (1, 'stadium', 2, 1, 2027, 2028, 0, 1), "
        "(2, 'field', 1, 1, 2027, 2028, 0, 0)");
    const auto kinds = projects_in_progress(db, 1);
    ASSERT_TRUE(kinds) << kinds.error().text();
    // Indoor comes before stadium here, so callers can't expect the kind order.
    EXPECT_EQ(*kinds, (std::vector<FacilityKind>{K::Indoor, K::Stadium}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
