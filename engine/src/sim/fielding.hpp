// Fielding a ball in play: whether it falls for a hit (and which, and which
// outfielder plays it), is caught or thrown out, or is booted, and how many
// runs the fielder saved or cost against a fielder rated 50 at every rating.
// Also the fielding bookkeeping every step of a half inning shares: the glove
// at a position, the fielding-run credits and the ground out at first.
// Runners and the outs they make belong to the baserunning file.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/sim/game.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp {

enum class BallResult : std::uint8_t {
    Single,
    Double,
    Triple,
    GroundOut,
    FlyOut,
    LineOut,
    ReachedOnError
};

enum class PopUp : std::uint8_t { No, Yes };

struct BallOutcome {
    BallResult result = BallResult::GroundOut;
    PopUp pop_up = PopUp::No;  // a fly out that was a pop-up
    // The outfielder who plays a hit and whose arm the runners test; none for
    // an infield single, an out or an error.
    std::optional<Position> outfielder{};

    friend bool operator==(const BallOutcome&, const BallOutcome&) = default;
};

// The chances of one ball with one fielder, in the order they are tested.
struct BallChances {
    double hit = 0.0;
    double error = 0.0;
    double infield_hit = 0.0;     // ground balls only
    double throwing_error = 0.0;  // ground balls only
};

// Run values of the results, for the credits.
inline constexpr double kSingleRuns = 0.549;
inline constexpr double kDoubleRuns = 0.883;
inline constexpr double kTripleRuns = 1.115;
inline constexpr double kErrorRuns = 0.486;
inline constexpr double kGroundOutRuns = -0.442;
inline constexpr double kAirOutRuns = -0.387;

// The glove of the position's group less the price of playing out of position.
// `position` must be a fielding position (C to RF).
double fielding_glove(const Hitter& hitter, Position position);

// The first in batting order who fields at `position`, or none.
const Hitter* fielder_at(const FieldedTeam& team, Position position);
BattingLine* fielder_line(FieldedTeam& team, Position position);

// A fielder's scaled glove at `position` (0 when nobody plays there) and
// scaled arm.
double scaled_glove_at(const FieldedTeam& team, Position position);
double scaled_arm_at(const FieldedTeam& team, Position position);

// Chances of a ball to `fielder` with his scaled glove g, speed sp and arm a.
BallChances ball_chances(Position fielder, BattedBall kind, const OutcomeRates& rates, double g,
                         double sp, double a);

// The same for a fielder rated 50 at every rating.
inline BallChances average_chances(Position fielder, BattedBall kind, const OutcomeRates& rates) {
    return ball_chances(fielder, kind, rates, 0.0, 0.0, 0.0);
}

// Runs credited to the fielder at `position` (nothing when nobody is there),
// and to the defence behind the current pitcher.
void credit_fielder(FieldedTeam& team, Position position, double oaa, double rng, double arm);

// The batter is out at first on a ball `fielder` handled.
void ground_out(GameSim& game, Position fielder);

// Settles a ball in play. Sets the play's zone and credits the fielder; counts
// no out, base or line (the half inning and the runners do).
template <class Draws>
BallOutcome resolve_ball_in_play(GameSim& game, Position fielder, BattedBall kind,
                                 const OutcomeRates& rates, Draws& draws);

inline BallOutcome resolve_ball_in_play(GameSim& game, Position fielder, BattedBall kind,
                                        const OutcomeRates& rates) {
    return resolve_ball_in_play(game, fielder, kind, rates, game.rng);
}

}  // namespace tp
