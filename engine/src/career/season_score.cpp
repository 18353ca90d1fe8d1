// The season score.
#include "engine/career/season_score.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

double season_score(double percentile, Finish finish) {
    // A NaN compares false both ways; it reads as the bottom of the nation.
    const double q = percentile >= 1.0 ? 1.0 : (percentile > 0.0 ? percentile : 0.0);
    return std::min(99.0, 75.0 * std::pow(q, 1.8) + 15.0 + finish_bonus(finish));
}

}  // namespace tp
