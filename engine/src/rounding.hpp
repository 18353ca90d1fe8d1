// Rounding as the game rounds: halves away from zero, everywhere a rule says
// "rounded". The 64-bit form is for money and other sums that a damaged save
// or an extreme league could push past the range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {

inline double round_half_away(double v) {
    return std::round(v);
}

// Halves away from zero, held to the 64-bit range; not a number gives 0.
inline std::int64_t round_saturating(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// The same held to the 32-bit range, for ratings and small counts.
inline std::int32_t round_saturating_i32(double v) {
    const std::int64_t r = round_saturating(v);
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// The fraction dropped toward zero, held to the 64-bit range; not a number gives 0.
inline std::int64_t trunc_saturating(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

// Integer division rounded down for any sign (the operator drops toward zero).
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace tp
