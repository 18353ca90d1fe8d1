// The plate-appearance model: rates from ratings, fatigue, the catcher's
// framing, the category, fielder and kind draws, and the condensed odds.
#include "engine/sim/outcome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sim/draws.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::make_hitter;
using testing::make_pitcher;
using testing::TestGame;

Hitter batter(Hand bats) {
    Hitter h = make_hitter(1, Position::Left);
    h.bats = bats;
    return h;
}

// The percent is the pitcher's readiness. At the default of 100 rest adds no fatigue; lower values
// matter to the tests that derive the shift from the pitcher himself.
Pitcher pitcher(Hand throws, std::uint8_t percent = 100) {
    Pitcher p = make_pitcher(2, Position::SP, 50.0, percent);
    p.throws = throws;
    return p;
}

void set(Hitter& h, HitterRating r, double v) {
    h.ratings[static_cast<std::size_t>(r)] = v;
}
void set(Pitcher& p, PitcherRating r, double v) {
    p.ratings[static_cast<std::size_t>(r)] = v;
}

TEST(OutcomeRates, average_players_by_hands) {
    struct Row {
        const char* name;
        Hand bats, throws;
        double k, bb, hr, hit_factor, in_play, reach;
    };
    // Only two sets of rates occur: same hands favour the pitcher, with more strikeouts and fewer
    // walks, homers and hits. A switch hitter gets the opposite-hands numbers against either arm.
    const Row rows[] = {
        {"opposite hands", Hand::L, Hand::R, 0.214985, 0.111034, 0.023005, 1.02, 0.626976, 0.3906},
        {"right against right", Hand::R, Hand::R, 0.24893, 0.099176, 0.018275, 0.96, 0.609619,
         0.3573},
        {"left against left", Hand::L, Hand::L, 0.24893, 0.099176, 0.018275, 0.96, 0.609619,
         0.3573},
        {"switch hitter against a righty", Hand::S, Hand::R, 0.214985, 0.111034, 0.023005, 1.02,
         0.626976, 0.3906},
        {"switch hitter against a lefty", Hand::S, Hand::L, 0.214985, 0.111034, 0.023005, 1.02,
         0.626976, 0.3906},
    };
    for (const Row& r : rows) {
        const OutcomeRates o =
            outcome_rates(batter(r.bats), pitcher(r.throws), 0.0, HomeBatting::No);
        EXPECT_NEAR(o.strikeout, r.k, 1e-9) << r.name;
        EXPECT_NEAR(o.walk, r.bb, 1e-9) << r.name;
        EXPECT_NEAR(o.hit_by_pitch, 0.024, 1e-12) << r.name;
        EXPECT_NEAR(o.home_run, r.hr, 1e-9) << r.name;
        EXPECT_NEAR(o.hit_factor, r.hit_factor, 1e-12) << r.name;
        EXPECT_NEAR(in_play_weight(o), r.in_play, 1e-9) << r.name;
        EXPECT_NEAR(o.grounder_double, 0.12, 1e-12) << r.name;
        EXPECT_NEAR(o.outfield_double, 0.31, 1e-12) << r.name;
        EXPECT_NEAR(o.outfield_triple, 0.05, 1e-12) << r.name;
        // Average power makes the exponent zero, and exp(0) is exactly 1, so no tolerance is
        // needed.
        EXPECT_EQ(o.ground_weight, 1.0) << r.name;
        EXPECT_EQ(o.fly_weight, 1.0) << r.name;

        const ExpectedRates e = expected_rates(o);
        // The expected reach is written to four decimals, hence a tolerance of half a unit in the
        // last place.
        EXPECT_NEAR(e.reach, r.reach, 5e-5) << r.name;
        EXPECT_NEAR(e.k, r.k, 1e-9) << r.name;  // the five weights sum to one here
        EXPECT_NEAR(e.hr, r.hr, 1e-9) << r.name;
    }
}

