// The staff's moves while a game is played: late defensive replacements, the
// pitching change and the reliever it brings in, for the side in the field;
// and the pinch hitter for the side at bat. Every decision here is a pure
// reading of the game record and draws nothing; the moves themselves go
// through substitute and change_pitcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/sim/game.hpp"
#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp {

// A fielder's defensive worth at a fielding position, in rating points: the
// weighted mean of his speed, gloves and arm, with the out-of-position penalty
// taken off the glove share. The position must be C..RF.
double defensive_value(const Hitter& hitter, Position position);

struct DefensiveReplacement {
    std::size_t spot = 0;
    std::size_t bench = 0;

    friend bool operator==(const DefensiveReplacement&, const DefensiveReplacement&) = default;
};

// The replacement `side` would make now: late, protecting a small lead, at
// most two a game.
std::optional<DefensiveReplacement> defensive_replacement(const GameSim& game, std::uint8_t side);

// Whom `side` would bring in now, as a bullpen position; none only when every
// bullpen pitcher has pitched.
std::optional<std::size_t> choose_reliever(const GameSim& game, std::uint8_t side);

// The fielding side's pitching change before the coming plate appearance, as
// the reliever's bullpen position, or none to keep the pitcher.
enum class HalfOpening : std::uint8_t { No, Yes };

std::optional<std::size_t> pitching_change_due(const GameSim& game, HalfOpening first_pa);

// The staff's hook before a plate appearance: defensive replacements when the
// half inning opens, then the pitching change, for the fielding side.
void before_plate_appearance(GameSim& game, HalfOpening first_pa);

// The bench hitter (an index into the batting side's bench) the staff sends
// up for the hitter due up, or none.
std::optional<std::size_t> choose_pinch_hitter(const GameSim& game);

// 0.36 contact + 0.27 power + 0.2 eye + 0.17 speed, minus 4 when he bats with
// the hand the pitcher throws with (switch hitters never).
double batting_score(const Hitter& hitter, Hand pitcher_throws);

}  // namespace tp
