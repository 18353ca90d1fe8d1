/*
 * Turns a batter's and a pitcher's ratings into weights for how a plate appearance ends, and those
 * weights into average odds. A played plate appearance goes through outcome_rates and then
 * frame_rates, which adjusts for the catcher and books his credit. lineup_odds instead runs
 * rest_shift, outcome_rates and expected_rates, with no framing. Only frame_rates changes game
 * state, so it belongs once in each plate appearance.
 */
#include "engine/sim/outcome.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sim/fielding.hpp"

namespace tp {

namespace {

// A home batter sees the ball a little better.
constexpr double kHomeBonus = 2.0;

// Platoon factors: with the disadvantage (same hands, not a switch hitter) and without.
struct Platoon {
    double strikeout, walk, home_run, hit_factor;
};
constexpr Platoon kSameHands = {1.1, 0.92, 0.85, 0.96};
constexpr Platoon kOtherHands = {0.95, 1.03, 1.07, 1.02};

constexpr double kFrameEffect = 0.012;
constexpr double kWalkRuns = 0.472;
constexpr double kStrikeoutRuns = -0.377;

bool has_platoon_disadvantage(const Hitter& batter, const Pitcher& pitcher) {
    return batter.bats != Hand::S && batter.bats == pitcher.throws;
}

}  // namespace

// Adds 0.15 points for each percent of readiness missing and half a point for each pitch past
// limit - 20, then caps the sum at 25. Readiness 80, limit 90 and 90 pitches give 3 + 0.5 * 20 =
// 13. With a limit of 20 or less, the first pitch already counts.
double fatigue_shift(const PitcherStint& stint) {
    const std::uint32_t pitches = stint.line.pitches;
    const std::uint32_t fresh = stint.limit > 20 ? stint.limit - 20 : 0;
    const std::uint32_t over = pitches > fresh ? pitches - fresh : 0;
    const double rest = 0.15 * (100.0 - static_cast<double>(stint.pitcher->readiness.percent));
    return std::min(25.0, rest + std::min(25.0, 0.5 * static_cast<double>(over)));
}

double rest_shift(const Pitcher& pitcher) {
    return 0.15 * (100.0 - static_cast<double>(pitcher.readiness.percent));
}

// Each rate is a base value times the exponential of a sum of scaled ratings, so a 50 contributes
// a factor of 1 and no rate turns negative. For a rested pitcher and an away batter with contact
// 60 and all else 50, strikeout is 0.2263 * exp(-0.2), about 0.185, before the platoon factor. The
// home bonus reaches contact and power only; fatigue leaves Iq alone.
OutcomeRates outcome_rates(const Hitter& batter, const Pitcher& pitcher, double fatigue_shift,
                           HomeBatting home) {
    const double h = home == HomeBatting::Yes ? kHomeBonus : 0.0;
    const double x = fatigue_shift;
    const double c = scaled(rating(batter, HitterRating::Contact) + h);
    const double p = scaled(rating(batter, HitterRating::Power) + h);
    const double e = scaled(rating(batter, HitterRating::Eye));
    const double v = scaled(rating(batter, HitterRating::Speed));
    const double fb = scaled(rating(pitcher, PitcherRating::Fastball) - x);
    const double os = scaled(rating(pitcher, PitcherRating::Offspeed) - x);
    const double ct = scaled(rating(pitcher, PitcherRating::Control) - x);
    const double q = scaled(rating(pitcher, PitcherRating::Iq));
    const double stuff = 0.55 * fb + 0.45 * os;
    const Platoon& f = has_platoon_disadvantage(batter, pitcher) ? kSameHands : kOtherHands;

    OutcomeRates r;
    r.strikeout = 0.2263 * std::exp(0.22 * stuff + 0.05 * q - 0.2 * c - 0.05 * e) * f.strikeout;
    r.walk = 0.1078 * std::exp(0.25 * e - 0.25 * ct - 0.05 * q) * f.walk;
    r.hit_by_pitch = 0.024 * std::exp(-0.2 * ct);
    r.home_run = 0.0215 * std::exp(0.4 * p - 0.15 * fb - 0.08 * q) * f.home_run;
    r.hit_factor = std::exp(-0.06 * stuff + 0.02 * v + 0.07 * c) * f.hit_factor;
    r.speed = v;
    r.grounder_double = 0.12 * std::exp(0.2 * p + 0.05 * v);
    r.outfield_double = 0.31 * std::exp(0.2 * p + 0.05 * v);
    r.outfield_triple = 0.05 * std::exp(0.35 * v);
    r.ground_weight = std::exp(-0.12 * p);
    r.fly_weight = std::exp(0.12 * p);
    return r;
}

// Credits the expected value of framing before the outcome is drawn, so the amount doesn't depend
// on what the batter then does. Every call adds to the lines again.
OutcomeRates frame_rates(FieldedTeam& fielding, const OutcomeRates& rates) {
    const double f = fielding.catcher_frame;
    OutcomeRates framed = rates;
    framed.strikeout = rates.strikeout * std::exp(kFrameEffect * f);
    framed.walk = rates.walk * std::exp(-kFrameEffect * f);

    BattingLine* catcher = fielder_line(fielding, Position::C);
    if (catcher == nullptr) return framed;
    // Runs the catcher gave away: a good framer's credit is negative here.
    const double credit = kWalkRuns * (framed.walk - rates.walk) +
                          kStrikeoutRuns * (framed.strikeout - rates.strikeout);
    // With a frame value of 1, strikeout 0.2263 and walk 0.1078, credit is about -0.0016, so
    // subtracting it raises all three totals.
    catcher->frm -= credit;
    catcher->fld -= credit;
    current_stint(fielding).line.def -= credit;
    return framed;
}

// The order must follow kBallFielders, which is indexed by the drawn position. The weights need
// not sum to 1, so expected_rates divides by their total.
std::array<double, 7> fielder_weights(const OutcomeRates& rates) {
    const double gw = rates.ground_weight;
    const double fw = rates.fly_weight;
    return {0.09 * gw, 0.15 * gw, 0.16 * gw, 0.12 * gw, 0.15 * fw, 0.18 * fw, 0.15 * fw};
}

ExpectedRates expected_rates(const OutcomeRates& rates) {
    struct Kind {
        BattedBall kind;
        double share;
    };
    // These shares repeat the ones in draw_ball_in_play; change both together, or the odds drift
    // from the games played. Each list sums to 1.
    static constexpr std::array<Kind, 3> kInfield = {Kind{BattedBall::Ground, 0.77},
                                                     Kind{BattedBall::Line, 0.115},
                                                     Kind{BattedBall::Pop, 0.115}};
    static constexpr std::array<Kind, 2> kOutfield = {Kind{BattedBall::Fly, 0.69},
                                                      Kind{BattedBall::Line, 0.31}};

    // 1. Fielder weights.
    const std::array<double, 7> w = fielder_weights(rates);
    double total = 0.0;
    for (double x : w)
        total += x;

    // 2-3. The chance of reaching on a ball in play with average fielders.
    double in_play = 0.0;
    for (std::size_t k = 0; k < kBallFielders.size(); ++k) {
        const Position fielder = kBallFielders[k];
        const std::span<const Kind> kinds = is_infield(fielder) ? std::span<const Kind>(kInfield)
                                                                : std::span<const Kind>(kOutfield);
        double reach = 0.0;
        for (const Kind& kind : kinds) {
            const BallChances c = average_chances(fielder, kind.kind, rates);
            // Each chance applies only if the ones before it failed: hit, error, infield hit,
            // throwing error. With hit 0.25, error 0.04 and the others 0, p is 0.25 + 0.75 * 0.04
            // = 0.28.
            const double p =
                c.hit + (1.0 - c.hit) *
                            (c.error + (1.0 - c.error) * (c.infield_hit + (1.0 - c.infield_hit) *
                                                                              c.throwing_error));
            reach += kind.share * p;
        }
        in_play += (w[k] / total) * reach;
    }

    // 4-5. Over the plate appearance.
    const double rest = in_play_weight(rates);
    // The total is 1 unless in_play_weight raised rest to its floor: four weights summing to 0.97
    // give 1.02, and dividing makes them chances again.
    const double t = rates.strikeout + rates.walk + rates.hit_by_pitch + rates.home_run + rest;
    ExpectedRates out;
    out.reach = (rates.walk + rates.hit_by_pitch + rates.home_run + rest * in_play) / t;
    out.k = rates.strikeout / t;
    out.hr = rates.home_run / t;
    return out;
}

ExpectedRates lineup_odds(std::span<const Hitter> hitters, const Pitcher& pitcher,
                          HomeBatting home) {
    const double shift = rest_shift(pitcher);
    ExpectedRates sum;
    for (const Hitter& h : hitters) {
        const ExpectedRates e = expected_rates(outcome_rates(h, pitcher, shift, home));
        sum.reach += e.reach;
        sum.k += e.k;
        sum.hr += e.hr;
    }
    // Dividing by at least 1 gives zeros, not NaN, for an empty list.
    const double n = static_cast<double>(std::max<std::size_t>(hitters.size(), 1));
    return ExpectedRates{sum.reach / n, sum.k / n, sum.hr / n};
}

}  // namespace tp
