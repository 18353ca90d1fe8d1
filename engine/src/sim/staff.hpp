// The staff's pitching ranks: a pitcher's value as a starter or a reliever
// from his ratings alone, the four-man rotation and the bullpen order. Rest
// plays no part here; the day's side weighs it when it picks who pitches.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp {

inline constexpr std::size_t kRotationSize = 4;
// Edge for a pitcher in the role he is listed at.
inline constexpr double kListedRoleBonus = 3.0;

// The weighted mean of his ratings for the role (SP or RP), plus a small edge
// when the role is the one he is listed at.
double pitcher_value(const Pitcher& pitcher, Position role);

// Up to four indices into `pitchers`, best starter first; ties keep list order.
std::vector<std::size_t> rotation_order(std::span<const Pitcher> pitchers);

// Every index not in `exclude`, best reliever first; ties keep list order.
std::vector<std::size_t> bullpen_order(std::span<const Pitcher> pitchers,
                                       std::span<const std::size_t> exclude);

}  // namespace tp
