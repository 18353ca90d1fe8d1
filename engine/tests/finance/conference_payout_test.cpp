// The conference payout and the order conferences rank in.
#include "engine/finance/conference_payout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

// Covers the ordinary scale and the values that don't convert to a whole number: turning NaN or a
// number beyond 64 bits into an integer is undefined, so both have to be caught before the
// conversion.
TEST(ConferencePayout, known_means) {
    struct Case {
        const char* name;
        double mean;
        std::int64_t payout;
    };
    // 3201/64 is 50.015625, exact in binary, so the payout before rounding is exactly 1,100,312.5
    // and tests the half itself. A decimal mean could land slightly to one side.
    const Case cases[] = {
        {"no prestige", 0.0, 100000},
        {"a third rounds up", 1.0 / 3.0, 106667},
        {"forty-two and a half", 42.5, 950000},
        {"a half dollar goes away from zero", 3201.0 / 64.0, 1100313},
        {"three members at 50, 50 and 51", 151.0 / 3.0, 1106667},
        {"top of the scale", 99.0, 2080000},
        {"not a number pays nothing", std::nan(""), 0},
        {"a huge mean holds at the limit", 1e300, std::numeric_limits<std::int64_t>::max()},
        {"infinity holds at the limit", std::numeric_limits<double>::infinity(),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conference_payout(c.mean), c.payout) << c.name;
}

TEST(ConferenceOrder, ranks_by_mean_then_abbreviation_then_name) {
    // Five conferences share the mean of 50, so their places come from the text keys; the two
    // named "Big" go on to the full name, where "Big One" precedes "Big Two".
    const std::vector<ConferenceMean> league = {
        {1, 50.0, "SEC", "Southeastern"}, {2, 60.0, "acc", "Atlantic"},
        {3, 50.0, "Big", "Big Two"},      {4, 50.0, "Big", "Big One"},
        {5, 50.0, "BigW", "Big West"},    {6, 50.0, "big", "little"},
        {7, -0.0, "Z", "Zero below"},     {8, 0.0, "Z", "Zero above"},
    };
    const std::vector<ConferenceRank> ranks = rank_conferences(league);
    // Capitals before lower case, a prefix before what it begins; the total
    // order puts +0 above -0.
    const std::vector<std::int64_t> expected = {2, 4, 3, 5, 1, 6, 8, 7};
    // The sizes are asserted, not just expected, because the loop indexes the expected list by the
    // length of the result.
    ASSERT_EQ(ranks.size(), expected.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        EXPECT_EQ(ranks[i].conference_id, expected[i]) << "place " << i + 1;
        // Places run from 1 without gaps or sharing: the five level on 50 take places 2 to 6.
        EXPECT_EQ(ranks[i].rank, i + 1);
    }
}

TEST(ConferenceOrder, identical_keys_keep_their_order) {
    // When mean, abbreviation and name all agree, the input order stays, and 9 comes before 3. The
    // id is no hidden key, so the sort has to be stable.
    const std::vector<ConferenceRank> ranks =
        rank_conferences({{9, 40.0, "X", "Same"}, {3, 40.0, "X", "Same"}, {5, 70.0, "Y", "Top"}});
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].conference_id, 5);
    EXPECT_EQ(ranks[1].conference_id, 9);
    EXPECT_EQ(ranks[2].conference_id, 3);
    EXPECT_TRUE(rank_conferences({}).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
