// The RPI: venue weights, opponents' shares by hand, ranks and their ties.
#include "engine/postseason/rpi.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

// Both entries of a game, home first, as the season reader builds them.
void add_game(std::vector<TeamGame>& games, std::int64_t home, std::int64_t away, bool home_won) {
    games.push_back({home, away, home_won, true});
    games.push_back({away, home, !home_won, false});
}

TEST(Rpi, winning_share_weighs_road_wins_and_home_losses_heavier) {
    // One opponent met twice, who played nobody else: both opponents' shares
    // are 0 and the RPI is a quarter of the venue-weighted share.
    struct Case {
        const char* name;
        bool first_home, first_won, second_home, second_won;
        double share;
    };
    const Case cases[] = {
        {"home win, road loss", true, true, false, false, 0.5},
        {"road win, home loss", false, true, true, false, 0.5},
        {"road win, road loss", false, true, false, false, 0.7},
        {"two home wins", true, true, true, true, 1.0},
    };
    for (const Case& c : cases) {
        std::vector<TeamGame> games;
        const std::int64_t team = 1;
        const std::int64_t opp = 2;
        for (const auto& [home, won] :
             {std::pair{c.first_home, c.first_won}, std::pair{c.second_home, c.second_won}}) {
            if (home)
                add_game(games, team, opp, won);
            else
                add_game(games, opp, team, !won);
        }
        const auto rpi = rpi_components(games);
        EXPECT_DOUBLE_EQ(rpi.at(team).owp, 0.0) << c.name;
        EXPECT_DOUBLE_EQ(rpi.at(team).oowp, 0.0) << c.name;
        EXPECT_DOUBLE_EQ(rpi.at(team).rpi, 0.25 * c.share) << c.name;
    }
}

TEST(Rpi, three_teams_match_the_hand_computed_shares) {
    // 1 beats 2 at home, 2 beats 3 at home, 3 beats 1 at home, 1 beats 3 at
    // home. Opponents' shares leave out the games against the team judged.
    std::vector<TeamGame> games;
    add_game(games, 1, 2, true);
    add_game(games, 2, 3, true);
    add_game(games, 3, 1, true);
    add_game(games, 1, 3, true);
    const auto c = rpi_components(games);
    ASSERT_EQ(c.size(), 3u);

    EXPECT_DOUBLE_EQ(c.at(1).owp, 1.0 / 3.0);  // (1 + 0 + 0) / 3
    EXPECT_DOUBLE_EQ(c.at(2).owp, 0.5);        // (1/2 + 1/2) / 2
    EXPECT_DOUBLE_EQ(c.at(3).owp, 2.0 / 3.0);  // (0 + 1 + 1) / 3
    // Team 3 counts twice in team 1's list: once per game.
    EXPECT_DOUBLE_EQ(c.at(1).oowp, 11.0 / 18.0);
    EXPECT_DOUBLE_EQ(c.at(2).oowp, 0.5);
    EXPECT_DOUBLE_EQ(c.at(3).oowp, 7.0 / 18.0);
    EXPECT_DOUBLE_EQ(c.at(1).rpi, 35.0 / 72.0);
    EXPECT_DOUBLE_EQ(c.at(2).rpi, 0.5);
    EXPECT_DOUBLE_EQ(c.at(3).rpi, 37.0 / 72.0);

    const RpiMap rpi = compute_rpi(games);
    EXPECT_EQ(rpi.at(1), c.at(1).rpi);
    EXPECT_EQ(rpi_ranks(games), (RankMap{{3, 1}, {2, 2}, {1, 3}}));
    EXPECT_DOUBLE_EQ(schedule_strength(c.at(2)), 0.5);
}

TEST(Rpi, equal_ratings_rank_the_smaller_id_first) {
    std::vector<TeamGame> games;
    add_game(games, 7, 8, true);
    add_game(games, 3, 4, true);
    const RpiMap rpi = compute_rpi(games);
    ASSERT_EQ(rpi.at(7), rpi.at(3));
    EXPECT_EQ(rpi_ranks(games), (RankMap{{3, 1}, {7, 2}, {4, 3}, {8, 4}}));
}

TEST(Rpi, any_score_ranks_highest_first_and_equal_scores_by_id) {
    // Schedule strengths rank the same way as the RPI.
    EXPECT_EQ(rank_by_score({{5, 0.5}, {2, 0.5}, {9, 0.7}, {1, 0.0}, {4, 0.5}}),
              (RankMap{{9, 1}, {2, 2}, {4, 3}, {5, 4}, {1, 5}}));
    EXPECT_TRUE(rank_by_score({}).empty());
}

TEST(Rpi, no_games_rank_nobody) {
    EXPECT_TRUE(rpi_components({}).empty());
    EXPECT_TRUE(compute_rpi({}).empty());
    EXPECT_TRUE(rpi_ranks({}).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
