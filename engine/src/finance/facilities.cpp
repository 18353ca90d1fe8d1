/*
 * Turns a facility's age into lost levels and takes them off its built level.
 */
#include "engine/finance/facilities.hpp"

namespace tp {

namespace {

constexpr std::int64_t kDatedFrom = 15;
constexpr std::int64_t kWornFrom = 25;

}  // namespace

std::uint8_t facility_wear(std::int64_t age) {
    return age >= kWornFrom ? 2 : age >= kDatedFrom ? 1 : 0;
}

std::uint8_t effective_level(std::uint8_t level, std::int64_t age) {
    const std::uint8_t wear = facility_wear(age);
    // Level 1 with wear 2 gives 0 rather than wrapping round.
    return level > wear ? static_cast<std::uint8_t>(level - wear) : 0;
}

}  // namespace tp
