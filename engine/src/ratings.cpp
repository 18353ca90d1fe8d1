/*
 * Condenses a position's ratings into one overall, a percent-weighted sum rounded to a whole
 * number, with stored tenths rounded one by one before they enter the same sum.
 */
#include "engine/ratings.hpp"

#include "engine/check.hpp"
#include "engine/rounding.hpp"

namespace tp {

std::int32_t overall_rating(Position position, std::span<const std::int32_t> points) {
    TP_CHECK(static_cast<int>(points.size()) == rating_set_length(position),
             "wrong rating set for {}", position_text(position));
    const auto& weights = kRatingWeights[index_of(position)];
    // Held wide so that a hand-built set of absurd values cannot overflow.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        sum += static_cast<std::int64_t>(points[i]) * weights[i];
    // Adding 50 before the flooring division sends an exact half up: a sum of 6449 gives 64, 6450
    // gives 65.
    return static_cast<std::int32_t>(floor_div(sum + 50, 100));
}

std::int32_t overall_rating_tenths(Position position, std::span<const std::int32_t> tenths) {
    TP_CHECK(static_cast<int>(tenths.size()) == rating_set_length(position),
             "wrong rating set for {}", position_text(position));
    // Sized for the longer hitting set; the span passed on covers just the filled entries, so a
    // pitcher's five still pass the length check.
    std::array<std::int32_t, kHittingRatingCount> points{};
    for (std::size_t i = 0; i < tenths.size(); ++i)
        points[i] = rating_points(tenths[i]);
    return overall_rating(position, std::span(points.data(), tenths.size()));
}

}  // namespace tp
