/*
 * Hides a recruit's true numbers behind hashed noise that holds no state, so calls may come in any
 * order. The estimate limits where the overall's window may start, a second draw picks the start,
 * and that offset then moves the rating windows. The two sorts stand apart from this and compare
 * doubles by a total order.
 */
#include "engine/recruiting/fog.hpp"

#include <algorithm>
#include <compare>
#include <numeric>

#include "engine/rng.hpp"

namespace tp {

namespace {

constexpr std::int32_t kLowestPoints = 20;
constexpr std::int32_t kHighestPoints = 80;
constexpr std::int32_t kEstimateCeiling = 70;
constexpr std::uint64_t kNoiseSpread = 11;
constexpr std::int32_t kWindowWidth = 4;
// How far above the estimate a window may start.
constexpr std::int32_t kEstimateReach = 6;

std::uint64_t noise(std::uint64_t seed, std::uint64_t draw, std::int64_t recruit_id) {
    return seed_hash({seed, kSaltScouting, draw, key_input(recruit_id)});
}

}  // namespace

std::int32_t noisy_estimate(std::uint64_t seed, std::int64_t recruit_id, std::int32_t ovr) {
    const auto drop = static_cast<std::int64_t>(noise(seed, 1, recruit_id) % kNoiseSpread);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{ovr} - drop, kLowestPoints, kEstimateCeiling));
}

FoggedView fogged_view(std::uint64_t seed, std::int64_t recruit_id, std::int32_t ovr,
                       std::span<const std::int32_t> ratings) {
    // An overall outside the ratings' range would leave no window to draw from.
    const std::int32_t c = std::clamp(ovr, kLowestPoints, kHighestPoints);
    const std::int32_t est = noisy_estimate(seed, recruit_id, c);
    // The start must keep c inside the window and lie from est to est + 6. The estimate is at most
    // 10 below c, so n is 1 to 5 and the modulo never divides by zero: c = 80 with a drop of 3
    // gives est 70, leaving only 76.
    const std::int32_t low = std::max(c - kWindowWidth, est);
    const std::int32_t high = std::min(c, est + kEstimateReach);
    const auto n = static_cast<std::uint64_t>(high - low + 1);
    const std::int32_t lo = low + static_cast<std::int32_t>(noise(seed, 2, recruit_id) % n);

    FoggedView view;
    view.ovr = {lo, lo + kWindowWidth};
    // Every window moves by the same amount, so they keep the ratings' order.
    const std::int32_t shift = lo - c;
    view.ratings.reserve(ratings.size());
    for (std::int32_t v : ratings) {
        // The shift is -4 to 0, so a rating within 20..80 stays inside its window even when
        // clamped: 80 unshifted becomes 76..80.
        const std::int32_t r = std::clamp(v + shift, kLowestPoints, kHighestPoints - kWindowWidth);
        view.ratings.push_back({r, r + kWindowWidth});
    }
    return view;
}

std::vector<std::size_t> class_order(std::span<const double> scores) {
    std::vector<std::size_t> order(scores.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        // Plain > would break the sort's ordering rules if a score were NaN.
        return std::strong_order(scores[a], scores[b]) > 0;
    });
    return order;
}

void nearest_first(std::vector<NearestRecord>& records) {
    std::ranges::stable_sort(records, [](const NearestRecord& a, const NearestRecord& b) {
        const auto c = std::strong_order(a.miles, b.miles);
        if (c != 0) return c < 0;
        if (a.national_rank != b.national_rank) return a.national_rank < b.national_rank;
        return a.recruit_id < b.recruit_id;
    });
}

}  // namespace tp
