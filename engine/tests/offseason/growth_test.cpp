// Playing-time shares, their growth factor and the whole-point record of a
// rating set.
#include "engine/offseason/growth.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Growth, playing_time_shares) {
    std::map<std::int64_t, double> shares;
    // Program 10: 300 plate appearances between players 1 and 2; program 20
    // has a row that sums to nothing; player 1 also played for program 30.
    const std::vector<PlayingTimeRow> batting = {
        {1, 10, 60}, {2, 10, 240}, {3, 20, 0}, {1, 30, 10}, {4, 30, 30}};
    add_playing_time(batting, shares);
    // Pitching outs: player 2 pitched too, player 5 only pitched.
    const std::vector<PlayingTimeRow> pitching = {{2, 10, 50}, {5, 10, 150}};
    add_playing_time(pitching, shares);

    EXPECT_DOUBLE_EQ(shares.at(1), 60.0 / 300.0 + 10.0 / 40.0);
    EXPECT_DOUBLE_EQ(shares.at(2), 240.0 / 300.0 + 50.0 / 200.0);
    EXPECT_DOUBLE_EQ(shares.at(3), 0.0);
    EXPECT_DOUBLE_EQ(shares.at(4), 30.0 / 40.0);
    EXPECT_DOUBLE_EQ(shares.at(5), 150.0 / 200.0);
    EXPECT_FALSE(shares.contains(6));
}

TEST(Growth, playing_time_factor_runs_from_0_9_to_1_1) {
    const std::array<std::array<double, 2>, 6> rows = {{
        {0.0, 0.9},
        {0.06, 1.0},
        {0.12, 1.1},
        {0.5, 1.1},
        {-1.0, 0.9},
        {0.03, 0.95},
    }};
    for (const auto& [share, factor] : rows)
        EXPECT_DOUBLE_EQ(playing_time_factor(share), factor) << "share " << share;
}

TEST(Growth, ratings_record_in_whole_points) {
    const std::array<std::int32_t, 5> pitcher = {615, 584, 505, 494, 555};
    EXPECT_EQ(ratings_points_record(pitcher), (std::vector<std::uint8_t>{62, 58, 51, 49, 56}));
    const std::array<std::int32_t, 8> hitter = {200, 800, 554, 555, 300, 301, 305, 799};
    EXPECT_EQ(ratings_points_record(hitter),
              (std::vector<std::uint8_t>{20, 80, 55, 56, 30, 30, 31, 80}));
}

TEST(Growth, a_record_reads_back_by_its_set_or_not_at_all) {
    using Named = std::vector<std::pair<std::string_view, std::int32_t>>;
    struct Case {
        std::vector<std::uint8_t> record;
        Named named;
    };
    const Case cases[] = {
        {{62, 58, 51, 49, 56},
         {{"stamina", 62}, {"fastball", 58}, {"offspeed", 51}, {"control", 49}, {"iq", 56}}},
        {{20, 80, 55, 56, 30, 30, 31, 80},
         {{"contact", 20},
          {"power", 80},
          {"eye", 55},
          {"speed", 56},
          {"c_glove", 30},
          {"if_glove", 30},
          {"of_glove", 31},
          {"arm", 80}}},
        // Rows from before the ratings were kept, and damaged ones.
        {{}, {}},
        {{50, 50, 50, 50}, {}},
        {{50, 50, 50, 50, 50, 50}, {}},
        {{50, 50, 50, 50, 50, 50, 50, 50, 50}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ratings_of_record(c.record), c.named) << c.record.size() << " bytes";
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
