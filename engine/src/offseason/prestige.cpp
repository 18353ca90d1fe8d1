// Prestige after a season.
#include "engine/offseason/prestige.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

double rpi_percentile(std::optional<std::int64_t> place, std::int64_t programs) {
    if (!place) return 0.0;
    if (programs <= 1) return 1.0;
    return 1.0 - static_cast<double>(*place - 1) / static_cast<double>(programs - 1);
}

std::int64_t moved_prestige(std::int64_t prestige, double score) {
    const double before = static_cast<double>(prestige);
    const double moved = std::round((score - before) * kPrestigePull + before);
    // Clamped as a double first: a wild stored prestige must not overflow the cast.
    return static_cast<std::int64_t>(
        std::clamp(moved, static_cast<double>(kPrestigeMin), static_cast<double>(kPrestigeMax)));
}

}  // namespace tp
