/*
 * Pins the numbers that scale player development: a rating for money spent, a factor for a
 * building's level and age, and the pair of factors a program ends up with. The first two are
 * checked as plain functions on tables of cases. The last reads budgets and facilities from a
 * save, blends the money rating with a staff rating into one base, and multiplies that by one
 * building's factor for hitters and another's for pitchers.
 */
#include "training/development_factors.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(DevelopmentFactors, money_rating_climbs_from_20_toward_80) {
    struct Case {
        std::int64_t money;
        std::int32_t rating;
    };
    for (const Case& c : std::vector<Case>{{-5, 20},
                                           {0, 20},
                                           {1, 20},
                                           {100'000, 43},
                                           {300'000, 58},
                                           {1'000'000, 74},
                                           {1'000'000'000'000, 80}})
        EXPECT_EQ(development_money_rating(c.money), c.rating) << c.money;
}

// The expected values follow 1 + 0.08 * (level - 2), with the level held to 0 through 5 after
// ageing. Level 3 at 25 years plays as 1 and gives 0.92; level 1 at 30 years stops at 0 and gives
// 0.84; level 7 counts as 5.
TEST(DevelopmentFactors, facilities_lose_a_level_at_15_years_and_another_at_25) {
    struct Case {
        std::int64_t level;
        std::int64_t age;
        double factor;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0.84},
                                           {2, 5, 1.0},
                                           {3, 14, 1.08},
                                           {3, 15, 1.0},
                                           {3, 24, 1.0},
                                           {3, 25, 0.92},
                                           {1, 30, 0.84},
                                           {5, 0, 1.24},
                                           {7, 0, 1.24}})
        EXPECT_NEAR(facility_factor(c.level, c.age), c.factor, 1e-12) << c.level << " at " << c.age;
}

TEST(DevelopmentFactors, read_the_latest_budget_and_the_two_training_buildings) {
    Db db = test::team_save();  // the year is 2027
    const auto budget = [&](std::int64_t year, std::int64_t development) {
        auto ok = db.execute(
            "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
            "donors, camps, university, salaries, scholarships, upkeep, travel, development) "
            "VALUES (1, ?1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?2)",
            year, development);
        ASSERT_TRUE(ok) << ok.error().text();
    };
    budget(2027, 300'000);
    // The older year goes in last and is far larger, so picking the newest row or the biggest sum
    // instead of the latest year would change the result.
    budget(2026, 5'000'000);
    test::exec_ok(db,
                  "INSERT INTO facilities (program_id, kind, level, opened_year) VALUES "
                  "(1, 'indoor', 4, 2010), (1, 'dev_center', 5, 2027), (1, 'stadium', 1, 1990)");

    // Money rating 58 and staff 70 give a base of 1 + 0.2 * 16.4 / 30; the
    // indoor facility at 17 years plays as level 3, the new center as 5.
    auto f = development_factors(db, 1, 70);
    ASSERT_TRUE(f) << f.error().text();
    // The 16.4 is 0.3 * 58 + 0.7 * 70 - 50. The base of 1.109333 times 1.08 gives the hitters'
    // factor, and times 1.24 the pitchers'.
    EXPECT_NEAR(f->hitters, 1.19808, 1e-12);
    EXPECT_NEAR(f->pitchers, 1.3755733333333333, 1e-12);

    // Nothing behind a program: the lowest factors there are.
    auto bare = development_factors(db, 3, 20);
    ASSERT_TRUE(bare) << bare.error().text();
    // Both ratings are 20 here, 30 below the middle, so the base is 1 - 0.2; a building that is
    // absent counts as level 0.
    EXPECT_NEAR(bare->hitters, 0.8 * 0.84, 1e-12);
    EXPECT_NEAR(bare->pitchers, 0.8 * 0.84, 1e-12);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