TEST(OutcomeRates, home_batter_hits_as_if_two_points_better) {
    Hitter away = batter(Hand::R);
    set(away, HitterRating::Contact, 57.0);
    set(away, HitterRating::Power, 44.0);
    // The copy is taken before the away hitter is raised, so home keeps 57 and 44 while away gets
    // 59 and 46. If the home edge touched another rating that affects the rates, the exact
    // comparison would fail.
    Hitter home = away;
    set(away, HitterRating::Contact, 59.0);
    set(away, HitterRating::Power, 46.0);
    const Pitcher p = pitcher(Hand::L);
    EXPECT_EQ(outcome_rates(home, p, 0.0, HomeBatting::Yes),
              outcome_rates(away, p, 0.0, HomeBatting::No));
    // Shows that the flag has an effect at all for the same hitter.
    EXPECT_NE(outcome_rates(home, p, 0.0, HomeBatting::Yes),
              outcome_rates(home, p, 0.0, HomeBatting::No));
}

TEST(OutcomeRates, fatigue_lowers_stuff_and_control_but_not_iq) {
    const Hitter h = batter(Hand::L);
    Pitcher tired = pitcher(Hand::R);
    set(tired, PitcherRating::Iq, 63.0);
    // Copied after the iq is set, so both have 63. The other three ratings drop from 50 to 43,
    // which is what a shift of 7 should do; if fatigue lowered iq as well, the two results would
    // differ.
    Pitcher weaker = tired;
    set(weaker, PitcherRating::Fastball, 43.0);
    set(weaker, PitcherRating::Offspeed, 43.0);
    set(weaker, PitcherRating::Control, 43.0);
    EXPECT_EQ(outcome_rates(h, tired, 7.0, HomeBatting::No),
              outcome_rates(h, weaker, 0.0, HomeBatting::No));
}

TEST(OutcomeRates, power_sends_the_ball_to_the_outfield) {
    Hitter h = batter(Hand::L);
    set(h, HitterRating::Power, 80.0);
    const OutcomeRates o = outcome_rates(h, pitcher(Hand::R), 0.0, HomeBatting::No);
    // Thirty points above average at 0.012 a point is 0.36. Ground weight moves by the same
    // exponent with the sign reversed.
    EXPECT_DOUBLE_EQ(o.fly_weight, std::exp(0.36));
    EXPECT_DOUBLE_EQ(o.ground_weight, std::exp(-0.36));
}

TEST(FatigueShift, rest_and_pitches_past_the_fresh_limit) {
    struct Row {
        std::uint8_t percent;
        std::uint32_t limit, pitches;
        double shift;
    };
    // Two terms add up. Each pitch beyond the limit minus twenty costs 0.5, and each point of
    // readiness missing from 100 costs 0.15. The last row gives 40 * 0.15 = 6 for rest and (80 -
    // 70) * 0.5 = 5 for pitches, so 11.
    const Row rows[] = {
        {100, 100, 80, 0.0},  // within limit minus twenty
        {100, 100, 81, 0.5},   {100, 100, 95, 7.5}, {100, 100, 130, 25.0},
        {100, 100, 200, 25.0},  // the pitch term stops at 25
        {100, 15, 4, 2.0},      // a limit under twenty: every pitch counts
        {80, 100, 0, 3.0},     {0, 100, 0, 15.0},   {0, 100, 100, 25.0},  // so does the total
        {60, 90, 80, 11.0},
    };
    Pitcher p = pitcher(Hand::R);
    for (const Row& r : rows) {
        p.readiness.percent = r.percent;
        PitcherStint stint;
        // The stint holds a pointer, so it sees the readiness set on p for this row.
        stint.pitcher = &p;
        stint.limit = r.limit;
        stint.line.pitches = r.pitches;
        // The cast prints the percent as a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_DOUBLE_EQ(fatigue_shift(stint), r.shift)
            << int(r.percent) << "% " << r.pitches << "/" << r.limit;
    }
}

