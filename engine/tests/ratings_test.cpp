/*
 * Checks the path from stored tenths to a position's overall rating: tenths are rounded to whole
 * points, weighted by the position's row of hundredths and rounded again. Both roundings send an
 * exact half up. The weight table is tested for its row sums, on which the overall's division by
 * 100 relies, and worked examples then show that the same ratings are worth different amounts at
 * different positions.
 */
#include "engine/ratings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

using Hitting = std::array<std::int32_t, kHittingRatingCount>;
using Pitching = std::array<std::int32_t, kPitchingRatingCount>;

TEST(Ratings, whole_points_round_an_exact_half_up) {
    // Half up means towards the higher number below zero too: -0.5 becomes 0 and -0.6 becomes -1.
    // Adding 5 and dividing by 10 with C++ integer division would turn -6 into 0, as it truncates
    // towards zero.
    const std::pair<std::int32_t, std::int32_t> rows[] = {
        {644, 64}, {645, 65}, {650, 65}, {655, 66}, {200, 20}, {800, 80}, {-5, 0}, {-6, -1}};
    for (auto [tenths, points] : rows)
        EXPECT_EQ(rating_points(tenths), points) << tenths;
    EXPECT_EQ(rating_real(654), 65.4);
}

TEST(Ratings, every_weight_row_sums_to_100) {
    for (int p = 0; p < kPositionCount; ++p) {
        const auto& row = kRatingWeights[p];
        const int n = rating_set_length(static_cast<Position>(p));
        EXPECT_EQ(std::accumulate(row.begin(), row.begin() + n, 0), 100) << p;
        // Rows are as wide as the longest set, so the entries past a shorter set have to add up to
        // nothing.
        EXPECT_EQ(std::accumulate(row.begin() + n, row.end(), 0), 0) << p;
    }
}

TEST(Ratings, catcher_overall_and_the_exact_half) {
    Hitting catcher = {60, 55, 50, 45, 70, 40, 40, 65};  // weighted sum 5800
    EXPECT_EQ(overall_rating(Position::C, catcher), 58);
    // Two more points at a weight of 25 add 50 to the sum.
    catcher[0] = 62;  // sum 5850: an exact half goes up
    EXPECT_EQ(overall_rating(Position::C, catcher), 59);
}

TEST(Ratings, flat_sets_keep_their_level_at_every_position) {
    for (int p = 0; p < kPositionCount; ++p) {
        const auto position = static_cast<Position>(p);
        const std::vector<std::int32_t> low(rating_set_length(position), 20);
        const std::vector<std::int32_t> high(rating_set_length(position), 80);
        EXPECT_EQ(overall_rating(position, low), 20) << p;
        EXPECT_EQ(overall_rating(position, high), 80) << p;
    }
}

TEST(Ratings, the_position_decides_what_counts) {
    // A good glove behind the plate, a poor one in the infield.
    const Hitting hitter = {50, 50, 50, 50, 80, 20, 50, 50};
    EXPECT_EQ(overall_rating(Position::First, hitter), 45);  // 4500 + 18 x (20 - 50) = 4460
    EXPECT_EQ(overall_rating(Position::C, hitter), 55);      // 5000 + 17 x 30 = 5510

    Hitting dh = {70, 60, 55, 40, 20, 20, 20, 20};
    const std::int32_t before = overall_rating(Position::DH, dh);
    // Only the last four ratings change, from 20 to 80, so an equal overall shows they carry no
    // weight for a designated hitter.
    dh[4] = dh[5] = dh[6] = dh[7] = 80;
    EXPECT_EQ(overall_rating(Position::DH, dh), before);
}

TEST(Ratings, pitchers_are_rated_on_their_own_set) {
    // Control counts more in relief, stamina less.
    const Pitching pitcher = {60, 70, 55, 80, 50};
    EXPECT_EQ(overall_rating(Position::SP, pitcher), 66);  // 480+2310+1045+2080+700 = 6615
    EXPECT_EQ(overall_rating(Position::RP, pitcher), 67);  // 180+2310+1045+2400+750 = 6685
}

TEST(Ratings, stored_tenths_go_through_whole_points) {
    const Hitting low(Hitting{644, 644, 644, 644, 644, 644, 644, 644});
    const Hitting half(Hitting{645, 645, 645, 645, 645, 645, 645, 645});
    EXPECT_EQ(overall_rating_tenths(Position::Center, low), 64);
    EXPECT_EQ(overall_rating_tenths(Position::Center, half), 65);
    // A pitcher's set read from tenths.
    EXPECT_EQ(overall_rating_tenths(Position::SP, Pitching{604, 695, 550, 650, 504}), 62);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
