// Team units, power and the one-game chance: the penalty for fielding out of
// position row by row, the lineups and staffs the model has to take (nine
// designated hitters, long, short and empty bullpens, an empty rotation), the
// power's weight sum and the strict comparison of the game draw.
#include "engine/previews/units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/crafted_rng.hpp"
#include "support/roster_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using Indices = std::vector<std::size_t>;

// Every rating gets the same value, so a weighted mean over them gives that value back whatever
// the weights. A test then raises single ratings to see one weight at work.
Hitter hitter(Position listed, double all = 50.0) {
    Hitter h;
    h.listed = listed;
    h.ratings.fill(all);
    return h;
}

Pitcher pitcher(double all, Position listed = Position::RP) {
    Pitcher p;
    p.listed = listed;
    p.ratings.fill(all);
    return p;
}

// The lineup pairs an index into the hitters with the spot played, so {0, played} puts this one
// man there. With nobody else fielding, the team's defense is his own score at that position.
double defense_of_one(const Hitter& h, Position played) {
    const std::vector<Hitter> hitters = {h};
    const Lineup lineup = {{0, played}};
    return team_units(hitters, lineup, {}, {}, {}).defense;
}

// Each row plays one fielder away from his listed spot: every glove rating
// of the position drops by the penalty, so a fielder rated 50 everywhere
// scores 50 less the penalty times the glove weights over the total weight.
TEST(TeamUnits, fielding_out_of_position_costs_the_penalty_on_each_glove_rating) {
    struct Row {
        Position played;
        Position listed;
        double penalty;
        // The share of the position's total weight that falls on glove ratings. The penalty
        // touches only this share: a first baseman catching loses 8 * 5.55 / 9.69, about 4.58, and
        // scores about 45.42.
        double glove_weight;
        double total_weight;
    };
    // The penalty depends on the direction of the move: a first baseman catching costs 8, a
    // catcher at first only 2. It also depends on the spot played, as a designated hitter costs 2
    // at first and 6 at third. The last two rows field men at their listed spots and must lose
    // nothing.
    const Row rows[] = {
        {Position::C, Position::First, 8, 5.55, 9.69},
        {Position::C, Position::Center, 8, 5.55, 9.69},
        {Position::First, Position::C, 2, 5.1, 5.1},
        {Position::First, Position::DH, 2, 5.1, 5.1},
        {Position::Second, Position::C, 5, 6.39, 8.94},
        {Position::Short, Position::First, 4, 5.7, 10.75},
        {Position::Second, Position::Short, 3, 6.39, 8.94},
        {Position::Third, Position::Second, 3, 4.53, 7.7},
        {Position::Short, Position::Left, 5, 5.7, 10.75},
        {Position::Third, Position::DH, 6, 4.53, 7.7},
        {Position::Second, Position::SP, 6, 6.39, 8.94},
        {Position::Left, Position::C, 5, 4.36, 6.3},
        {Position::Right, Position::First, 5, 4.36, 7.26},
        {Position::Center, Position::Short, 5, 6.92, 10.69},
        {Position::Center, Position::C, 5, 6.92, 10.69},
        {Position::Left, Position::Right, 3, 4.36, 6.3},
        {Position::Right, Position::DH, 6, 4.36, 7.26},
        {Position::Center, Position::RP, 6, 6.92, 10.69},
        {Position::Short, Position::Short, 0, 5.7, 10.75},
        {Position::C, Position::C, 0, 5.55, 9.69},
    };
    for (const Row& r : rows) {
        const double expected = 50.0 - r.penalty * r.glove_weight / r.total_weight;
        EXPECT_NEAR(defense_of_one(hitter(r.listed), r.played), expected, 1e-9)
            << position_text(r.listed) << " playing " << position_text(r.played);
    }
}

