/*
 * Checks the booster rules of a finished season by calling plain functions with inputs set on or
 * just beside a limit. One row fails when a bound moves, and the streamed record or wish key tells
 * which. Nothing is shared between the tests, so they can run in any order.
 */
#include "engine/finance/booster_season.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

// The values fit 30 times the win share above .500, halves rounded away from zero: 45-15 is .750,
// so 7.5 becomes 8, and 15-45 mirrors it at -8. A 0-0 record counts as a share of zero and gives
// -15.
TEST(BoosterSeason, reaction_to_the_record) {
    struct Case {
        std::int32_t wins, losses, reaction;
    };
    for (const Case& c : {Case{0, 0, -15}, Case{30, 30, 0}, Case{45, 15, 8}, Case{60, 0, 15},
                          Case{0, 50, -15}, Case{15, 45, -8}})
        EXPECT_EQ(season_reaction(c.wins, c.losses), c.reaction) << c.wins << "-" << c.losses;
}

TEST(BoosterSeason, wishes_the_season_meets) {
    struct Case {
        Wish wish;
        std::int32_t conf_rank;
        Finish finish;
        std::int32_t wins;
        bool met;
    };
    // Rows set the inputs a wish ignores to values that would mislead a wrong rule: a champion
    // ranked second still misses the conference title, and a conference finish with 60 wins is no
    // postseason.
    const Case cases[] = {
        {WishConferenceTitle{}, 1, Finish::None, 0, true},
        {WishConferenceTitle{}, 2, Finish::Champion, 60, false},
        {WishPostseason{}, 5, Finish::Regional, 0, true},
        {WishPostseason{}, 1, Finish::Conference, 60, false},
        {WishCws{}, 1, Finish::Super, 60, false},
        {WishCws{}, 1, Finish::Cws, 0, true},
        {WishCws{}, 1, Finish::Champion, 0, true},
        {WishWins{38}, 1, Finish::None, 38, true},
        {WishWins{38}, 1, Finish::None, 37, false},
        {WishBuild{FacilityKind::Stadium}, 1, Finish::Champion, 60, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wish_met(c.wish, c.conf_rank, c.finish, c.wins), c.met) << wish_key(c.wish);
}

TEST(BoosterSeason, chances_and_bonuses) {
    EXPECT_DOUBLE_EQ(leave_chance(14), 0.25);
    EXPECT_DOUBLE_EQ(leave_chance(15), 0.06);
    EXPECT_DOUBLE_EQ(leave_chance(-40), 0.25);
    EXPECT_DOUBLE_EQ(join_chance(Finish::Conference), 0.4);
    EXPECT_DOUBLE_EQ(join_chance(Finish::Regional), 0.7);
    EXPECT_EQ(enthusiasm_finish_bonus(Finish::Champion), 20);
    EXPECT_EQ(enthusiasm_finish_bonus(Finish::Super), 7);
}

TEST(BoosterSeason, alumni_candidates_by_the_rules) {
    const AlumniStanding standings[] = {
        {1, 3.0, 2022, 0.45, 2},  // every bound met
        {2, 9.0, 2023, 0.9, 4},   // gone only four years
        {3, 2.9, 2010, 0.9, 4},   // too little WAR
        {4, 9.0, 2010, 0.44, 4},  // too low a score
        {5, 9.0, 2010, 0.9, 1},   // one season
        {6, 9.0, 2010, 0.8, 3},   // a booster once
        {7, 5.0, 2015, 0.6, 3},
    };
    // In 2027 a last season of 2022 is exactly five years back and still counts. The set names ids
    // to leave out, so 6 drops although its figures pass.
    const auto got = alumni_candidates(standings, 2027, {6});
    EXPECT_EQ(got, (std::vector<AlumniCandidate>{{1, 0.45}, {7, 0.6}}));
    EXPECT_TRUE(alumni_candidates({}, 2027, {}).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
