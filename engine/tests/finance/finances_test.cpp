/*
 * Pins the finance rules to fixed figures: coach pay by rating, opening reserves and boosters by
 * prestige, seeded facilities, and words read from text. Plain functions are checked value by
 * value. seed_facility draws from a generator, so it is checked by its limits and by how often it
 * lands on them.
 */
#include "engine/finance/finances.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/finance/facilities.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Finances, salaries_by_mean_rating) {
    struct Case {
        double mean;
        std::int64_t assistant;
        std::int64_t head;
    };
    // Head pay is not scaled from the rounded assistant figure: at 35, 78,000 x 2.5 is 195,000,
    // but 196,000 is expected.
    for (const Case& c :
         {Case{0, 50'000, 125'000}, Case{20, 50'000, 125'000}, Case{40, 95'000, 238'000},
          Case{35, 78'000, 196'000}, Case{50, 136'000, 340'000}, Case{60, 186'000, 466'000},
          Case{80, 311'000, 777'000}, Case{99, 455'000, 1'138'000}}) {
        EXPECT_EQ(coach_salary(c.mean, CoachRole::Assistant), c.assistant) << c.mean;
        EXPECT_EQ(coach_salary(c.mean, CoachRole::Head), c.head) << c.mean;
    }
}

TEST(Finances, salaries_of_ratings_that_are_no_number_saturate) {
    // The largest whole thousand that fits the integer, as pay comes in thousands. Huge ratings
    // must stop here and not overflow.
    constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max() / 1000 * 1000;
    const double inf = std::numeric_limits<double>::infinity();
    // NaN gives 0, below even the floor that minus infinity gets.
    EXPECT_EQ(coach_salary(std::numeric_limits<double>::quiet_NaN(), CoachRole::Head), 0);
    EXPECT_EQ(coach_salary(inf, CoachRole::Head), kTop);
    EXPECT_EQ(coach_salary(1e300, CoachRole::Assistant), kTop);
    EXPECT_EQ(coach_salary(-inf, CoachRole::Head), 125'000);
}

TEST(Finances, reserves_and_booster_counts_by_prestige) {
    EXPECT_EQ(opening_reserves(0), 200'000);
    // 200,000 + 99 x 20,000.
    EXPECT_EQ(opening_reserves(99), 2'180'000);
    EXPECT_EQ(opening_booster_count(0), 2);
    EXPECT_EQ(opening_booster_count(7), 2);
    EXPECT_EQ(opening_booster_count(8), 3);
    // One more for each full 8 points: 2 + 99 / 8 = 14.
    EXPECT_EQ(opening_booster_count(99), 14);
    EXPECT_EQ(opening_booster_count(-5), 2);
}

TEST(Finances, facilities_stay_within_levels_and_ages) {
    Rng rng = finances_rng(9);
    int low = 0, high = 0;
    for (int i = 0; i < 4000; ++i) {
        // Each end of the prestige scale gets 2,000 draws, so a count above 1,000 means more than
        // half land on the end level.
        const std::int64_t prestige = i % 2 == 0 ? 0 : 99;
        const SeededFacility f = seed_facility(prestige, 2027, rng);
        EXPECT_LE(f.level, 5);
        EXPECT_GE(f.opened_year, 2027 - 17);
        EXPECT_LE(f.opened_year, 2027);
        low += prestige == 0 && f.level == 0;
        high += prestige == 99 && f.level == 5;
    }
    // Draws past either end are held at 0 and 5.
    EXPECT_GT(low, 1000);
    EXPECT_GT(high, 1000);
}

TEST(Finances, persona_and_facility_texts) {
    EXPECT_EQ(parse_persona("win_now"), Persona::WinNow);
    EXPECT_EQ(parse_persona("builder"), Persona::Builder);
    // Any other text, another case included, reads frugal.
    EXPECT_EQ(parse_persona("Builder"), Persona::Frugal);
    EXPECT_EQ(parse_persona(""), Persona::Frugal);
    EXPECT_EQ(facility_word(FacilityKind::DevCenter), "dev_center");
    EXPECT_EQ(facility_label(FacilityKind::Indoor), "Indoor Practice Facility");
    EXPECT_EQ(parse_facility_kind("field"), FacilityKind::Field);
    EXPECT_EQ(parse_facility_kind("arena"), std::nullopt);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
