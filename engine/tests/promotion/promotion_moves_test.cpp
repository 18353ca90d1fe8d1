// The tier lists from season rows and the moves between neighbouring tiers.
#include "engine/promotion/promotion_moves.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace tp {
namespace TP_TEST_SCOPE {

// Ids first, first + 1, ... in final order.
std::vector<std::int64_t> ids(std::int64_t first, std::size_t n) {
    std::vector<std::int64_t> out(n);
    std::iota(out.begin(), out.end(), first);
    return out;
}

std::size_t moves_between(const std::vector<TierMove>& moves, std::uint32_t upper) {
    std::size_t n = 0;
    for (const TierMove& m : moves)
        if (std::min(m.from, m.to) == upper) ++n;
    return n;
}

TEST(PromotionMoves, each_pair_moves_the_least_of_half_of_either_tier_and_the_count) {
    struct Case {
        std::size_t upper;
        std::size_t lower;
        std::uint8_t count;
        std::size_t k;
    };
    const Case cases[] = {
        {10, 10, 3, 3}, {10, 7, 3, 3},  {5, 4, 3, 2}, {1, 10, 3, 0},
        {10, 1, 3, 0},  {10, 10, 0, 0}, {3, 3, 3, 1}, {0, 10, 2, 0},
    };
    for (const Case& c : cases) {
        const auto moves = promotion_moves({ids(100, c.upper), ids(200, c.lower)}, c.count);
        ASSERT_EQ(moves.size(), 2 * c.k)
            << c.upper << " and " << c.lower << ", count " << int{c.count};
        for (std::size_t j = 0; j < c.k; ++j) {
            // The upper tier's last k go down, then the lower tier's first k go up.
            EXPECT_EQ(moves[j],
                      (TierMove{static_cast<std::int64_t>(100 + c.upper - c.k + j), 0, 1}));
            EXPECT_EQ(moves[c.k + j], (TierMove{static_cast<std::int64_t>(200 + j), 1, 0}));
        }
    }
}

TEST(PromotionMoves, a_middle_tier_sends_two_each_way_and_takes_two_from_each_side) {
    const auto moves = promotion_moves({ids(100, 10), ids(200, 10), ids(300, 10)}, 2);
    const std::vector<TierMove> expected = {
        {108, 0, 1}, {109, 0, 1}, {200, 1, 0}, {201, 1, 0},  // top pair first
        {208, 1, 2}, {209, 1, 2}, {300, 2, 1}, {301, 2, 1},
    };
    EXPECT_EQ(moves, expected);
}

TEST(PromotionMoves, nothing_moves_without_a_count_a_second_tier_or_rows) {
    EXPECT_TRUE(promotion_moves({ids(1, 10), ids(20, 10)}, 0).empty());
    EXPECT_TRUE(promotion_moves({ids(1, 10)}, 3).empty());
    EXPECT_TRUE(promotion_moves({}, 3).empty());
    // An empty middle tier stops both of its pairs; the others still trade.
    const auto moves = promotion_moves({ids(1, 10), {}, ids(20, 10), ids(40, 10)}, 1);
    EXPECT_EQ(moves_between(moves, 0), 0u);
    EXPECT_EQ(moves_between(moves, 1), 0u);
    EXPECT_EQ(moves, (std::vector<TierMove>{{29, 2, 3}, {40, 3, 2}}));
}

TEST(TierMembers, ranks_each_ladder_conference_and_ignores_the_rest) {
    const std::vector<std::int64_t> ladder = {7, 3, 9};
    const std::vector<SeasonPlace> rows = {
        {3, 2, 31}, {7, 1, 70}, {3, 1, 35}, {99, 1, 1},  // conference 99 is off the ladder
        {7, 2, 74}, {7, 2, 72},                          // equal ranks: the lower id first
        {3, 3, 30},
    };
    const auto tiers = tier_members(ladder, rows);
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_EQ(tiers[0], (std::vector<std::int64_t>{70, 72, 74}));
    EXPECT_EQ(tiers[1], (std::vector<std::int64_t>{35, 31, 30}));
    EXPECT_TRUE(tiers[2].empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
