// The recruiting calendar of a year and the shape of a roster. Both are
// shared: the calendar lives in the game row, the roster shape draws a new
// class's positions, sets world generation's needs and counts the signing
// targets per position.
#pragma once

#include <array>
#include <cstdint>

#include "types.hpp"

namespace tp {

// Week 0 is outside recruiting, 1 to 4 are the pitching weeks, 5 is signing
// and 6 is a closed class. The wave counts the signing waves resolved.
struct RecruitingWeek {
    std::int32_t week = 0;
    std::int64_t signing_wave = 0;

    friend bool operator==(const RecruitingWeek&, const RecruitingWeek&) = default;
};

inline constexpr std::int32_t kFirstPitchingWeek = 1;
inline constexpr std::int32_t kLastPitchingWeek = 4;
inline constexpr std::int32_t kSigningWeek = 5;
inline constexpr std::int32_t kRecruitingDoneWeek = 6;

// The roster a program aims for, by position (34 in all).
inline constexpr std::array<int, kPositionCount> kRosterTargets = {3, 2, 2, 2, 2, 2, 2, 2, 1, 7, 9};

}  // namespace tp
