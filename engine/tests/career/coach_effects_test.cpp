/*
 * Pins the lines at which coach ratings, job security, season grades and years of service change
 * their result. Each test is a table with values on a line and just beside it, so a comparison
 * that is off by one, or strict where it should include the line, fails on a named input. Extreme
 * integers and a NaN check that damaged input still gives a defined answer.
 */
#include "engine/career/coach_effects.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/career/mandate.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(CoachEffects, steps_and_next_thresholds) {
    constexpr auto none = std::nullopt;
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t r, s, d;
        CoachEffects effects;
    };
    // The first and third inputs are equal in every row and step at 25, 50 and 75; the second
    // steps at 34 and 68. The last part of each result lists the next threshold per input, none
    // once the final one is reached. Negative inputs count as 0. Above 99 the first three effects
    // stop at 6, 40 and 3, while the fourth keeps growing as 1 + rating / 25: 150 gives 7, and the
    // largest int32 gives 85899346.
    const Case cases[] = {
        {50, 50, 50, {4, 30, 2, 3, {75, 68, 75}}},
        {0, 0, 0, {2, 20, 1, 1, {25, 34, 25}}},
        {-10, -10, -10, {2, 20, 1, 1, {25, 34, 25}}},
        {kMin, kMin, kMin, {2, 20, 1, 1, {25, 34, 25}}},
        {24, 33, 24, {2, 24, 1, 1, {25, 34, 25}}},
        {25, 34, 25, {3, 25, 2, 2, {50, 68, 50}}},
        {49, 67, 49, {3, 29, 2, 2, {50, 68, 50}}},
        {74, 67, 74, {4, 34, 2, 3, {75, 68, 75}}},
        {75, 68, 75, {5, 35, 3, 4, {none, none, none}}},
        {98, 98, 98, {5, 39, 3, 4, {none, none, none}}},
        {99, 99, 99, {5, 39, 3, 4, {none, none, none}}},
        {150, 150, 150, {6, 40, 3, 7, {none, none, none}}},
        {kMax, kMax, kMax, {6, 40, 3, 85899346, {none, none, none}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coach_effects(c.r, c.s, c.d), c.effects) << c.r << " " << c.s << " " << c.d;
}

TEST(Mandate, security_bands_at_their_lines) {
    struct Case {
        std::int32_t security;
        SecurityBand band;
    };
    // Each band includes its lower line: 60, 35 and 15 belong to the better band, and one point
    // less drops to the next.
    for (const Case& c : {Case{100, SecurityBand::Secure}, Case{60, SecurityBand::Secure},
                          Case{59, SecurityBand::Stable}, Case{35, SecurityBand::Stable},
                          Case{34, SecurityBand::HotSeat}, Case{15, SecurityBand::HotSeat},
                          Case{14, SecurityBand::Danger}, Case{0, SecurityBand::Danger}}) {
        EXPECT_EQ(security_band(c.security), c.band) << c.security;
    }
}

TEST(Mandate, verdicts_at_their_lines_and_no_number_failed) {
    struct Case {
        double grade;
        Verdict verdict;
    };
    for (const Case& c :
         {Case{30.0, Verdict::Exceeded}, Case{8.0, Verdict::Exceeded}, Case{7.999, Verdict::Met},
          Case{-4.0, Verdict::Met}, Case{-4.001, Verdict::FellShort},
          Case{-12.0, Verdict::FellShort}, Case{-12.001, Verdict::Failed},
          Case{std::numeric_limits<double>::quiet_NaN(), Verdict::Failed}}) {
        EXPECT_EQ(grade_verdict(c.grade), c.verdict) << c.grade;
    }
}

TEST(Mandate, tenure_counts_seasons_and_grace_from_the_hired_year) {
    struct Case {
        std::optional<std::int64_t> hired;
        std::int64_t seasons, grace;
    };
    // The hired year counts as season one, so 2029 seen from 2030 is 2 seasons. Grace is 3 less
    // the seasons and stops at 0; a coach with no hired year is treated as hired this year.
    for (const Case& c : {Case{std::nullopt, 1, 2}, Case{2030, 1, 2}, Case{2029, 2, 1},
                          Case{2028, 3, 0}, Case{2025, 6, 0}}) {
        const Tenure t = coach_tenure(2030, c.hired);
        EXPECT_EQ(t.seasons, c.seasons) << c.hired.value_or(-1);
        EXPECT_EQ(t.grace, c.grace) << c.hired.value_or(-1);
    }
    // A damaged hired year saturates instead of overflowing.
    const Tenure far = coach_tenure(2030, std::numeric_limits<std::int64_t>::min());
    // The true difference lies above the int64 maximum, so seasons stop at that maximum, and grace
    // stays at 0 however long the tenure.
    EXPECT_EQ(far.seasons, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(far.grace, 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