TEST(CatcherFraming, good_framer_gains_strikes_and_is_credited) {
    TestGame t;  // the home catcher has glove 70 and is a listed C
    t.at_bat(kAway, 1, 0, 0);
    FieldedTeam& field = t.game.sides[kHome];
    // The exponents below rest on this value: 2.0 * 0.012 = 0.024. If the fixture's catcher
    // changes, the test stops here rather than at the rates.
    ASSERT_DOUBLE_EQ(field.catcher_frame, 2.0);
    const OutcomeRates raw = outcome_rates(batter(Hand::L), pitcher(Hand::R), 0.0, HomeBatting::No);
    // Besides returning new rates, the call books the credit on the catcher's and the pitcher's
    // lines, which are checked below.
    const OutcomeRates framed = frame_rates(field, raw);

    EXPECT_DOUBLE_EQ(framed.strikeout, raw.strikeout * std::exp(0.024));
    EXPECT_DOUBLE_EQ(framed.walk, raw.walk * std::exp(-0.024));
    EXPECT_EQ(framed.home_run, raw.home_run);
    // Fewer walks and more strikeouts make both terms negative, about -0.0012 and -0.0020. The
    // sign is turned before booking, so good framing shows as a gain of about 0.0032 for the
    // catcher and the same for the pitcher's def.
    const double credit =
        0.472 * (framed.walk - raw.walk) - 0.377 * (framed.strikeout - raw.strikeout);
    EXPECT_LT(credit, 0.0);
    EXPECT_DOUBLE_EQ(field.lines[0].frm, -credit);
    EXPECT_DOUBLE_EQ(field.lines[0].fld, -credit);
    EXPECT_DOUBLE_EQ(current_stint(field).line.def, -credit);
}

TEST(CatcherFraming, nobody_behind_the_plate_changes_nothing) {
    TestGame t;
    t.at_bat(kAway, 1, 0, 0);
    FieldedTeam& field = t.game.sides[kHome];
    field.fielders[0].position = Position::DH;  // the catcher moved off, nobody at C
    field.fielders[8].position = Position::First;
    // The framing value is kept in the team, not looked up for each batter, so it has to be
    // refreshed after positions change.
    refresh_catcher_values(field);
    const OutcomeRates raw = outcome_rates(batter(Hand::L), pitcher(Hand::R), 0.0, HomeBatting::No);
    EXPECT_EQ(frame_rates(field, raw), raw);
    for (const BattingLine& l : field.lines)
        EXPECT_EQ(l.frm, 0.0);
    EXPECT_EQ(current_stint(field).line.def, 0.0);
}

TEST(PlateDraws, category_fielder_and_kind_in_order) {
    const OutcomeRates r = outcome_rates(batter(Hand::L), pitcher(Hand::R), 0.0, HomeBatting::No);
    // Cumulative: K 0.214985, BB 0.326019, HBP 0.350019, HR 0.373024, then in play.
    struct Row {
        double u;
        PlateOutcome want;
    };
    // The values sit close to the category boundaries: 0.2149 and 0.2150 fall on either side of
    // the strikeout's end at 0.214985. Each outcome must use exactly one draw.
    const Row rows[] = {{0.0, PlateOutcome::Strikeout},  {0.2149, PlateOutcome::Strikeout},
                        {0.2150, PlateOutcome::Walk},    {0.3261, PlateOutcome::HitByPitch},
                        {0.3501, PlateOutcome::HomeRun}, {0.3731, PlateOutcome::InPlay},
                        {0.9999, PlateOutcome::InPlay}};
    for (const Row& row : rows) {
        ScriptedDraws d{row.u};
        EXPECT_EQ(draw_plate_outcome(r, d), row.want) << row.u;
        EXPECT_TRUE(d.all_used());
    }

    // Average power: fielder weights 0.09 .15 .16 .12 .15 .18 .15 of 1.0.
    struct Ball {
        double fielder_u, kind_u;
        BallInPlay want;
    };
    // The first draw picks the fielder; the running sums are 0.09, 0.24, 0.40, 0.52, 0.67, 0.85
    // and 1.0, so 0.30 is short. The second picks the kind, on a scale that depends on the
    // fielder: 0.68 is still a fly in the outfield, 0.70 already a liner, while infielders get
    // grounders, liners and pops.
    const Ball balls[] = {
        {0.0, 0.0, {Position::First, BattedBall::Ground}},
        {0.10, 0.77, {Position::Second, BattedBall::Line}},
        {0.30, 0.886, {Position::Short, BattedBall::Pop}},
        {0.45, 0.5, {Position::Third, BattedBall::Ground}},
        {0.60, 0.68, {Position::Left, BattedBall::Fly}},
        {0.70, 0.70, {Position::Center, BattedBall::Line}},
        {0.99, 0.2, {Position::Right, BattedBall::Fly}},
    };
    for (const Ball& b : balls) {
        ScriptedDraws d{b.fielder_u, b.kind_u};
        EXPECT_EQ(draw_ball_in_play(r, d), b.want) << b.fielder_u << " " << b.kind_u;
        EXPECT_TRUE(d.all_used());
    }
}

