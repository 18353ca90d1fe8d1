// Balls in play: every row of the fielding table played with chosen draws, the
// fielder's chances, the shared bookkeeping, and credits that average out for
// a fielder rated 50.
#include "engine/sim/fielding.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sim/draws.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::make_hitter;
using testing::TestGame;

OutcomeRates average_rates() {
    Hitter h = make_hitter(1, Position::Left);
    h.bats = Hand::L;
    Pitcher p = testing::make_pitcher(2, Position::SP, 50.0, 100);
    return outcome_rates(h, p, 0.0, HomeBatting::No);
}

void set(Hitter& h, HitterRating r, double v) {
    h.ratings[static_cast<std::size_t>(r)] = v;
}

TEST(FieldingGlove, glove_of_the_group_less_the_out_of_position_price) {
    Hitter h = make_hitter(1, Position::Short);
    set(h, HitterRating::CGlove, 40.0);
    set(h, HitterRating::IfGlove, 66.0);
    set(h, HitterRating::OfGlove, 58.0);
    EXPECT_EQ(fielding_glove(h, Position::Short), 66.0);
    EXPECT_EQ(fielding_glove(h, Position::Second), 63.0);
    EXPECT_EQ(fielding_glove(h, Position::First), 64.0);
    EXPECT_EQ(fielding_glove(h, Position::Center), 53.0);
    EXPECT_EQ(fielding_glove(h, Position::C), 32.0);
}

