// Broken preconditions stop with their fixed text instead of running on.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/development.hpp"
#include "engine/ratings.hpp"
#include "engine/rng.hpp"
#include "engine/sim/condition.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// EXPECT_DEATH runs the statement in a child process and matches its error output against a
// regular expression, hence the escaped dots. The generator in this process is not advanced.
TEST(PreconditionDeathTest, empty_range) {
    Rng rng = rng_from_key(1);
    EXPECT_DEATH(rng_range(rng, 3, 2), "empty range 3\\.\\.=2");
}

TEST(PreconditionDeathTest, no_weight_to_draw_from) {
    Rng rng = rng_from_key(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DEATH(rng_weighted(rng, {0.0, 0.0}), "no weight to draw from");
    EXPECT_DEATH(rng_weighted(rng, std::span<const double>()), "no weight to draw from");
    EXPECT_DEATH(rng_weighted(rng, {1.0, -2.0}), "no weight to draw from");
    // NaN makes every ordered comparison false, so a guard that only asked whether the total is at
    // or below zero would let this list through.
    EXPECT_DEATH(rng_weighted(rng, {1.0, nan}), "no weight to draw from");
}

// The length of the set gives the mismatch away: five ratings are refused for C and Short, eight
// for RP and SP. The message carries the position's text, so Short appears as SS.
TEST(PreconditionDeathTest, wrong_rating_set) {
    const std::array<std::int32_t, 5> five = {50, 50, 50, 50, 50};
    const std::array<std::int32_t, 8> eight = {50, 50, 50, 50, 50, 50, 50, 50};
    EXPECT_DEATH(overall_rating(Position::C, five), "wrong rating set for C");
    EXPECT_DEATH(overall_rating(Position::RP, eight), "wrong rating set for RP");
    EXPECT_DEATH(overall_rating_tenths(Position::Short, five), "wrong rating set for SS");
    std::array<std::int32_t, 8> tenths = {500, 500, 500, 500, 500, 500, 500, 500};
    Rng rng = rng_from_key(1);
    EXPECT_DEATH(develop_player(tenths, Position::SP, Grade::A, 1.0, kOffseasonTuning, rng),
                 "wrong rating set for SP");
}

TEST(PreconditionDeathTest, weekly_starts_of_a_pitcher) {
    // The rating of 50 is ordinary, so the position alone must cause the stop.
    EXPECT_DEATH(weekly_starts(Position::SP, 50), "weekly starts need a hitting position, not SP");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
