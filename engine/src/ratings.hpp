// Ratings: stored in tenths (200..800), shown in whole points, condensed into
// one overall per position by a fixed weight table. The simulation reads the
// tenths as real points; views and the overall use whole points.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

inline constexpr int kHittingRatingCount =
    8;  // contact power eye speed c_glove if_glove of_glove arm
inline constexpr int kPitchingRatingCount = 5;  // stamina fastball offspeed control iq

inline constexpr std::array<std::string_view, kHittingRatingCount> kHittingRatingNames = {
    "contact", "power", "eye", "speed", "c_glove", "if_glove", "of_glove", "arm"};
static_assert(words_given(kHittingRatingNames));
inline constexpr std::array<std::string_view, kPitchingRatingCount> kPitchingRatingNames = {
    "stamina", "fastball", "offspeed", "control", "iq"};
static_assert(words_given(kPitchingRatingNames));

inline constexpr int kRatingMinTenths = 200;
inline constexpr int kRatingMaxTenths = 800;

constexpr int rating_set_length(Position p) {
    return is_pitcher(p) ? kPitchingRatingCount : kHittingRatingCount;
}

// The names of the rating set a position carries, in set order.
constexpr std::span<const std::string_view> rating_names(Position p) {
    if (is_pitcher(p)) return kPitchingRatingNames;
    return kHittingRatingNames;
}

// Weights in percent, rows in Position order; only the first set-length
// columns of a row are used. Every row sums to 100.
inline constexpr std::array<std::array<int, kHittingRatingCount>, kPositionCount> kRatingWeights = {
    {
        {25, 19, 14, 13, 17, 0, 0, 12},  // C
        {29, 22, 16, 15, 0, 18, 0, 0},   // 1B
        {26, 19, 14, 16, 0, 20, 0, 5},   // 2B
        {25, 18, 14, 16, 0, 17, 0, 10},  // SS
        {27, 20, 15, 13, 0, 15, 0, 10},  // 3B
        {28, 21, 16, 17, 0, 0, 14, 4},   // LF
        {25, 18, 14, 18, 0, 0, 20, 5},   // CF
        {28, 20, 15, 16, 0, 0, 14, 7},   // RF
        {36, 26, 20, 18, 0, 0, 0, 0},    // DH
        {8, 33, 19, 26, 14, 0, 0, 0},    // SP
        {3, 33, 19, 30, 15, 0, 0, 0},    // RP
    }};

// Whole points of a stored rating: an exact half goes up (645 -> 65).
constexpr std::int32_t rating_points(std::int32_t tenths) {
    const std::int32_t n = tenths + 5;
    return n / 10 - ((n % 10 != 0 && n < 0) ? 1 : 0);
}

// Real points as the simulation takes them (654 -> 65.4).
constexpr double rating_real(std::int32_t tenths) {
    return static_cast<double>(tenths) / 10.0;
}

// Overall at a position from ratings in whole points.
std::int32_t overall_rating(Position position, std::span<const std::int32_t> points);

// Overall of a stored set in tenths: each rating goes through whole points first.
std::int32_t overall_rating_tenths(Position position, std::span<const std::int32_t> tenths);

}  // namespace tp
