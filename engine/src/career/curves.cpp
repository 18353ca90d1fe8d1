// The expected-score curve is the season score's shape without a finish:
// 15 for the last program, 90 for the first, with a bonus for ranks inside
// the tournament field in place of the postseason bonus.
#include "engine/career/curves.hpp"

#include <algorithm>
#include <cmath>

namespace tp {
namespace {

constexpr double kCurveFloor = 15.0;
constexpr double kCurveSpan = 75.0;
constexpr double kCurveExponent = 1.8;
constexpr double kScaleCap = 99.0;
constexpr double kPaceMargin = 4.0;
constexpr std::int64_t kTopCoachRating = 99;

// First band whose line the rank reaches: an eighth, a quarter, half, all
// and one and a half times the field.
double field_bonus(std::uint64_t rank, std::uint64_t field) {
    const double r = static_cast<double>(rank);
    const double f = static_cast<double>(field);
    if (r <= f / 8.0) return 10.0;
    if (r <= f / 4.0) return 7.0;
    if (r <= f / 2.0) return 5.0;
    if (r <= f) return 3.0;
    if (r <= 1.5 * f) return 1.0;
    return 0.0;
}

GoalKind goal_kind(std::uint64_t rank, std::uint64_t field) {
    if (field == 64) {
        if (rank <= 8) return GoalKind::Omaha;
        if (rank <= 16) return GoalKind::Super;
    } else {
        if (rank <= std::min<std::uint64_t>(field, 8)) return GoalKind::Omaha;
        if (field == 16 && rank <= 16) return GoalKind::Super;
    }
    if (rank <= field) return GoalKind::Tournament;
    return GoalKind::Rpi;
}

}  // namespace

double rank_percentile(std::uint64_t rank, std::uint64_t programs) {
    if (programs < 2) return 1.0;
    const std::uint64_t behind_first = rank > 0 ? rank - 1 : 0;
    const double p = 1.0 - static_cast<double>(behind_first) / static_cast<double>(programs - 1);
    return std::clamp(p, 0.0, 1.0);
}

double rank_curve(std::uint64_t rank, std::uint64_t programs, std::uint64_t field) {
    const double p = rank_percentile(rank, programs);
    const double curve =
        std::min(kScaleCap, kCurveSpan * std::pow(p, kCurveExponent) + kCurveFloor);
    return std::min(kScaleCap, curve + field_bonus(rank, field));
}

double blend_expectation(double base, std::uint64_t preseason_rank, std::uint64_t programs,
                         std::uint64_t field) {
    return (base + rank_curve(preseason_rank, programs, field)) * 0.5;
}

Goal season_goal(double expectation, std::uint64_t programs, std::uint64_t field) {
    // 1. From the last rank upward, the first that still meets the expectation.
    const std::uint64_t top = std::max<std::uint64_t>(programs, 1);
    std::uint64_t rank = 1;
    for (std::uint64_t r = top; r >= 2; --r) {
        if (rank_curve(r, programs, field) >= expectation) {
            rank = r;
            break;
        }
    }
    // 2. Named by its round; outside the field, an RPI target in fives.
    const GoalKind kind = goal_kind(rank, field);
    if (kind != GoalKind::Rpi) return Goal{kind, rank};
    const std::uint64_t target = std::min((rank + 4) / 5 * 5, top);
    return Goal{kind, target};
}

Pace season_pace(std::uint64_t rank, std::uint64_t programs, std::uint64_t field,
                 double expectation) {
    const double d = rank_curve(rank, programs, field) - expectation;
    if (std::isnan(d)) return Pace::Behind;
    if (d > kPaceMargin) return Pace::Ahead;
    if (d < -kPaceMargin) return Pace::Behind;
    return Pace::OnTrack;
}

std::expected<RatingTriple, PointsRefusal> spend_points_check(const RatingTriple& current,
                                                              std::int32_t points,
                                                              const RatingTriple& added) {
    if (added.recruiting < 0 || added.scouting < 0 || added.development < 0)
        return std::unexpected(PointsRefusal::NegativeAmount);
    // Three 32-bit amounts always fit in 64 bits.
    const std::int64_t spent = std::int64_t{added.recruiting} + added.scouting + added.development;
    if (spent > points) return std::unexpected(PointsRefusal::NotEnoughPoints);
    const std::int64_t r = std::int64_t{current.recruiting} + added.recruiting;
    const std::int64_t s = std::int64_t{current.scouting} + added.scouting;
    const std::int64_t d = std::int64_t{current.development} + added.development;
    if (r > kTopCoachRating || s > kTopCoachRating || d > kTopCoachRating)
        return std::unexpected(PointsRefusal::PastTopRating);
    return RatingTriple{static_cast<std::int32_t>(r), static_cast<std::int32_t>(s),
                        static_cast<std::int32_t>(d)};
}

}  // namespace tp
