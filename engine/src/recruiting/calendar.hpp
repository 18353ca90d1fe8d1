// The recruiting calendar of a year, kept in the game row: four pitching
// weeks, signing, and the closed class.
#pragma once

#include <cstdint>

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

}  // namespace tp
