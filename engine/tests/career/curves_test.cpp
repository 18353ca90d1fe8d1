/*
 * Pins the numbers that turn a program's national rank into an expectation, a season goal and a
 * pace, and the check on spending rating points. rank_curve is the base of most of it:
 * blend_expectation averages it with a given base, season_goal walks down it until the expectation
 * is met, and season_pace compares it with an expectation. Several tests therefore feed one
 * function's exact result into another, and a change to the curve moves their answers too.
 * spend_points_check stands apart and works on integers only.
 */
#include "engine/career/curves.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

// Half a unit in the second decimal, because the expected curve values are written to two
// decimals.
constexpr double kTol = 0.005;

TEST(RankCurve, known_answers_of_a_three_hundred_program_nation) {
    struct Case {
        std::uint64_t rank, field;
        double expected;
    };
    // The values fit 15 + 75 x q^1.8 plus a field bonus, with q = (300 - rank) / 299. Rank 64
    // gives q = 0.7893, so 63.99 on the curve and 66.99 with the bonus of 3. Ranks 96 and 97
    // straddle the last bonus line: the step from 53.69 to 52.35 is mostly the lost bonus of 1.
    for (const Case& c : {Case{1, 64, 99.0}, Case{2, 64, 99.0}, Case{8, 64, 96.87},
                          Case{9, 64, 93.43}, Case{64, 64, 66.99}, Case{96, 64, 53.69},
                          Case{97, 64, 52.35}, Case{2, 8, 96.55}, Case{8, 8, 89.87}}) {
        EXPECT_NEAR(rank_curve(c.rank, 300, c.field), c.expected, kTol)
            << "rank " << c.rank << " field " << c.field;
    }
    // Exact equality holds because the last rank has q = 0 and lies outside the bonus bands, which
    // leaves the bare 15.
    EXPECT_EQ(rank_curve(300, 300, 64), 15.0);
    // Past the last rank nothing is left to lose; rank 0 reads as the first.
    EXPECT_EQ(rank_curve(400, 300, 64), 15.0);
    EXPECT_EQ(rank_curve(0, 300, 64), rank_curve(1, 300, 64));
}

TEST(RankCurve, a_nation_of_fewer_than_two_puts_everybody_first) {
    // With n below 2 the divisor n - 1 is of no use, so the curve part is fixed at 90 and only the
    // band bonus still depends on the rank.
    for (std::uint64_t n : {0u, 1u}) {
        EXPECT_EQ(rank_curve(1, n, 64), 99.0);    // 90 + 10, capped
        EXPECT_EQ(rank_curve(200, n, 64), 90.0);  // outside every band
        EXPECT_EQ(rank_curve(40, n, 64), 93.0);   // inside the field
    }
}

// With a nation this large every rank below a hundred sits at the top of the
// curve (90), so the curve shows the field bonus of its band, capped at 99.
TEST(RankCurve, field_bonus_bands_include_their_lines) {
    // Rank 99 of a trillion loses only about 0.00000001 on the curve, far inside the 1e-6
    // tolerance used below.
    constexpr std::uint64_t kHuge = 1'000'000'000'000ULL;
    struct Band {
        std::uint64_t first, last;
        double value;
    };
    struct Field {
        std::uint64_t field;
        Band bands[6];
    };
    // The bonuses 10, 7, 5, 3, 1 and 0 end at an eighth, a quarter, a half, the whole and one and
    // a half times the field. For a field of 64 these lines are 8, 16, 32, 64 and 96. Both ends of
    // a band are tried, so a line that slips by one rank fails.
    const Field fields[] = {
        {8, {{1, 1, 99}, {2, 2, 97}, {3, 4, 95}, {5, 8, 93}, {9, 12, 91}, {13, 20, 90}}},
        {16, {{1, 2, 99}, {3, 4, 97}, {5, 8, 95}, {9, 16, 93}, {17, 24, 91}, {25, 40, 90}}},
        {32, {{1, 4, 99}, {5, 8, 97}, {9, 16, 95}, {17, 32, 93}, {33, 48, 91}, {49, 80, 90}}},
        {64, {{1, 8, 99}, {9, 16, 97}, {17, 32, 95}, {33, 64, 93}, {65, 96, 91}, {97, 99, 90}}},
    };
    for (const Field& f : fields) {
        for (const Band& b : f.bands) {
            for (std::uint64_t rank : {b.first, b.last}) {
                EXPECT_NEAR(rank_curve(rank, kHuge, f.field), b.value, 1e-6)
                    << "field " << f.field << " rank " << rank;
            }
        }
    }
}

TEST(BlendExpectation, halves_the_base_and_the_preseason_curve) {
    // Rank 20 scores 81.64 on the curve plus 5 for its band, and (60 + 86.64) / 2 = 73.32.
    EXPECT_NEAR(blend_expectation(60.0, 20, 300, 64), 73.32, kTol);
    EXPECT_EQ(blend_expectation(15.0, 300, 300, 64), 15.0);
}

