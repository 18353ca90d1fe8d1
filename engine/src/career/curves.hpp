// What a season is expected to be and how a coach's points may be placed: the
// curve that turns a national rank into an expected score, the blend of a
// program's standing with its preseason rank, the season's goal and the
// running pace against it, and the check that guards spending coach points.
// Pure arithmetic on the evaluation scale (15 to 99); what a finished season
// scored is season_score's, what the athletic director makes of it is
// evaluation's.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

// The share of the nation behind rank r among n programs: 1 for the best,
// 0 for the last. Rank 0 reads as rank 1; a rank past n reads as 0; with
// fewer than two programs everybody is first.
double rank_percentile(std::uint64_t rank, std::uint64_t programs);

// The expected score of finishing at national rank r among n programs with a
// tournament field of f: the percentile's curve plus a bonus for standing
// inside the field, capped at 99.
double rank_curve(std::uint64_t rank, std::uint64_t programs, std::uint64_t field);

// Half the program's standing by prestige, half what its preseason rank promises.
double blend_expectation(double base, std::uint64_t preseason_rank, std::uint64_t programs,
                         std::uint64_t field);

enum class GoalKind : std::uint8_t { Omaha, Super, Tournament, Rpi };
inline constexpr std::array<std::string_view, 4> kGoalKindTexts = {"omaha", "super", "tournament",
                                                                   "rpi"};
static_assert(words_fit<GoalKind>(kGoalKindTexts));
constexpr std::string_view goal_kind_text(GoalKind k) {
    return kGoalKindTexts[static_cast<int>(k)];
}

struct Goal {
    GoalKind kind = GoalKind::Omaha;
    std::uint64_t rpi = 1;  // the national rank to reach

    friend bool operator==(const Goal&, const Goal&) = default;
};

// The worst national rank that still meets the expectation, named by the
// postseason round it corresponds to; below the field it becomes an RPI
// target rounded out to a multiple of five.
Goal season_goal(double expectation, std::uint64_t programs, std::uint64_t field);

enum class Pace : std::uint8_t { Ahead, OnTrack, Behind };
inline constexpr std::array<std::string_view, 3> kPaceTexts = {"ahead", "on_track", "behind"};
static_assert(words_fit<Pace>(kPaceTexts));
constexpr std::string_view pace_text(Pace p) {
    return kPaceTexts[static_cast<int>(p)];
}

// More than four points either side of the expectation is off the pace; a
// curve that cannot be compared counts as behind.
Pace season_pace(std::uint64_t rank, std::uint64_t programs, std::uint64_t field,
                 double expectation);

// A coach's three ratings that points go into, in this order.
struct RatingTriple {
    std::int32_t recruiting = 0;
    std::int32_t scouting = 0;
    std::int32_t development = 0;

    friend bool operator==(const RatingTriple&, const RatingTriple&) = default;
};

enum class PointsRefusal : std::uint8_t { NegativeAmount, NotEnoughPoints, PastTopRating };

// Ratings top out at 99. Sums are exact: an amount that would overflow is
// refused, never wrapped.
std::expected<RatingTriple, PointsRefusal> spend_points_check(const RatingTriple& current,
                                                              std::int32_t points,
                                                              const RatingTriple& added);

}  // namespace tp
