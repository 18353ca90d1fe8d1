// What age does to a facility: one level of wear from 15 years, two from 25.
// The effective level is what the facility still delivers.
#pragma once

#include <cstdint>

#include "world/facilities.hpp"

namespace tp {

// One facility as the computations see it: age is a given year minus the
// year the current level opened (or the facility was last renovated).
struct FacilityState {
    FacilityKind kind = FacilityKind::Stadium;
    std::uint8_t level = 0;
    std::int64_t age = 0;
    bool operator==(const FacilityState&) const = default;
};

// Levels lost to age: one from 15 years, two from 25.
std::uint8_t facility_wear(std::int64_t age);
// What the facility delivers: its level less the wear, never below 0.
std::uint8_t effective_level(std::uint8_t level, std::int64_t age);

}  // namespace tp