TEST(TeamUnits, defense_is_the_weight_weighted_mean_of_the_fielders) {
    Hitter catcher = hitter(Position::C);
    catcher.ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 70.0;
    const std::vector<Hitter> hitters = {catcher, hitter(Position::First, 40.0)};
    const Lineup lineup = {{0, Position::C}, {1, Position::First}};
    // The glove's 5.55 and the other 4.14 make up the catcher's 9.69, so his score is 595.5 /
    // 9.69, about 61.46.
    const double c_score = (5.55 * 70.0 + 4.14 * 50.0) / 9.69;
    // Each fielder counts by the total weight of his position, so the catcher's 9.69 outweighs
    // first base's 5.1. The result is 799.5 / 14.79, about 54.06, where a plain mean of the two
    // scores would give about 50.73.
    const double expected = (c_score * 9.69 + 40.0 * 5.1) / (9.69 + 5.1);
    EXPECT_NEAR(team_units(hitters, lineup, {}, {}, {}).defense, expected, 1e-9);
}

TEST(TeamUnits, nine_designated_hitters_have_average_defense_and_a_normal_lineup) {
    std::vector<Hitter> hitters;
    Lineup lineup;
    for (std::size_t i = 0; i < 9; ++i) {
        Hitter h = hitter(Position::DH, 40.0);
        // Contact runs from 60 to 68 so that the nine differ and the lineup has to average them,
        // not read one man.
        h.ratings[static_cast<std::size_t>(HitterRating::Contact)] = 60.0 + static_cast<double>(i);
        hitters.push_back(h);
        lineup.emplace_back(i, Position::DH);
    }
    const TeamUnits u = team_units(hitters, lineup, {}, {}, {});
    // The hitters' gloves are all 40, so exactly 50 shows that designated hitters add nothing to
    // the defense and the neutral value stands in. The hitting side is still computed as usual, to
    // 48.64.
    EXPECT_EQ(u.defense, 50.0);
    // Contact averages 64 over the nine; the other three ratings are 40.
    EXPECT_NEAR(u.lineup, 0.36 * 64.0 + (0.27 + 0.20 + 0.17) * 40.0, 1e-9);
}

TEST(TeamUnits, an_empty_lineup_and_rotation_give_zero_and_an_empty_bullpen_thirty) {
    // Each unit has its own value for having nobody: 0 for lineup and rotation, the neutral 50 for
    // defense and 30 for the bullpen. The exact comparisons hold because no mean is taken.
    const TeamUnits u = team_units({}, {}, {}, {}, {});
    EXPECT_EQ(u.lineup, 0.0);
    EXPECT_EQ(u.defense, 50.0);
    EXPECT_EQ(u.rotation, 0.0);
    EXPECT_EQ(u.bullpen, 30.0);
}

TEST(TeamUnits, rotation_is_the_mean_starter_rating_whatever_its_order) {
    Pitcher a = pitcher(0.0, Position::SP);
    a.ratings = {60.0, 70.0, 50.0, 40.0, 55.0};
    const std::vector<Pitcher> pitchers = {a, pitcher(50.0, Position::SP)};
    // The weighted sum is 5550, so this starter is worth 55.5 and the pair 52.75. The half point
    // must survive: rounding him to whole points first would shift the mean.
    const double a_sp = (8 * 60.0 + 33 * 70.0 + 19 * 50.0 + 26 * 40.0 + 14 * 55.0) / 100.0;
    const double expected = (a_sp + 50.0) / 2.0;
    EXPECT_NEAR(team_units({}, {}, pitchers, Indices{0, 1}, {}).rotation, expected, 1e-9);
    EXPECT_NEAR(team_units({}, {}, pitchers, Indices{1, 0}, {}).rotation, expected, 1e-9);
}

