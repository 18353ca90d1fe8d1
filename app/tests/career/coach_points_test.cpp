// Placing coach points: the refusals in their order, each leaving the coach's
// row as it was, and placements that answer what a fresh read gives.
#include "career/coach_points.hpp"

#include <gtest/gtest.h>

#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x9a1e;
constexpr std::int64_t kUser = 5;

using test::error_text;

template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// One league is shared as a template and each test spends points in its own copy, so every test
// starts from the ratings below.
class CoachPoints : public ::testing::Test {
  protected:
    // The user's coach: recruiting 40, scouting 60, development 98, 3 points.
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "recruiting"));
        test::set_user_program(*league_, kUser);
        // Development sits one below the cap with three points in hand. Placing 2 there is
        // affordable but would reach 100, while placing 5 is both too many and past the cap, which
        // shows which check comes first.
        run(*league_,
            "UPDATE coaches SET recruiting = 40, scouting = 60, development = 98, points = 3 "
            "WHERE program_id = 5 AND role = 'head'");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // Reads the ratings back through the loader, apart from what the placement answered. A failed
    // read records a failure and gives default ratings.
    CoachRatings fresh() {
        auto id =
            db_.one<std::int64_t>("SELECT id FROM coaches WHERE program_id = 5 AND role = 'head'");
        if (!id) {
            ADD_FAILURE() << id.error().text();
            return {};
        }
        auto r = load_coach_ratings(db_, *id);
        EXPECT_TRUE(r) << error_text(r);
        return r.value_or(CoachRatings{});
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* CoachPoints::league_ = nullptr;

TEST_F(CoachPoints, refusals_come_in_order_and_change_nothing) {
    struct Case {
        const char* name;
        const char* setup;
        std::int32_t r, s, d;
        const char* text;
    };
    // The amounts are checked one by one as well as in total: -1 and 2 add up to an affordable 1
    // and are still refused. Three times 2,000,000,000 is 6,000,000,000, past the 32-bit limit of
    // 2,147,483,647, so the sum has to be taken in a wider type.
    const Case cases[] = {
        {"no program", "UPDATE game SET user_program_id = NULL", 1, 0, 0, "choose a program first"},
        {"a program without a head coach",
         "UPDATE coaches SET role = 'assistant' WHERE program_id = 5", 1, 0, 0,
         "choose a program first"},
        {"a negative amount", "", -1, 2, 0, "not that many points"},
        {"more than he holds, before the cap", "", 0, 0, 5, "not that many points"},
        {"amounts whose sum passes 32 bits", "", 2'000'000'000, 2'000'000'000, 2'000'000'000,
         "not that many points"},
        {"past 99", "", 0, 0, 2, "ratings top out at 99"},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(db_);
        if (*c.setup) run(db, c.setup);
        const auto before = test::dump_tables(db);
        auto r = spend_coach_points(db, c.r, c.s, c.d);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.text) << c.name;
        EXPECT_EQ(r.error().kind, ErrorKind::Static) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

TEST_F(CoachPoints, a_placement_answers_the_ratings_as_stored) {
    // Placing nothing is a valid request and answers the current ratings.
    auto none = spend_coach_points(db_, 0, 0, 0);
    ASSERT_TRUE(none) << error_text(none);
    EXPECT_EQ(*none, (CoachRatings{40, 60, 98, 3}));
    EXPECT_EQ(*none, fresh());

    // Recruiting goes 40 to 41, development 98 to exactly 99, which is still allowed, and 3 - 2
    // leaves one point.
    auto placed = spend_coach_points(db_, 1, 0, 1);
    ASSERT_TRUE(placed) << error_text(placed);
    EXPECT_EQ(*placed, (CoachRatings{41, 60, 99, 1}));
    EXPECT_EQ(*placed, fresh());
    // The assistants are untouched.
    EXPECT_EQ(test::count_of(db_,
                             "SELECT COUNT(*) FROM coaches WHERE role = 'assistant' AND "
                             "points != 0"),
              0);
}

TEST(CoachEffectsCommand, answers_its_keys_in_order) {
    // Comparing the written text pins the order of the keys as well as the values. At 50 each
    // entry of next holds a number; at 99 no further step is left and all three are null.
    EXPECT_EQ(json::write(coach_effects_json(coach_effects(50, 50, 50))),
              R"({"pitches":4,"budget":30,"scouts":2,"picks":3,"next":[75,68,75]})");
    EXPECT_EQ(json::write(coach_effects_json(coach_effects(99, 99, 99))),
              R"({"pitches":5,"budget":39,"scouts":3,"picks":4,"next":[null,null,null]})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
