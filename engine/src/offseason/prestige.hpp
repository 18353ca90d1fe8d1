// How a closed season moves a program's prestige: the season is scored from
// its national RPI place and its finish, and the prestige goes 15 % of the
// way toward that score. Reading the places and writing the new prestige
// belong to the season close in the back end.
#pragma once

#include <cstdint>
#include <optional>

namespace tp {

inline constexpr std::int64_t kPrestigeMin = 0;
inline constexpr std::int64_t kPrestigeMax = 99;
// The share of the gap to the season's score that prestige closes in a year.
inline constexpr double kPrestigePull = 0.15;

// A national place as a percentile, 1 for the best of `programs`: a program
// without a place is at the bottom, and a league of one program has only a
// best.
double rpi_percentile(std::optional<std::int64_t> place, std::int64_t programs);

// The prestige after a season with `score`, rounded half away from zero and
// kept within 0..99.
std::int64_t moved_prestige(std::int64_t prestige, double score);

}  // namespace tp
