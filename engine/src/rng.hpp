// The one random generator of the game (PCG32, XSH-RR) and its key chain
// (SplitMix64 steps). Stored results depend on the exact sequence of draws, so
// every operation here is fixed to the bit. No std:: distributions: their
// output differs between standard libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <span>
#include <utility>

#include "engine/check.hpp"

namespace tp {

inline constexpr std::uint64_t kRngMultiplier = 0x5851f42d4c957f2dULL;
inline constexpr std::uint64_t kKeyedIncrement = 0xb47c73972972b7b7ULL;
inline constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

// Fixed increments of the generators made straight from a seed.
inline constexpr std::uint64_t kWorldIncrement = 0xee1c3bULL;
inline constexpr std::uint64_t kWorldSecondIncrement = 0xe0e4deccd2d8cae7ULL;
inline constexpr std::uint64_t kGeneratedPlayerIncrement = 0xced8deeccae7ULL;
inline constexpr std::uint64_t kFinancesIncrement = 0x161adce01ULL;

// Salts of the keyed steps.
inline constexpr std::uint64_t kSaltGame = 0x9a3e0000ULL;
inline constexpr std::uint64_t kSaltDailyRoll = 0xfa716eULL;
inline constexpr std::uint64_t kSaltDevelopment = 0xde7e1000ULL;
inline constexpr std::uint64_t kSaltTraining = 0x7ea10000ULL;
inline constexpr std::uint64_t kSaltStandingsOdds = 0x94e71000ULL;
inline constexpr std::uint64_t kSaltSchedule = 0x5c4ed01eULL;
inline constexpr std::uint64_t kSaltBudgets = 0xc0ac4e00ULL;
inline constexpr std::uint64_t kSaltBoosters = 0xb0057e00ULL;
inline constexpr std::uint64_t kSaltVacancies = 0x41e4e00ULL;
inline constexpr std::uint64_t kSaltEvaluations = 0x4e714e00ULL;
inline constexpr std::uint64_t kSaltRecruitClass = 0xc1a55000ULL;
inline constexpr std::uint64_t kSaltPitchCards = 0x917c4000ULL;
inline constexpr std::uint64_t kSaltComputerPitches = 0xa17000ULL;
inline constexpr std::uint64_t kSaltPitchTable = 0x4ef0000ULL;
inline constexpr std::uint64_t kSaltFillIn = 0x3a1c0000ULL;
inline constexpr std::uint64_t kSaltAffinity = 0xf17ULL;
inline constexpr std::uint64_t kSaltScouting = 0x5c07ULL;
inline constexpr std::uint64_t kSaltCommitment = 0x1e7e4e57ULL;
inline constexpr std::uint64_t kSaltRepairs = 0x7e4e0e00ULL;

struct Rng {
    std::uint64_t state = 0;
    std::uint64_t inc = kKeyedIncrement;