TEST(TeamUnits, only_the_first_five_relievers_count_and_one_counts_in_full) {
    std::vector<Pitcher> pitchers;
    for (double v : {70.0, 60.0, 50.0, 40.0, 30.0, 20.0, 20.0})
        pitchers.push_back(pitcher(v));
    // The five weights add up to 1, giving 54. The two 20s at indices 5 and 6 would pull this down
    // if they counted.
    const double five = (0.28 * 70 + 0.24 * 60 + 0.20 * 50 + 0.16 * 40 + 0.12 * 30) / 1.0;
    EXPECT_NEAR(team_units({}, {}, pitchers, {}, Indices{0, 1, 2, 3, 4, 5, 6}).bullpen, five, 1e-9);
    EXPECT_NEAR(team_units({}, {}, pitchers, {}, Indices{0, 1, 2, 3, 4}).bullpen, five, 1e-9);
    // A short bullpen is divided by the weights actually used, so one reliever gives 0.28 * 50 /
    // 0.28 = 50 and not 14.
    EXPECT_NEAR(team_units({}, {}, pitchers, {}, Indices{2}).bullpen, 50.0, 1e-9);
    // The order matters: the best arm last weighs less.
    const double two = (0.28 * 50 + 0.24 * 70) / 0.52;
    // The index order sets the weights: 50 then 70 gives 30.8 / 0.52, about 59.23, while 70 then
    // 50 would give about 60.77.
    EXPECT_NEAR(team_units({}, {}, pitchers, {}, Indices{2, 0}).bullpen, two, 1e-9);
}

TEST(TeamUnits, a_side_rates_its_starter_as_the_rotation_and_its_bullpen_in_order) {
    Side side;
    // Each hitter is listed at the spot he fills, so no penalty applies and both lineup and
    // defense stay at 55.
    for (std::size_t k = 0; k < kFillOrder.size(); ++k)
        side.lineup.push_back({hitter(kFillOrder[k], 55.0), kFillOrder[k]});
    side.starter = pitcher(62.0, Position::SP);
    side.bullpen = {pitcher(58.0), pitcher(48.0)};
    const TeamUnits u = side_units(side);
    EXPECT_NEAR(u.lineup, 55.0, 1e-9);
    EXPECT_NEAR(u.defense, 55.0, 1e-9);
    EXPECT_NEAR(u.rotation, 62.0, 1e-9);
    EXPECT_NEAR(u.bullpen, (0.28 * 58.0 + 0.24 * 48.0) / 0.52, 1e-9);

    // Clearing the bullpen of the same side shows that a side falls back to 30 just as a roster
    // does.
    side.bullpen.clear();
    EXPECT_EQ(side_units(side).bullpen, 30.0);
}

TEST(TeamPower, weights_sum_in_double_arithmetic_and_equal_units_give_their_value) {
    // The sum is compared exactly because rounding leaves it a little above the literal 0.227.
    // Weights added in another order could end on a different double and fail here.
    EXPECT_EQ(kPowerWeightSum, 0.22700000000000004);
    EXPECT_NE(kPowerWeightSum, 0.227);
    // Dividing by that same rounded sum is what brings equal units back to exactly 50. Dividing by
    // 0.227 could leave a tiny excess.
    EXPECT_EQ(team_power({50, 50, 50, 50}), 50.0);
    EXPECT_NEAR(team_power({52, 48, 50, 46}), 11.344 / kPowerWeightSum, 1e-12);
    EXPECT_NEAR(team_power({52, 48, 50, 46}), 49.9736, 1e-4);
}

TEST(HomeWinChance, equal_powers_give_the_home_edge_and_the_sides_sum_to_one) {
    EXPECT_NEAR(home_win_chance(50.0, 50.0), 1.0 / (1.0 + std::exp(-0.155)), 1e-15);
    EXPECT_NEAR(home_win_chance(20.0, 20.0), 0.5387, 1e-4);
    const double stronger_home = home_win_chance(55.0, 50.0);
    // Both values are the home team's chance; here the away side is the stronger one. The exponent
    // is -1.135 + 0.155 = -0.98, a chance of about 0.27, against about 0.78 when the home team has
    // the five points.
    const double stronger_away = home_win_chance(50.0, 55.0);
    EXPECT_GT(stronger_home, 0.5387);
    EXPECT_LT(stronger_away, 0.5);
    // Five points of power are worth S * 5 in the exponent.
    EXPECT_NEAR(stronger_home, 1.0 / (1.0 + std::exp(-(kPowerWeightSum * 5.0 + 0.155))), 1e-15);
}

