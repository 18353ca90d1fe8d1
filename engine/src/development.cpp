#include "engine/development.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/check.hpp"
#include "engine/ratings.hpp"

namespace tp {

namespace {

constexpr std::size_t kStaffCounted = 4;
constexpr double kStaffMin = 20.0;
constexpr double kStaffMax = 80.0;

}  // namespace

std::int32_t staff_development(std::span<const std::int32_t> ratings) {
    // Keep the best four without sorting a copy.
    std::array<std::int32_t, kStaffCounted> best{};
    std::size_t count = 0;
    for (std::int32_t r : ratings) {
        std::size_t i = count < kStaffCounted ? count++ : kStaffCounted;
        if (i == kStaffCounted) {
            if (r <= best[kStaffCounted - 1]) continue;
            i = kStaffCounted - 1;
        }
        for (; i > 0 && best[i - 1] < r; --i)
            best[i] = best[i - 1];
        best[i] = r;
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += best[i];
    const double score = std::clamp(static_cast<double>(sum) * 0.25, kStaffMin, kStaffMax);
    return static_cast<std::int32_t>(std::trunc(score));
}

void develop_player(std::span<std::int32_t> ratings, Position position, Grade potential,
                    double growth, const DevelopmentTuning& tuning, Rng& rng) {
    TP_CHECK(static_cast<int>(ratings.size()) == rating_set_length(position),
             "wrong rating set for {}", position_text(position));

    // 1. Luck: triangular around zero.
    const double u1 = rng_float(rng);
    const double u2 = rng_float(rng);
    const double luck = (u1 + u2 - 1.0) * tuning.spread;

    // Levels in tenths: full growth up to `cap`, the curve up to `top`.
    const double ceiling = kRatingMaxTenths;
    const double cap = 10.0 * tuning.soft_cap;
    const double span = ceiling - cap;
    const double top = ceiling - tuning.cap_rate * span;
    const double gap = ceiling - top;

    // 2. Shares: each rating's weight plus the base, so every rating grows.
    const auto& weights = kRatingWeights[index_of(position)];
    double total_share = 0.0;
    for (std::size_t i = 0; i < ratings.size(); ++i)
        total_share += weights[i] * (weights[i] + tuning.weight_base);

    // 3. The year's rate.
    const double rate =
        (luck + 1.0) * (growth * (12 - static_cast<int>(potential)) * 0.5) * 100.0 / total_share;

    for (std::size_t i = 0; i < ratings.size(); ++i) {
        // A stored rating outside the scale is brought back into it first, so
        // the result never leaves 200..800.
        const std::int32_t old = std::clamp(ratings[i], kRatingMinTenths, kRatingMaxTenths);
        const double share = weights[i] + tuning.weight_base;

        // 4.1 Budget in tenths; a budget that is not a number grows nothing.
        double budget = share * rate * 10.0;
        if (!(budget > 0.0)) budget = 0.0;
        double level = old;

        // 4.2 Linear part below the soft cap.
        const double linear = std::min(budget, std::max(cap - level, 0.0));
        level += linear;
        budget -= linear;

        // 4.3 The curve: each tenth of budget closes the same share of the room left.
        if (budget > 0.0 && level < top) {
            const double needed = std::log((ceiling - level) / gap) * span;
            const double spent = std::min(needed, budget);
            level = ceiling - std::exp(-spent / span) * (ceiling - level);
            budget -= spent;
        }

        // 4.4 Tail beyond the curve, rounded halves away from zero.
        double grown = std::round(level + tuning.cap_rate * budget);

        // 4.5 Bounds, held as reals so that nothing out of range is converted.
        if (std::isnan(grown)) grown = old;
        grown = std::clamp(grown, static_cast<double>(kRatingMinTenths),
                           static_cast<double>(kRatingMaxTenths));
        ratings[i] = std::max(static_cast<std::int32_t>(grown), old);
    }
}

}  // namespace tp