TEST(BallChances, what_the_fielder_changes_by_kind) {
    const OutcomeRates r = average_rates();
    // Glove 70 at his own spot: scaled glove 2.
    const BallChances pop = ball_chances(Position::Short, BattedBall::Pop, r, 2.0, 2.0, 2.0);
    EXPECT_EQ(pop.hit, average_chances(Position::Short, BattedBall::Pop, r).hit);
    EXPECT_DOUBLE_EQ(pop.error, 0.022 * std::exp(-0.7));
    EXPECT_EQ(pop.infield_hit, 0.0);

    const double range = 0.065 * 2.0 + 0.03 * 1.0;  // CF with glove 2, speed 1
    EXPECT_DOUBLE_EQ(ball_chances(Position::Center, BattedBall::Line, r, 2.0, 1.0, 0.0).hit,
                     0.688 * 1.02 * std::exp(-range / 3.0));
    EXPECT_DOUBLE_EQ(ball_chances(Position::Center, BattedBall::Fly, r, 2.0, 1.0, 0.0).hit,
                     0.186 * 1.02 * std::exp(-range));

    // The first baseman: no legs in his range, no throwing error, no arm against infield hits.
    const BallChances first = ball_chances(Position::First, BattedBall::Ground, r, 0.0, 3.0, -3.0);
    EXPECT_EQ(first.hit, average_chances(Position::First, BattedBall::Ground, r).hit);
    EXPECT_EQ(first.throwing_error, 0.0);
    EXPECT_DOUBLE_EQ(first.infield_hit, 0.08);

    // A strong third baseman's arm cuts infield hits and bad throws.
    const BallChances third = ball_chances(Position::Third, BattedBall::Ground, r, 0.0, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(third.infield_hit, 0.08 * std::exp(-0.42));
    EXPECT_DOUBLE_EQ(third.throwing_error, 0.04 * std::exp(-0.7));

    OutcomeRates hot = r;
    hot.hit_factor = 4.0;  // a line drive would be a hit 2.75 times out of one
    EXPECT_EQ(average_chances(Position::Left, BattedBall::Line, hot).hit, 0.9);
    hot.speed = 4.5;  // a batter the ratings scale never makes
    EXPECT_EQ(average_chances(Position::Short, BattedBall::Ground, hot).infield_hit, 0.5);
}

// One row of the fielding table: the ball, the draws, what it became.
struct BallRow {
    const char* name;
    Position fielder;
    BattedBall kind;
    ScriptedDraws draws;
    BallResult result;
    std::optional<Position> outfielder;
    PopUp pop = PopUp::No;
    bool out = false;  // a play an average fielder makes: oaa above zero
};

TEST(ResolveBallInPlay, each_row_of_the_table) {
    const BallRow rows[] = {
        // a. Hits and where they go.
        {"grounder through the right side",
         Position::First,
         BattedBall::Ground,
         {0.0, 0.5},
         BallResult::Single,
         Position::Right},
        {"grounder down the line at first",
         Position::First,
         BattedBall::Ground,
         {0.0, 0.1},
         BallResult::Double,
         Position::Right},
        {"liner past the first baseman stays a single",
         Position::First,
         BattedBall::Line,
         {0.0},
         BallResult::Single,
         Position::Right},
        {"up the middle past second",
         Position::Second,
         BattedBall::Ground,
         {0.0, 0.4},
         BallResult::Single,
         Position::Center},
        {"through the hole at second",
         Position::Second,
         BattedBall::Ground,
         {0.0, 0.6},
         BallResult::Single,
         Position::Right},
        {"through the hole at short",
         Position::Short,
         BattedBall::Ground,
         {0.0, 0.4},
         BallResult::Single,
         Position::Left},
        {"up the middle past short",
         Position::Short,
         BattedBall::Pop,
         {0.0, 0.6},
         BallResult::Single,
         Position::Center},
        {"down the line at third",
         Position::Third,
         BattedBall::Ground,
         {0.0, 0.05},
         BallResult::Double,
         Position::Left},
        {"past third for one",
         Position::Third,
         BattedBall::Ground,
         {0.0, 0.5},
         BallResult::Single,
         Position::Left},
        {"single to left",
         Position::Left,
         BattedBall::Fly,
         {0.0, 0.5},
         BallResult::Single,
         Position::Left},
        {"double to center",
         Position::Center,
         BattedBall::Line,
         {0.0, 0.7},
         BallResult::Double,
         Position::Center},
        {"triple to right",
         Position::Right,
         BattedBall::Fly,
         {0.0, 0.99},
         BallResult::Triple,
         Position::Right},
        // b. Fielding errors.
        {"booted grounder",
         Position::Short,
         BattedBall::Ground,
         {0.99, 0.0},
         BallResult::ReachedOnError,
         std::nullopt},
        {"dropped fly",
         Position::Right,
         BattedBall::Fly,
         {0.99, 0.0},
         BallResult::ReachedOnError,
         std::nullopt},
        // c. Caught in the air.
        {"liner caught at short",
         Position::Short,
         BattedBall::Line,
         {0.99, 0.99},
         BallResult::LineOut,
         std::nullopt,
         PopUp::No,
         true},
        {"liner caught in left",
         Position::Left,
         BattedBall::Line,
         {0.99, 0.99},
         BallResult::LineOut,
         std::nullopt,
         PopUp::No,
         true},
        {"fly caught in center",
         Position::Center,
         BattedBall::Fly,
         {0.99, 0.99},
         BallResult::FlyOut,
         std::nullopt,
         PopUp::No,
         true},
        {"pop-up to second",
         Position::Second,
         BattedBall::Pop,
         {0.99, 0.99},
         BallResult::FlyOut,
         std::nullopt,
         PopUp::Yes,
         true},
        // d. Infield hit, no outfielder.
        {"beats the throw from short",
         Position::Short,
         BattedBall::Ground,
         {0.99, 0.99, 0.0},
         BallResult::Single,
         std::nullopt},
        // e. Throwing error.
        {"throw from third gets away",
         Position::Third,
         BattedBall::Ground,
         {0.99, 0.99, 0.99, 0.0},
         BallResult::ReachedOnError,
         std::nullopt},
        // f. Ground out.
        {"routine grounder to second",
         Position::Second,
         BattedBall::Ground,
         {0.99, 0.99, 0.99, 0.99},
         BallResult::GroundOut,
         std::nullopt,
         PopUp::No,
         true},
        {"first baseman never throws it away",
         Position::First,
         BattedBall::Ground,
         {0.99, 0.99, 0.99, 0.0},
         BallResult::GroundOut,
         std::nullopt,
         PopUp::No,
         true},
    };
    const OutcomeRates rates = average_rates();
    for (const BallRow& row : rows) {
        TestGame t;
        t.at_bat(kAway, 3, 0, 0);
        ScriptedDraws draws = row.draws;
        const BallOutcome got = resolve_ball_in_play(t.game, row.fielder, row.kind, rates, draws);
        EXPECT_EQ(got.result, row.result) << row.name;
        EXPECT_EQ(got.outfielder, row.outfielder) << row.name;
        EXPECT_EQ(got.pop_up, row.pop) << row.name;
        EXPECT_TRUE(draws.all_used()) << row.name << ": " << draws.used << " draws used";
        EXPECT_EQ(t.game.play_zone, row.fielder) << row.name;

        // Credits go to the drawn fielder and behind the pitcher; nothing is counted.
        const FieldedTeam& field = t.game.sides[kHome];
        const BattingLine& line = field.lines[static_cast<std::size_t>(
            index_of(row.fielder))];  // spot = position in the fixture
        EXPECT_EQ(line.oaa > 0.0, row.out) << row.name;
        EXPECT_DOUBLE_EQ(line.fld, line.rng + line.arm) << row.name;
        EXPECT_DOUBLE_EQ(field.pitchers.back().line.def, line.fld) << row.name;
        EXPECT_EQ(t.game.outs, 0) << row.name;
        EXPECT_EQ(line.po + line.a + line.e, 0u) << row.name;
        EXPECT_EQ(field.errors, 0u) << row.name;
        if (row.kind != BattedBall::Ground) {
            EXPECT_EQ(line.arm, 0.0) << row.name;
        }
    }
}

TEST(ResolveBallInPlay, outfield_hit_is_never_a_single_when_extra_bases_fill_the_odds) {
    OutcomeRates r = average_rates();
    r.outfield_double = 0.75;
    r.outfield_triple = 0.5;
    for (double u : {0.0, 0.3, 0.59}) {
        TestGame t;
        t.at_bat(kAway, 1, 0, 0);
        ScriptedDraws d{0.0, u};
        EXPECT_EQ(resolve_ball_in_play(t.game, Position::Left, BattedBall::Fly, r, d).result,
                  BallResult::Double)
            << u;
    }
    TestGame t;
    t.at_bat(kAway, 1, 0, 0);
    ScriptedDraws d{0.0, 0.61};
    EXPECT_EQ(resolve_ball_in_play(t.game, Position::Left, BattedBall::Fly, r, d).result,
              BallResult::Triple);
}

TEST(ResolveBallInPlay, known_credits_for_an_average_shortstop) {
    // Ground ball to an average SS: hit 0.24378, error 0.088, infield hit 0.08,
    // bad throw 0.03; all four miss, so he made a play an average fielder makes
    // with P = (1-0.24378)(1-0.088)(1-0.08)(1-0.03).
    TestGame t;
    t.at_bat(kAway, 1, 0, 0);
    ScriptedDraws d{0.99, 0.99, 0.99, 0.99};
    resolve_ball_in_play(t.game, Position::Short, BattedBall::Ground, average_rates(), d);
    const double p = (1 - 0.24378) * (1 - 0.088) * (1 - 0.08) * (1 - 0.03);
    const double v2 = 0.08 * 0.549 + 0.92 * (0.97 * -0.442 + 0.03 * 0.486);
    const double v = 0.24378 * 0.549 + (1 - 0.24378) * (0.088 * 0.486 + 0.912 * v2);
    const BattingLine& ss = t.game.sides[kHome].lines[3];
    EXPECT_NEAR(ss.oaa, 1.0 - p, 1e-12);
    EXPECT_NEAR(ss.rng, v - v2, 1e-12);
    EXPECT_NEAR(ss.arm, v2 + 0.442, 1e-12);
}

// Mean credits per ball over many real balls in play with the game's generator.
struct CreditMeans {
    double oaa = 0.0, runs = 0.0, runs_error = 0.0;
};

CreditMeans credit_means(double glove) {
    TestGame t;
    for (LineupEntry& e : t.home.lineup) {
        set(e.hitter, HitterRating::IfGlove, glove);
        set(e.hitter, HitterRating::OfGlove, glove);
    }
    t.at_bat(kAway, 1, 0, 0);
    Rng rng = rng_from_key(20260);
    const OutcomeRates rates = average_rates();
    FieldedTeam& field = t.game.sides[kHome];

    constexpr int kBalls = 100000;
    double sum_oaa = 0.0, sum = 0.0, sum_sq = 0.0;
    for (int i = 0; i < kBalls; ++i) {
        const BallInPlay ball = draw_ball_in_play(rates, rng);
        const double def_before = field.pitchers.back().line.def;
        double oaa_before = 0.0;
        for (const BattingLine& l : field.lines)
            oaa_before += l.oaa;
        resolve_ball_in_play(t.game, ball.fielder, ball.kind, rates, rng);
        double oaa_after = 0.0;
        for (const BattingLine& l : field.lines)
            oaa_after += l.oaa;
        const double runs = field.pitchers.back().line.def - def_before;
        sum_oaa += oaa_after - oaa_before;
        sum += runs;
        sum_sq += runs * runs;
    }
    const double mean = sum / kBalls;
    const double sd = std::sqrt(sum_sq / kBalls - mean * mean);
    return {sum_oaa / kBalls, mean, sd / std::sqrt(double(kBalls))};
}

TEST(FieldingCredits, average_fielder_nets_zero_and_a_good_glove_saves_runs) {
    // Each ball's run credit has a spread of about 0.45 runs, so the mean of
    // 100,000 balls has a standard error of about 0.0014. Five standard errors
    // (about 0.007 runs a ball) almost never fails by chance with an unbiased
    // model, yet a bias of one hundredth of a run per ball would show. The
    // seed is fixed, so the figure itself never changes between runs.
    const CreditMeans avg = credit_means(50.0);
    EXPECT_NEAR(avg.runs, 0.0, 5.0 * avg.runs_error);
    EXPECT_NEAR(avg.oaa, 0.0, 0.01);  // plays above average: a spread under 0.5 a ball
    EXPECT_LT(avg.runs_error, 0.002);

    const CreditMeans good = credit_means(70.0);
    EXPECT_GT(good.runs, 5.0 * good.runs_error);
    EXPECT_GT(good.oaa, 0.01);
}

TEST(FieldingBookkeeping, credits_and_outs_at_first) {
    TestGame t;
    t.at_bat(kAway, 2, 0, 0);
    FieldedTeam& field = t.game.sides[kHome];
    credit_fielder(field, Position::Center, 0.5, 0.25, -0.125);
    EXPECT_EQ(field.lines[6].oaa, 0.5);
    EXPECT_EQ(field.lines[6].fld, 0.125);
    EXPECT_EQ(field.pitchers.back().line.def, 0.125);
    field.fielders[6].position = Position::DH;  // nobody in center now
    credit_fielder(field, Position::Center, 1.0, 1.0, 1.0);
    EXPECT_EQ(field.pitchers.back().line.def, 0.125);

    ground_out(t.game, Position::First);  // unassisted
    EXPECT_EQ(field.lines[1].po, 1u);
    EXPECT_EQ(field.lines[1].a, 0u);
    ground_out(t.game, Position::Short);
    EXPECT_EQ(field.lines[3].a, 1u);
    EXPECT_EQ(field.lines[1].po, 2u);
    EXPECT_EQ(t.game.outs, 2);
    EXPECT_EQ(field.pitchers.back().line.outs, 2u);
    EXPECT_EQ(field.lines[0].fo, 2u);
    EXPECT_EQ(field.lines[6].fo, 0u);  // the DHs play no defence
    EXPECT_EQ(field.lines[8].fo, 0u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
