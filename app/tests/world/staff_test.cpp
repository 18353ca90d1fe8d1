// Staff rows: each coach with what his ratings bring in a week (recruiting
// pitches, scoutings, preseason training picks), head coach first.
#include "world/staff.hpp"

#include <gtest/gtest.h>

#include "support/save_test_support.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(StaffRows, what_each_coach_brings_by_his_ratings) {
    struct Row {
        const char* name;
        const char* role;
        std::int32_t recruiting, scouting, development;
        std::int32_t pitches, scouts, picks;
    };
    // Pitches: 2 + recruiting / 25; scoutings: 1 + scouting / 34, both with
    // the rating held to 0..100; picks: 1 + development / 25, with no cap.
    const Row rows[] = {
        {"just below each step", "assistant", 24, 33, 24, 2, 1, 1},
        {"on each step", "assistant", 25, 34, 25, 3, 2, 2},
        {"second scouting step", "assistant", 49, 67, 49, 3, 2, 2},
        {"third scouting step", "assistant", 50, 68, 50, 4, 3, 3},
        {"top of the scale", "assistant", 100, 100, 100, 6, 3, 5},
        {"past the top", "assistant", 150, 140, 130, 6, 3, 6},
        {"below zero", "assistant", -5, -5, -5, 2, 1, 1},
        {"the head coach", "head", 0, 0, 0, 2, 1, 1},
    };
    Db db = test::memory_save();
    for (const Row& r : rows)
        ASSERT_TRUE(db.execute(
            "INSERT INTO coaches (program_id, first_name, last_name, role, "
            "recruiting, scouting, development, salary) "
            "VALUES (NULL, 'Pat', ?1, ?2, ?3, ?4, ?5, 90000)",
            std::string(r.name), std::string(r.role), r.recruiting, r.scouting, r.development));
    auto loaded = load_coaches(db, "program_id IS NULL AND ?1 IS NULL", std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error().text();
    ASSERT_EQ(loaded->size(), std::size(rows));
    // The head coach first, then the assistants by id.
    EXPECT_EQ(loaded->front().name, "Pat the head coach");
    for (std::size_t i = 1; i < loaded->size(); ++i) {
        const Row& r = rows[i - 1];
        const StaffRow& got = (*loaded)[i];
        EXPECT_EQ(got.name, std::string("Pat ") + r.name);
        EXPECT_EQ(got.pitches, r.pitches) << r.name;
        EXPECT_EQ(got.scouts, r.scouts) << r.name;
        EXPECT_EQ(got.picks, r.picks) << r.name;
    }
    EXPECT_EQ(json::write(staff_row_json(loaded->front())),
              R"({"id":8,"name":"Pat the head coach","role":"head","recruiting":0,"scouting":0,)"
              R"("development":0,"salary":90000,"pitches":2,"scouts":1,"picks":1,"dev_change":0})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
