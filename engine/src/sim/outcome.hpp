// What happens when a batter faces a pitcher, before the ball is fielded: the
// weights of strikeout, walk, hit by pitch, home run and ball in play from the
// two players' ratings, the pitcher's fatigue, the catcher's framing with its
// credit, and the draws that pick the category, the fielder and the kind of
// batted ball. The condensed odds shown in a live game and on the Game Day
// screens come from the same rates. Fielding the ball belongs to the fielding
// file, moving the runners to the baserunning file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/sim/draws.hpp"
#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp {

struct OutcomeRates {
    double strikeout = 0.0;
    double walk = 0.0;
    double hit_by_pitch = 0.0;
    double home_run = 0.0;
    double hit_factor = 0.0;       // multiplies the hit chance of every ball in play
    double speed = 0.0;            // the batter's scaled speed
    double grounder_double = 0.0;  // a ground-ball hit at 1B or 3B goes for two
    double outfield_double = 0.0;
    double outfield_triple = 0.0;
    double ground_weight = 0.0;  // of the four infielders in the fielder draw
    double fly_weight = 0.0;     // of the three outfielders

    friend bool operator==(const OutcomeRates&, const OutcomeRates&) = default;
};

// Chances for one plate appearance with an average defence behind the pitcher.
struct ExpectedRates {
    double reach = 0.0;
    double k = 0.0;
    double hr = 0.0;

    friend bool operator==(const ExpectedRates&, const ExpectedRates&) = default;
};

enum class HomeBatting : std::uint8_t { No, Yes };

enum class PlateOutcome : std::uint8_t { Strikeout, Walk, HitByPitch, HomeRun, InPlay };

enum class BattedBall : std::uint8_t { Ground, Line, Pop, Fly };

struct BallInPlay {
    Position fielder = Position::Short;
    BattedBall kind = BattedBall::Ground;

    friend bool operator==(const BallInPlay&, const BallInPlay&) = default;
};

// The seven positions that field a ball in play, in the order of the fielder draw.
inline constexpr std::array<Position, 7> kBallFielders = {
    Position::First, Position::Second, Position::Short, Position::Third,
    Position::Left,  Position::Center, Position::Right};

constexpr bool is_outfield(Position p) {
    return p == Position::Left || p == Position::Center || p == Position::Right;
}
constexpr bool is_infield(Position p) {
    return p == Position::First || p == Position::Second || p == Position::Short ||
           p == Position::Third;
}

// Scaled rating: every model of the game works in tens of points from 50.
constexpr double scaled(double rating_points) {
    return (rating_points - 50.0) / 10.0;
}

// Rating points taken off the pitcher's fastball, offspeed and control: his
// lack of rest plus the pitches he has thrown past twenty short of his limit.
double fatigue_shift(const PitcherStint& stint);

// The same for a pitcher who has not thrown yet today.
double rest_shift(const Pitcher& pitcher);

OutcomeRates outcome_rates(const Hitter& batter, const Pitcher& pitcher, double fatigue_shift,
                           HomeBatting home);

// The fielding team's catcher shifts strikeouts and walks and is credited
// with the runs that is worth (so is the pitcher's defence). Returns the rates
// the category draw uses.
OutcomeRates frame_rates(FieldedTeam& fielding, const OutcomeRates& rates);

// The in-play weight never falls below this, so every draw has weight to use.
inline constexpr double kMinInPlayWeight = 0.05;

inline double in_play_weight(const OutcomeRates& r) {
    const double rest = 1.0 - r.strikeout - r.walk - r.hit_by_pitch - r.home_run;
    return rest > kMinInPlayWeight ? rest : kMinInPlayWeight;
}

// A pitched plate appearance, in the order its draws are taken:
//   rates  = outcome_rates(batter, pitcher, fatigue_shift(stint), home)
//   framed = frame_rates(fielding team, rates)
//   draw_plate_outcome(framed, rng)                      one draw
//   in play: draw_ball_in_play(rates, rng)               two draws
//            resolve_ball_in_play(game, fielder, kind, rates)
//   the pitch count, counting the lines, then
//            advance_on_ball_in_play(game, result, fielder, batter-runner)
//
// One draw: the category of the plate appearance from the framed rates.
template <class Draws>
PlateOutcome draw_plate_outcome(const OutcomeRates& framed, Draws& draws) {
    const std::array<double, 5> weights = {framed.strikeout, framed.walk, framed.hit_by_pitch,
                                           framed.home_run, in_play_weight(framed)};
    return static_cast<PlateOutcome>(draw_weighted(draws, weights));
}

std::array<double, 7> fielder_weights(const OutcomeRates& rates);

// Two draws: who fields the ball, then what kind of ball it is.
template <class Draws>
BallInPlay draw_ball_in_play(const OutcomeRates& rates, Draws& draws) {
    static constexpr std::array<double, 3> kInfieldKinds = {0.77, 0.115, 0.115};
    static constexpr std::array<BattedBall, 3> kInfieldKindOrder = {
        BattedBall::Ground, BattedBall::Line, BattedBall::Pop};
    static constexpr std::array<double, 2> kOutfieldKinds = {0.69, 0.31};
    static constexpr std::array<BattedBall, 2> kOutfieldKindOrder = {BattedBall::Fly,
                                                                     BattedBall::Line};

    const std::array<double, 7> weights = fielder_weights(rates);
    BallInPlay ball;
    ball.fielder = kBallFielders[draw_weighted(draws, weights)];
    if (is_infield(ball.fielder))
        ball.kind = kInfieldKindOrder[draw_weighted(draws, kInfieldKinds)];
    else
        ball.kind = kOutfieldKindOrder[draw_weighted(draws, kOutfieldKinds)];
    return ball;
}

// Reach, strikeout and home-run chances with a fielder rated 50 everywhere,
// without the catcher. Draws nothing.
ExpectedRates expected_rates(const OutcomeRates& rates);

// The hitters' expected rates against a pitcher who has not thrown yet,
// averaged over the list; zero for an empty list.
ExpectedRates lineup_odds(std::span<const Hitter> hitters, const Pitcher& pitcher,
                          HomeBatting home);

}  // namespace tp