TEST(SeasonGoal, known_goals_of_a_three_hundred_program_nation) {
    // Rank 32 scores about 81.6 and rank 33 about 79.2, so the goal for 80 is the last rank that
    // still reaches it.
    EXPECT_EQ(season_goal(80.0, 300, 64), (Goal{GoalKind::Tournament, 32}));
    // No rank can reach 99.5 because the curve is capped at 99, so the walk stays on rank 1. The
    // 10.0 below is under the floor of 15 and runs to the last rank.
    EXPECT_EQ(season_goal(99.5, 300, 64), (Goal{GoalKind::Omaha, 1}));
    EXPECT_EQ(season_goal(10.0, 300, 64), (Goal{GoalKind::Rpi, 300}));
    // A walk that stops between rank 76 and 77 aims at the next multiple of 5.
    const double between = (rank_curve(76, 300, 64) + rank_curve(77, 300, 64)) / 2.0;
    EXPECT_EQ(season_goal(between, 300, 64), (Goal{GoalKind::Rpi, 80}));
    // A target rounded past the nation stops at its last rank.
    EXPECT_EQ(season_goal(10.0, 298, 64), (Goal{GoalKind::Rpi, 298}));
    EXPECT_EQ(season_goal(50.0, 0, 64), (Goal{GoalKind::Omaha, 1}));
}

// An expectation equal to a rank's own curve stops the walk on that rank.
TEST(SeasonGoal, kinds_per_field_at_their_boundaries) {
    struct Case {
        std::uint64_t field, rank;
        Goal goal;
    };
    // Omaha ends at rank 8 in all four fields, but what follows differs: the field of 32 goes
    // straight to Tournament, the field of 16 has Super up to its last place, and the field of 8
    // goes straight to Rpi. Only Rpi targets are rounded up to a multiple of 5, so 65 stays and 66
    // becomes 70.
    for (const Case& c : {
             Case{64, 8, {GoalKind::Omaha, 8}},
             Case{64, 9, {GoalKind::Super, 9}},
             Case{64, 16, {GoalKind::Super, 16}},
             Case{64, 17, {GoalKind::Tournament, 17}},
             Case{64, 64, {GoalKind::Tournament, 64}},
             Case{64, 65, {GoalKind::Rpi, 65}},
             Case{64, 66, {GoalKind::Rpi, 70}},
             Case{32, 8, {GoalKind::Omaha, 8}},
             Case{32, 9, {GoalKind::Tournament, 9}},
             Case{32, 32, {GoalKind::Tournament, 32}},
             Case{32, 33, {GoalKind::Rpi, 35}},
             Case{16, 8, {GoalKind::Omaha, 8}},
             Case{16, 9, {GoalKind::Super, 9}},
             Case{16, 16, {GoalKind::Super, 16}},
             Case{16, 17, {GoalKind::Rpi, 20}},
             Case{8, 8, {GoalKind::Omaha, 8}},
             Case{8, 9, {GoalKind::Rpi, 10}},
         }) {
        // Both calls need the same nation and field, otherwise the expectation would no longer
        // equal the rank's own curve value bit for bit.
        EXPECT_EQ(season_goal(rank_curve(c.rank, 300, c.field), 300, c.field), c.goal)
            << "field " << c.field << " rank " << c.rank;
    }
}

TEST(SeasonPace, four_points_either_way_is_still_on_track) {
    // The last rank of 300 scores exactly 15, so the differences are exact.
    struct Case {
        double expectation;
        Pace pace;
    };
    // Exactly 4 either way is on track, while 15 - 10.99 = 4.01 is ahead. NaN compares false with
    // every number, and its row fixes Behind as the answer.
    for (const Case& c :
         {Case{11.0, Pace::OnTrack}, Case{19.0, Pace::OnTrack}, Case{15.0, Pace::OnTrack},
          Case{10.99, Pace::Ahead}, Case{19.01, Pace::Behind},
          Case{std::numeric_limits<double>::quiet_NaN(), Pace::Behind}}) {
        EXPECT_EQ(season_pace(300, 300, 64, c.expectation), c.pace) << c.expectation;
    }
}

TEST(SpendPoints, places_or_refuses_whole) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    using R = RatingTriple;
    struct Case {
        const char* name;
        R current;
        std::int32_t points;
        R added;
        std::expected<R, PointsRefusal> answer;
    };
    // The rows also fix which refusal wins. Two times kMax plus 2 is 2^32, which would wrap to 0
    // in 32 bits and look affordable, so the total needs a wider type; that row also passes 99,
    // yet the answer is NotEnoughPoints. A rating already above 99 is refused even when 0 is added
    // to it. The negative row totals 1 of 3 points and would otherwise fit, so the sign has to be
    // tested by itself.
    const Case cases[] = {
        {"up to 99", {98, 50, 50}, 3, {1, 1, 1}, R{99, 51, 51}},
        {"nothing placed", {40, 40, 40}, 0, {0, 0, 0}, R{40, 40, 40}},
        {"100 passes 99",
         {98, 50, 50},
         3,
         {2, 0, 0},
         std::unexpected(PointsRefusal::PastTopRating)},
        {"a negative amount",
         {98, 50, 50},
         3,
         {-1, 2, 0},
         std::unexpected(PointsRefusal::NegativeAmount)},
        {"more than he holds",
         {10, 10, 10},
         3,
         {1, 1, 2},
         std::unexpected(PointsRefusal::NotEnoughPoints)},
        {"a sum past 32 bits",
         {10, 10, 10},
         kMax,
         {kMax, kMax, 2},
         std::unexpected(PointsRefusal::NotEnoughPoints)},
        {"a rating past 32 bits",
         {kMax, 10, 10},
         kMax,
         {0, 0, 1},
         std::unexpected(PointsRefusal::PastTopRating)},
        {"a huge amount on one rating",
         {5, 10, 10},
         kMax,
         {kMax, 0, 0},
         std::unexpected(PointsRefusal::PastTopRating)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spend_points_check(c.current, c.points, c.added), c.answer) << c.name;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
