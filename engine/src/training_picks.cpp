/*
 * Works out what one training pick does to a rating, and picks for a computer staff. The expected
 * gain from the grade and the two keyed draws combine into a raw gain in tenths, which the curve
 * turns into a new rating. The functions keep no state, so a result depends on the arguments and
 * the constant tables alone.
 */
#include "engine/training_picks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/rounding.hpp"

namespace tp {

namespace {

// Full steps up to here; past it each tenth costs more.
constexpr double kLinearTop = 650.0;
// The falling stage ends here; beyond it a fifth of the rest counts.
constexpr double kCurveTop = 770.0;
constexpr double kCurveScale = 150.0;
constexpr double kBeyondCurveShare = 0.2;

}  // namespace

// The hitting and pitching sets differ in length, so the index is checked against the position's
// own set before either table is read.
std::string_view rating_label(Position position, std::size_t index) {
    TP_CHECK(index < static_cast<std::size_t>(rating_set_length(position)),
             "rating index {} outside the set", index);
    return is_pitcher(position) ? kPitchingRatingLabels[index] : kHittingRatingLabels[index];
}

// Leans on the order of Grade: A+ is 0 and each step down costs 0.25 points. B is 4, giving (8 *
// 0.5 / 2.5 * 0.5 + 0.5) * 2.5 = 3.25 before the factor.
double expected_training_gain(Grade potential, double factor) {
    const double g = static_cast<double>(static_cast<int>(potential));
    return ((12.0 - g) * 0.5 / 2.5 * 0.5 + 0.5) * 2.5 * factor;
}

// Summing two draws makes middling luck likelier than either extreme. Draws of 0.75 and 0.5 on an
// expected 3.25 give 1.125 * 32.5, about 36.6 tenths.
double raw_training_gain(double u1, double u2, double expected) {
    return std::max(0.0, ((u1 + u2 - 1.0) * 0.5 + 1.0) * expected * 10.0);
}

// Each stage spends part of `raw` and hands on the rest. From 640 with raw 60, 10 tenths reach 650
// and the other 50 give 800 - 150 * exp(-1/3), about 692.5, stored as 693.
std::int32_t trained_rating(std::int32_t current, double raw) {
    double x = current;
    double step = std::min(raw, std::max(kLinearTop - x, 0.0));
    x += step;
    raw -= step;
    if (raw > 0 && x < kCurveTop) {
        const double d = 800.0 - x;
        // The logarithm is the raw gain needed to bring the distance to 800 down to 30, which is
        // exactly 770, so the step cannot overshoot the stage.
        step = std::min(kCurveScale * std::log(d / 30.0), raw);
        x = 800.0 - d * std::exp(-step / kCurveScale);
        raw -= step;
    }
    const double rounded = round_half_away(x + kBeyondCurveShare * raw);
    // Clamped while still a double, so a huge gain is cut before the cast to an integer.
    std::int32_t next = rounded <= kRatingMinTenths  ? kRatingMinTenths
                        : rounded > kRatingMaxTenths ? kRatingMaxTenths
                                                     : static_cast<std::int32_t>(rounded);
    return std::max(next, current);
}

std::int32_t shown_gain(std::int32_t current, std::int32_t trained) {
    return rating_points(trained) - rating_points(current);
}

// The draws are taken in separate statements because the order of calls within one expression may
// be unspecified.
std::pair<double, double> training_draws(std::uint64_t seed, std::int64_t year,
                                         std::int64_t player_id, std::size_t index) {
    Rng rng = rng_from_key(seed_hash({seed, kSaltTraining, key_input(year), key_input(player_id),
                                      static_cast<std::uint64_t>(index)}));
    const double u1 = rng_float(rng);
    const double u2 = rng_float(rng);
    return {u1, u2};
}

std::vector<std::pair<std::int64_t, std::size_t>> choose_ai_picks(
    std::span<const AiTrainee> trainees, std::int32_t picks) {
    std::vector<AiTrainee> order(trainees.begin(), trainees.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const AiTrainee& a, const AiTrainee& b) { return a.overall > b.overall; });
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const std::size_t take = std::min(order.size(), static_cast<std::size_t>(std::max(picks, 0)));
    std::vector<std::pair<std::int64_t, std::size_t>> chosen;
    chosen.reserve(take);
    for (std::size_t i = 0; i < take; ++i) {
        const Position p = order[i].position;
        const auto& weights = kRatingWeights[static_cast<std::size_t>(index_of(p))];
        // The strict comparison below leaves equal weights with the lowest rating index.
        std::size_t best = 0;
        for (std::size_t r = 1; r < static_cast<std::size_t>(rating_set_length(p)); ++r)
            if (weights[r] > weights[best]) best = r;
        chosen.emplace_back(order[i].player_id, best);
    }
    return chosen;
}

}  // namespace tp
