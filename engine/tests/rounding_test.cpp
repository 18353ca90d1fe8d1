/*
 * Checks that rounding sends halves away from zero, and that the 64-bit form clamps what does not
 * fit and turns NaN into 0.
 */
#include "engine/rounding.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Rounding, halves_go_away_from_zero_and_nothing_else_moves) {
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.5, 1.0},
        {-0.5, -1.0},
        {2.5, 3.0},
        {-2.5, -3.0},
        {1.49, 1.0},
        {-1.49, -1.0},
        // The largest double below one half: adding 0.5 first would give 1.
        {0.49999999999999994, 0.0},
        // Above 2^52 every double is whole already.
        {4503599627370497.0, 4503599627370497.0},
    };
    // The last row also catches adding 0.5: 4503599627370497.5 is not a double and would round to
    // the even neighbour, 4503599627370498.
    for (const auto& c : cases)
        EXPECT_EQ(round_half_away(c.in), c.out) << c.in;
}

TEST(Rounding, the_saturating_form_holds_to_the_64_bit_range) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(round_saturating(2.5), 3);
    EXPECT_EQ(round_saturating(-2.5), -3);
    // Converting a double outside the 64-bit range to an integer is undefined in C++, so the clamp
    // has to come before the conversion.
    EXPECT_EQ(round_saturating(1e300), kMax);
    EXPECT_EQ(round_saturating(-1e300), kMin);
    EXPECT_EQ(round_saturating(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(round_saturating(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
