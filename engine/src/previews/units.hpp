// A team's strength as the previews and projections see it: four unit
// ratings from the players as they would take the field, one power figure
// from the units, and the home team's chance in one game between two powers.
// Pure functions of their inputs; reading rosters and cards is the back end's.
#pragma once

#include <cstddef>
#include <span>

#include "engine/rng.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/roster.hpp"
#include "engine/sim/side.hpp"

namespace tp {

// Rating points on the shown 20-to-80 scale, always in this order.
struct TeamUnits {
    double lineup = 0.0;
    double defense = 0.0;
    double rotation = 0.0;
    double bullpen = 0.0;

    friend bool operator==(const TeamUnits&, const TeamUnits&) = default;
};

// What a team without nine hitters or a pitcher is rated at.
inline constexpr TeamUnits kShortHandedUnits{20.0, 20.0, 20.0, 20.0};

// Weights of the units in the power figure, in unit order, and their sum
// added in that order in double arithmetic.
inline constexpr double kLineupWeight = 0.112;
inline constexpr double kDefenseWeight = 0.033;
inline constexpr double kRotationWeight = 0.041;
inline constexpr double kBullpenWeight = 0.041;
inline constexpr double kPowerWeightSum =
    kLineupWeight + kDefenseWeight + kRotationWeight + kBullpenWeight;

// Home field, in the logistic exponent of one game.
inline constexpr double kHomeEdge = 0.155;

// The indices point into `hitters` and `pitchers`. The bullpen's order
// matters (the first arms carry the most weight), the rotation's does not.
TeamUnits team_units(std::span<const Hitter> hitters, std::span<const LineupPair> lineup,
                     std::span<const Pitcher> pitchers, std::span<const std::size_t> rotation,
                     std::span<const std::size_t> bullpen);

// A game's side: its nine as they field, its starter as the rotation and its
// bullpen in the side's order.
TeamUnits side_units(const Side& side);

// A program fielded by its staff: the manager's lineup, the four best
// starters and the rest as the bullpen, best reliever first. Without nine
// hitters or a pitcher a team is rated 20 everywhere.
TeamUnits staff_units(const TeamRoster& roster);

// A program fielded by its valid card: the card's nine and rotation, then
// the closer, the setup man and the rest of the staff, best reliever first.
TeamUnits card_units(const TeamRoster& roster, const CheckedCard& card);

// The weighted mean of the units.
double team_power(const TeamUnits& units);

// The home team's chance to win one game; the away team's is one minus it.
double home_win_chance(double power_home, double power_away);

// One generator output per game: the home team wins when its chance is
// strictly greater than the uniform draw.
inline bool draw_home_win(Rng& rng, double chance) {
    const double u = rng_float(rng);
    return chance > u;
}

}  // namespace tp
