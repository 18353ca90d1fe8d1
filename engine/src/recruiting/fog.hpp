// What a program sees of a recruit it has not scouted: each rating and the
// overall as a window of five values that holds the truth. The windows come
// from the save's seed and the recruit alone, so they never move between
// requests and every program sees the same ones. The same noise gives the
// rough estimate a new class is ranked by. Also the two orders of a class:
// by score when stars are handed out, and nearest first for scouting reach.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tp {

struct Window {
    std::int32_t lo = 0;
    std::int32_t hi = 0;  // always lo + 4

    friend bool operator==(const Window&, const Window&) = default;
};

struct FoggedView {
    std::vector<Window> ratings;  // the rating set's order
    Window ovr;

    friend bool operator==(const FoggedView&, const FoggedView&) = default;
};

// The overall less 0 to 10 points of seeded noise, held to 20..70.
std::int32_t noisy_estimate(std::uint64_t seed, std::int64_t recruit_id, std::int32_t ovr);

// Ratings and the overall in whole points.
FoggedView fogged_view(std::uint64_t seed, std::int64_t recruit_id, std::int32_t ovr,
                       std::span<const std::int32_t> ratings);

// Indexes of the scores, highest first; equal scores keep their order.
std::vector<std::size_t> class_order(std::span<const double> scores);

struct NearestRecord {
    std::int64_t recruit_id = 0;
    double miles = 0.0;
    std::uint64_t national_rank = 0;
};

// Nearest first, then the better national rank, then the lower id.
void nearest_first(std::vector<NearestRecord>& records);

}  // namespace tp
