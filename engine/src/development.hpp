// A player's year of growth in the offseason, and the development rating of
// a coaching staff. Growth is shared among the ratings by the position's
// weights, taken in full up to the soft cap and ever more slowly toward 80.
// Ratings never fall. Loading players, factors and storing results belong to
// the season close, not here.
#pragma once

#include <cstdint>
#include <span>

#include "engine/rng.hpp"
#include "engine/types.hpp"

namespace tp {

struct DevelopmentTuning {
    double spread = 0.5;       // half-width of the luck factor
    double weight_base = 5.0;  // added to each weight so zero-weight ratings still grow
    double soft_cap = 65.0;    // whole points up to which growth counts in full
    double cap_rate = 0.2;     // where the slow climb ends, and the rate beyond it
};

// The values the offseason always uses.
inline constexpr DevelopmentTuning kOffseasonTuning{};

// Development rating 20..80 of a staff from its coaches' development ratings:
// the best four summed and divided by four, whatever the staff's size.
std::int32_t staff_development(std::span<const std::int32_t> ratings);

// One year of growth of a rating set in tenths, written back in place. Draws
// exactly two floats first, whatever the ratings are.
void develop_player(std::span<std::int32_t> ratings, Position position, Grade potential,
                    double growth, const DevelopmentTuning& tuning, Rng& rng);

// The gain a year brings at growth 1 and neutral luck below the soft cap.
constexpr double potential_factor(Grade potential) {
    return (12 - static_cast<int>(potential)) * 0.5;
}

}  // namespace tp