TEST(GameDraw, uses_one_output_and_the_away_team_wins_a_tie) {
    // Output 0x80000000 gives u = 0.5 exactly.
    Rng rng = testing::rng_with_outputs(0x80000000u, 0u);
    // The copy is advanced by one output by hand. Equal states afterwards prove that the draw
    // consumed exactly one, which keeps later draws from the same stream in step.
    Rng copy = rng;
    EXPECT_FALSE(draw_home_win(rng, 0.5));
    rng_next(copy);
    EXPECT_EQ(rng, copy);

    rng = testing::rng_with_outputs(0x80000000u, 0u);
    // The next double above 0.5 is enough to win, so together with the refusal at 0.5 this pins
    // the test as u < chance. The generator is rebuilt first because the earlier draw moved it on.
    EXPECT_TRUE(draw_home_win(rng, std::nextafter(0.5, 1.0)));
    rng = testing::rng_with_outputs(0u, 0u);
    // With u = 0 a chance of zero must still lose; a comparison with <= would hand the home team
    // the game.
    EXPECT_FALSE(draw_home_win(rng, 0.0));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

TEST(StaffUnits, a_short_handed_program_is_rated_twenty_everywhere) {
    TeamRoster eight = testing::small_roster();
    eight.hitters.pop_back();
    EXPECT_EQ(staff_units(eight), kShortHandedUnits);
    TeamRoster no_arms = testing::small_roster(0);
    EXPECT_EQ(staff_units(no_arms), kShortHandedUnits);
    // Ratings do not matter then.
    for (Hitter& h : no_arms.hitters)
        h.ratings.fill(80.0);
    EXPECT_EQ(staff_units(no_arms), kShortHandedUnits);
}

TEST(StaffUnits, three_pitchers_all_start_and_leave_an_empty_bullpen) {
    const TeamRoster roster = testing::small_roster(3);  // starters rated 60, 58, 56
    // The three starters average 58, and as all of them start nobody is left to relieve.
    const TeamUnits u = staff_units(roster);
    EXPECT_NEAR(u.rotation, 58.0, 1e-9);
    EXPECT_EQ(u.bullpen, 30.0);
    EXPECT_NEAR(u.lineup, 50.0, 1e-9);
}

TEST(StaffUnits, the_four_best_start_and_the_rest_relieve_best_first) {
    const TeamRoster roster = testing::small_roster(7);  // 60 58 56 54 SP; 55 53 51 RP
    const TeamUnits u = staff_units(roster);
    EXPECT_NEAR(u.rotation, (60.0 + 58.0 + 56.0 + 54.0) / 4.0, 1e-9);
    // Three relievers use the first three weights, which add up to 0.72: 38.32 / 0.72 is about
    // 53.22.
    EXPECT_NEAR(u.bullpen, (0.28 * 55 + 0.24 * 53 + 0.20 * 51) / 0.72, 1e-9);
}

TEST(CardUnits, the_closer_and_setup_man_lead_the_bullpen) {
    const TeamRoster roster = testing::small_roster(7);
    CheckedCard card;
    card.order = testing::fill_order_lineup();
    // These are indices into the roster's pitchers, not ratings: 0 to 3 are the starters 60, 58,
    // 56 and 54, and 4 to 6 the relievers 55, 53 and 51.
    card.rotation = {0, 1, 2, 4};  // the 55 reliever starts, the 54 starter does not
    card.closer = 6;               // the 51
    card.setup = 3;                // the 54
    const TeamUnits u = card_units(roster, card);
    EXPECT_NEAR(u.rotation, (60.0 + 58.0 + 56.0 + 55.0) / 4.0, 1e-9);
    // Closer 51 and setup 54 first, then the 53, the last arm left.
    EXPECT_NEAR(u.bullpen, (0.28 * 51 + 0.24 * 54 + 0.20 * 53) / 0.72, 1e-9);

    // Without them the staff's order: listed relievers carry the role's edge,
    // so the 53 goes first and the 54 starter ties the 51 reliever.
    card.closer.reset();
    card.setup.reset();
    // The role's edge only decides the order. The weights still apply to the plain ratings 53, 54
    // and 51, giving about 52.78.
    EXPECT_NEAR(card_units(roster, card).bullpen, (0.28 * 53 + 0.24 * 54 + 0.20 * 51) / 0.72, 1e-9);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