TEST(PlateDraws, crowded_categories_keep_the_in_play_floor) {
    OutcomeRates r;
    r.strikeout = 0.6;
    r.walk = 0.3;
    r.hit_by_pitch = 0.05;
    r.home_run = 0.05;  // 1.0 together; the ball in play still weighs 0.05
    EXPECT_EQ(in_play_weight(r), kMinInPlayWeight);
    // The weights add to 1.05, so draws are scaled by that total. Homers run from 0.95 / 1.05 to
    // 1.0 / 1.05, and 0.99 / 1.05 falls inside; the next draw lies just past the end and must be
    // in play.
    ScriptedDraws home_run{0.99 / 1.05 - 1e-9};
    EXPECT_EQ(draw_plate_outcome(r, home_run), PlateOutcome::HomeRun);
    ScriptedDraws in_play{1.0 / 1.05 + 1e-9};
    EXPECT_EQ(draw_plate_outcome(r, in_play), PlateOutcome::InPlay);
}

TEST(PlateDraws, scripted_uniforms_choose_as_the_generator_does) {
    const std::vector<double> weights = {0.09, 0.15, 0.16, 0.12, 0.15, 0.18, 0.15};
    Rng rng = rng_from_key(99);
    for (int i = 0; i < 2000; ++i) {
        // The copy is taken before rng_weighted advances the generator, so both choices start from
        // the same state and read the same uniform.
        Rng copy = rng;
        const std::size_t from_rng = rng_weighted(rng, weights);
        EXPECT_EQ(pick_weighted(rng_float(copy), weights), from_rng);
    }
}

TEST(LineupOdds, averages_hitters_against_a_fresh_pitcher) {
    Hitter slugger = batter(Hand::R);
    set(slugger, HitterRating::Power, 75.0);
    const Hitter plain = batter(Hand::L);
    const Pitcher rested = pitcher(Hand::R, 100);

    const std::vector<Hitter> none;
    // An empty lineup gives default rates instead of dividing by zero hitters.
    EXPECT_EQ(lineup_odds(none, rested, HomeBatting::No), ExpectedRates{});

    const std::vector<Hitter> one = {slugger};
    EXPECT_EQ(lineup_odds(one, rested, HomeBatting::Yes),
              expected_rates(outcome_rates(slugger, rested, 0.0, HomeBatting::Yes)));

    const std::vector<Hitter> two = {slugger, plain};
    const ExpectedRates a = expected_rates(outcome_rates(slugger, rested, 0.0, HomeBatting::No));
    const ExpectedRates b = expected_rates(outcome_rates(plain, rested, 0.0, HomeBatting::No));
    const ExpectedRates avg = lineup_odds(two, rested, HomeBatting::No);
    // Rates are worked out for each hitter and then averaged; averaging the ratings first would
    // give other numbers, because the rates are not linear in them.
    EXPECT_EQ(avg.reach, (a.reach + b.reach) / 2.0);
    EXPECT_EQ(avg.k, (a.k + b.k) / 2.0);
    EXPECT_EQ(avg.hr, (a.hr + b.hr) / 2.0);

    // Worn out: fastball, offspeed and control 15 points lower.
    const Pitcher spent = pitcher(Hand::R, 0);
    Pitcher weaker = pitcher(Hand::R, 100);
    set(weaker, PitcherRating::Fastball, 35.0);
    set(weaker, PitcherRating::Offspeed, 35.0);
    set(weaker, PitcherRating::Control, 35.0);
    EXPECT_EQ(lineup_odds(one, spent, HomeBatting::No), lineup_odds(one, weaker, HomeBatting::No));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