    friend bool operator==(const Rng&, const Rng&) = default;
};

// One SplitMix64 step of the key chain: continues key h with input x.
constexpr std::uint64_t seed_hash_step(std::uint64_t h, std::uint64_t x) {
    std::uint64_t z = (h ^ x) + kGoldenGamma;
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ULL;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z;
}

constexpr std::uint64_t seed_hash(std::span<const std::uint64_t> inputs) {
    std::uint64_t h = kGoldenGamma;
    for (std::uint64_t x : inputs)
        h = seed_hash_step(h, x);
    return h;
}

constexpr std::uint64_t seed_hash(std::initializer_list<std::uint64_t> inputs) {
    return seed_hash(std::span<const std::uint64_t>(inputs.begin(), inputs.size()));
}

// Signed identifiers, years and days enter the chain as their two's-complement bits.
constexpr std::uint64_t key_input(std::int64_t v) {
    return static_cast<std::uint64_t>(v);
}

constexpr Rng rng_new(std::uint64_t seed, std::uint64_t inc) {
    return Rng{(seed + inc) * kRngMultiplier + inc, inc};
}

constexpr Rng rng_from_key(std::uint64_t key) {
    return rng_new(key, kKeyedIncrement);
}

constexpr std::uint32_t rng_next(Rng& rng) {
    const std::uint64_t old = rng.state;
    rng.state = old * kRngMultiplier + rng.inc;
    const auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto r = static_cast<unsigned>(old >> 59);
    return (x >> r) | (x << ((32u - r) & 31u));
}

// The generator as it stands after `delta` more outputs, in O(log delta)
// steps: a stretch of draws can start on another thread at its first draw.
constexpr void rng_advance(Rng& rng, std::uint64_t delta) {
    std::uint64_t acc_mult = 1;
    std::uint64_t acc_plus = 0;
    std::uint64_t cur_mult = kRngMultiplier;
    std::uint64_t cur_plus = rng.inc;
    while (delta > 0) {
        if (delta & 1u) {
            acc_mult *= cur_mult;
            acc_plus = acc_plus * cur_mult + cur_plus;
        }
        cur_plus = (cur_mult + 1) * cur_plus;
        cur_mult *= cur_mult;
        delta >>= 1;
    }
    rng.state = acc_mult * rng.state + acc_plus;
}

constexpr std::uint64_t rng_draw64(Rng& rng) {
    const std::uint64_t first = rng_next(rng);
    const std::uint64_t second = rng_next(rng);
    return (first << 32) | second;
}

// Uniform in [0, 1) on a 24-bit grid; 1.0 is never returned.
constexpr double rng_float(Rng& rng) {
    return static_cast<double>(rng_next(rng) >> 8) * (1.0 / 16777216.0);
}

// Uniform integer in lo..=hi by rejection on 64-bit draws.
inline std::uint32_t rng_range(Rng& rng, std::uint32_t lo, std::uint32_t hi) {
    TP_CHECK(hi >= lo, "empty range {}..={}", lo, hi);
    const std::uint64_t n = static_cast<std::uint64_t>(hi - lo) + 1;
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
    std::uint64_t d = 0;
    do {
        d = rng_draw64(rng);
    } while (d >= limit);
    return lo + static_cast<std::uint32_t>(d % n);
}

// Twelve floats minus six: exact in doubles, always in [-6, 6).
inline double rng_normal(Rng& rng) {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += rng_float(rng);
    return sum - 6.0;
}

// The left-to-right sum of the weights; a choice needs it above zero.
inline double weight_total(std::span<const double> weights) {
    double total = 0.0;
    for (double w : weights)
        total += w;
    TP_CHECK(total > 0.0, "no weight to draw from");
    return total;
}

// The weighted choice from u already scaled by the total: the first entry whose
// weight is greater than what is left of u, the last drawable entry when
// rounding runs past the end (a zero weight is never chosen).
inline std::size_t pick_weighted_scaled(double u, std::span<const double> weights) {
    for (std::size_t j = 0; j < weights.size(); ++j) {
        if (u < weights[j]) return j;
        u -= weights[j];
    }
    std::size_t last = 0;
    for (std::size_t j = 0; j < weights.size(); ++j)
        if (weights[j] > 0.0) last = j;
    return last;
}

// The weighted choice taken from a uniform in [0, 1) drawn elsewhere.
inline std::size_t pick_weighted(double uniform, std::span<const double> weights) {
    const double total = weight_total(weights);
    return pick_weighted_scaled(uniform * total, weights);
}

// The total is checked before the draw, so a bad call draws nothing.
inline std::size_t rng_weighted(Rng& rng, std::span<const double> weights) {
    const double total = weight_total(weights);
    return pick_weighted_scaled(rng_float(rng) * total, weights);
}

inline std::size_t rng_weighted(Rng& rng, std::initializer_list<double> weights) {
    return rng_weighted(rng, std::span<const double>(weights.begin(), weights.size()));
}

// Shuffles from the end: one range draw per swap. Takes any random-access
// range (a span, a vector, an array).
template <std::ranges::random_access_range R>
void rng_shuffle(Rng& rng, R&& items) {
    auto first = std::ranges::begin(items);
    for (std::size_t i = static_cast<std::size_t>(std::ranges::size(items)); i-- > 1;) {
        const std::size_t j = rng_range(rng, 0, static_cast<std::uint32_t>(i));
        std::ranges::iter_swap(first + i, first + j);
    }
}

}  // namespace tp
