// Rounding of doubles into whole numbers the way the game stores them: halves
// away from zero, held to the 64-bit range, not a number as 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {

inline std::int64_t round_saturating(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

}  // namespace tp
