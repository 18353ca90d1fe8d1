/*
 * Turns a ball hit toward one fielder into a hit, an out or an error, and books what he was worth
 * on it. The game's path enters at resolve_ball_in_play, which reads the fielder's ratings, gets
 * his chances and an average fielder's from ball_chances, then draws one test after another. A hit
 * goes on to place_hit for its kind and its outfielder. Credits reach the batting line and the
 * current pitching stint through credit_fielder, while outs are left to ground_out and other
 * callers. Lookups by position go through spot_fielding, so an empty position is handled in one
 * place.
 */
#include "engine/sim/fielding.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/sim/manager.hpp"
#include "engine/sim/plays.hpp"

namespace tp {

namespace {

// What a fielder's glove, legs and arm are worth at each ball-fielding spot.
struct FielderModel {
    double glove_range;     // range per scaled glove point
    double speed_range;     // range per scaled speed point
    double arm_vs_legs;     // how much his arm cuts infield hits
    double throwing_error;  // chance of a bad throw with an average arm
};
// 1B, 2B, SS, 3B, LF, CF, RF.
constexpr std::array<FielderModel, 7> kFielderModels = {{
    {0.09, 0.0, 0.0, 0.0},
    {0.04, 0.026, 0.04, 0.012},
    {0.02, 0.034, 0.15, 0.03},
    {0.028, 0.0, 0.21, 0.04},
    {0.045, 0.013, 0.0, 0.0},
    {0.065, 0.03, 0.0, 0.0},
    {0.045, 0.013, 0.0, 0.0},
}};

// The table starts at first base, whose index is 1, hence the minus one. The check has to come
// first, or a position outside the table would index past its ends.
const FielderModel& model_of(Position fielder) {
    TP_CHECK(is_infield(fielder) || is_outfield(fielder), "{} does not field balls in play",
             position_text(fielder));
    return kFielderModels[static_cast<std::size_t>(index_of(fielder) - 1)];
}

// Hit base and error base of each kind of ball: ground, line, pop, fly.
constexpr std::array<double, 4> kHitBase = {0.239, 0.688, 0.02, 0.186};
constexpr std::array<double, 4> kErrorBase = {0.088, 0.022, 0.022, 0.022};

// Caps keep a weak fielder or a fast batter from making a hit certain, since the exponentials have
// no upper limit of their own.
constexpr double kHitCap = 0.9;
constexpr double kInfieldHitCap = 0.5;

// The enum's order must stay ground, line, pop, fly, because its value indexes kHitBase and
// kErrorBase directly.
std::size_t kind_index(BattedBall kind) {
    return static_cast<std::size_t>(kind);
}

// The average value of a hit off this ball.
double hit_value(Position fielder, BattedBall kind, const OutcomeRates& r) {
    if (is_outfield(fielder)) {
        const double single = std::max(1.0 - r.outfield_double - r.outfield_triple, 0.0);
        return single * kSingleRuns + r.outfield_double * kDoubleRuns +
               r.outfield_triple * kTripleRuns;
    }
    // These cases mirror place_hit: a corner grounder can become a double, and other balls to
    // infielders are singles. Change both together, or the credits stop matching the hits that are
    // drawn.
    if (kind == BattedBall::Ground && (fielder == Position::First || fielder == Position::Third))
        return (1.0 - r.grounder_double) * kSingleRuns + r.grounder_double * kDoubleRuns;
    return kSingleRuns;
}

// Which hit it is and which outfielder ends up with it.
template <class Draws>
BallOutcome place_hit(Position fielder, BattedBall kind, const OutcomeRates& r, Draws& draws) {
    BallOutcome out;
    out.result = BallResult::Single;
    switch (fielder) {
        case Position::First:
            out.outfielder = Position::Right;
            break;
        case Position::Second:
            out.outfielder = 0.5 > draw_float(draws) ? Position::Center : Position::Right;
            break;
        case Position::Short:
            out.outfielder = 0.5 > draw_float(draws) ? Position::Left : Position::Center;
            break;
        case Position::Third:
            out.outfielder = Position::Left;
            break;
        default: {
            // An outfielder plays the hit himself. One weighted draw picks its length, with the
            // single's weight held at zero or more in case the other two add up past 1.
            out.outfielder = fielder;
            const std::array<double, 3> weights = {
                std::max(1.0 - r.outfield_double - r.outfield_triple, 0.0), r.outfield_double,
                r.outfield_triple};
            static constexpr std::array<BallResult, 3> kHits = {
                BallResult::Single, BallResult::Double, BallResult::Triple};
            out.result = kHits[draw_weighted(draws, weights)];
            return out;
        }
    }
    // A grounder past the corner men can go for two.
    if (kind == BattedBall::Ground && (fielder == Position::First || fielder == Position::Third) &&
        r.grounder_double > draw_float(draws))
        out.result = BallResult::Double;
    return out;
}

}  // namespace

double fielding_glove(const Hitter& hitter, Position position) {
    double glove = 0.0;
    if (position == Position::C)
        glove = rating(hitter, HitterRating::CGlove);
    else if (is_infield(position))
        glove = rating(hitter, HitterRating::IfGlove);
    else if (is_outfield(position))
        glove = rating(hitter, HitterRating::OfGlove);
    else
        TP_CHECK(false, "no glove at {}", position_text(position));
    // The penalty comes off the raw rating, so callers scale the result afterwards.
    return glove - position_penalty(hitter.listed, position);
}

namespace {

// The first spot fielding `position`, or kSpots. Every play asks this several
// times, and a walk along the order stops at a different spot each time, a
// branch that mostly guesses wrong; the team's table names the spot, and the
// walk is left for when the table no longer matches the fielders.
std::size_t spot_fielding(const FieldedTeam& team, Position position) {
    const std::size_t hint = team.position_spot[static_cast<std::size_t>(index_of(position))];
    // The bound is tested before the table entry is used as an index, so an entry of kSpots or
    // more falls through to the walk.
    if (hint < kSpots && team.fielders[hint].position == position) return hint;
    for (std::size_t spot = 0; spot < kSpots; ++spot)
        if (team.fielders[spot].position == position) return spot;
    return kSpots;
}

}  // namespace

const Hitter* fielder_at(const FieldedTeam& team, Position position) {
    const std::size_t spot = spot_fielding(team, position);
    return spot < kSpots ? team.fielders[spot].hitter : nullptr;
}

BattingLine* fielder_line(FieldedTeam& team, Position position) {
    const std::size_t spot = spot_fielding(team, position);
    return spot < kSpots ? &line_at_spot(team, spot) : nullptr;
}

double scaled_glove_at(const FieldedTeam& team, Position position) {
    const Hitter* h = fielder_at(team, position);
    // Zero is also the scaled value of a fielder rated 50, so an empty position plays as average.
    return h == nullptr ? 0.0 : scaled(fielding_glove(*h, position));
}

double scaled_arm_at(const FieldedTeam& team, Position position) {
    const Hitter* h = fielder_at(team, position);
    return h == nullptr ? 0.0 : scaled(rating(*h, HitterRating::Arm));
}

BallChances ball_chances(Position fielder, BattedBall kind, const OutcomeRates& rates, double g,
                         double sp, double a) {
    const FielderModel& m = model_of(fielder);
    const double range = m.glove_range * g + m.speed_range * sp;
    const double hb = kHitBase[kind_index(kind)];

    BallChances c;
    switch (kind) {
        case BattedBall::Ground:
        case BattedBall::Fly:
            // With a hit factor of 1, a shortstop with g = 1 and sp = 1 has range 0.02 + 0.034 =
            // 0.054, which takes a grounder's 0.239 down to about 0.226. Line drives feel a third
            // of the range and pop-ups none.
            c.hit = std::min(hb * rates.hit_factor * std::exp(-range), kHitCap);
            break;
        case BattedBall::Line:
            c.hit = std::min(hb * rates.hit_factor * std::exp(-range / 3.0), kHitCap);
            break;
        case BattedBall::Pop:
            c.hit = std::min(hb * rates.hit_factor, kHitCap);
            break;
    }
    c.error = kErrorBase[kind_index(kind)] * std::exp(-0.35 * g);
    if (kind == BattedBall::Ground) {
        c.infield_hit =
            std::min(0.08 * std::exp(0.45 * rates.speed - m.arm_vs_legs * a), kInfieldHitCap);
        c.throwing_error = m.throwing_error * std::exp(-0.35 * a);
    }
    return c;
}

void credit_fielder(FieldedTeam& team, Position position, double oaa, double rng, double arm) {
    BattingLine* line = fielder_line(team, position);
    // Returning here also skips the pitcher's stint, so its def matches what was credited to
    // fielders.
    if (line == nullptr) return;
    const double runs = rng + arm;
    line->oaa += oaa;
    line->rng += rng;
    line->arm += arm;
    line->fld += runs;
    current_stint(team).line.def += runs;
}

void ground_out(GameSim& game, Position fielder) {
    FieldedTeam& field = fielding_team(game);
    // A first baseman who fields the ball himself gets the putout without an assist.
    if (fielder != Position::First)
        if (BattingLine* thrower = fielder_line(field, fielder)) thrower->a += 1;
    if (BattingLine* first = fielder_line(field, Position::First)) first->po += 1;
    record_out(game);
}

template <class Draws>
BallOutcome resolve_ball_in_play(GameSim& game, Position fielder, BattedBall kind,
                                 const OutcomeRates& rates, Draws& draws) {
    game.play_zone = fielder;
    FieldedTeam& field = fielding_team(game);

    // 1-3. This fielder's chances and an average fielder's.
    double g = 0.0, sp = 0.0, a = 0.0;
    // With nobody at the position the zeros stand, the ball is played at average chances and
    // credit_fielder drops the result.
    if (const Hitter* h = fielder_at(field, fielder)) {
        g = scaled(fielding_glove(*h, fielder));
        sp = scaled(rating(*h, HitterRating::Speed));
        a = scaled(rating(*h, HitterRating::Arm));
    }
    const BallChances c = ball_chances(fielder, kind, rates, g, sp, a);
    const BallChances c0 = average_chances(fielder, kind, rates);

    // 4. What the ball is worth to the batting side with an average fielder.
    const double hit = hit_value(fielder, kind, rates);
    const double out_value = kind == BattedBall::Ground ? kGroundOutRuns : kAirOutRuns;
    // Value once the ball is neither a hit nor booted. For a shortstop's grounder at speed 0 it is
    // 0.08 * 0.549 + 0.92 * (0.97 * -0.442 + 0.03 * 0.486), about -0.337. In the air both chances
    // are zero, leaving the plain out value.
    const double v2 = c0.infield_hit * kSingleRuns +
                      (1.0 - c0.infield_hit) *
                          ((1.0 - c0.throwing_error) * out_value + c0.throwing_error * kErrorRuns);
    const double v =
        c0.hit * hit + (1.0 - c0.hit) * (c0.error * kErrorRuns + (1.0 - c0.error) * v2);
    // For that same grounder with a hit factor of 1, 0.761 * 0.912 * 0.92 * 0.97 is about 0.619.
    // An out then earns 0.381 oaa and anything else costs 0.619, which averages to zero for an
    // average fielder.
    const double p_out =
        (1.0 - c0.hit) * (1.0 - c0.error) * (1.0 - c0.infield_hit) * (1.0 - c0.throwing_error);

    // 5-6. The draws, and the credits against that average.
    BallOutcome out;
    double oaa = 0.0, rng = 0.0, arm = 0.0;
    // Every test takes a fresh draw and is reached only when the earlier ones failed, so the
    // chances are conditional, as the products above assume. A fly out uses two draws and a ground
    // out four; reordering the tests changes what scripted draws produce.
    if (c.hit > draw_float(draws)) {
        out = place_hit(fielder, kind, rates, draws);
        oaa = -p_out;
        // In each branch rng plus arm equals v less the value of the result. A hit is charged at
        // its average value, whichever hit place_hit drew.
        rng = v - hit;
    } else if (c.error > draw_float(draws)) {
        out.result = BallResult::ReachedOnError;
        oaa = -p_out;
        rng = v - kErrorRuns;
    } else if (kind != BattedBall::Ground) {
        out.result = kind == BattedBall::Line ? BallResult::LineOut : BallResult::FlyOut;
        out.pop_up = kind == BattedBall::Pop ? PopUp::Yes : PopUp::No;
        oaa = 1.0 - p_out;
        rng = v - v2;
        arm = v2 + 0.387;
    } else if (c.infield_hit > draw_float(draws)) {
        out.result = BallResult::Single;
        oaa = -p_out;
        rng = v - v2;
        arm = v2 - kSingleRuns;
    } else if (c.throwing_error > draw_float(draws)) {
        out.result = BallResult::ReachedOnError;
        oaa = -p_out;
        rng = v - v2;
        arm = v2 - kErrorRuns;
    } else {
        out.result = BallResult::GroundOut;
        oaa = 1.0 - p_out;
        rng = v - v2;
        // Adding 0.442 subtracts kGroundOutRuns, so the two must change together, as must 0.387
        // and kAirOutRuns above.
        arm = v2 + 0.442;
    }
    credit_fielder(field, fielder, oaa, rng, arm);
    return out;
}

// The template's body is visible only here, so each draw source needs its own instantiation or its
// callers fail to link.
template BallOutcome resolve_ball_in_play<Rng>(GameSim&, Position, BattedBall, const OutcomeRates&,
                                               Rng&);
template BallOutcome resolve_ball_in_play<ScriptedDraws>(GameSim&, Position, BattedBall,
                                                         const OutcomeRates&, ScriptedDraws&);

}  // namespace tp
