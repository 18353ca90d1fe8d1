// Reals into whole numbers the one way money and ratings need: to the nearest
// integer with halves away from zero (or dropping the fraction), held to the
// range of the result, and a value that is not a number reading as 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {

template <class Int>
inline Int saturate_to(double whole) {
    if (std::isnan(whole)) return 0;
    // The bounds as doubles: the upper one is one past the largest value.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = -2.0 * static_cast<double>(std::numeric_limits<Int>::min() / 2);
    if (whole <= lo) return std::numeric_limits<Int>::min();
    if (whole >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(whole);
}

inline std::int64_t round_i64(double v) {
    return saturate_to<std::int64_t>(std::round(v));
}
inline std::int32_t round_i32(double v) {
    return saturate_to<std::int32_t>(std::round(v));
}
inline std::int64_t trunc_i64(double v) {
    return saturate_to<std::int64_t>(std::trunc(v));
}

}  // namespace tp
