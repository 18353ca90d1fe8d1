/*
 * Checks the generator from the key hash up to the draws built on it: raw outputs, jumps, 64-bit
 * words, floats, ranges, weighted picks, shuffles and normals. Many cases compare the state left
 * behind as well as the value drawn, so the number of outputs a draw costs is part of what is held
 * fixed. The expected state comes from stepping a copy one output at a time, while generators
 * crafted to give two chosen outputs reach edges that an ordinary seed would rarely hit.
 */
#include "engine/rng.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "support/crafted_rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Takes the generator by value, so the caller's own stays where it was. Stepping output by output
// keeps this independent of rng_advance, which is checked against it.
Rng advanced(Rng rng, int outputs) {
    for (int i = 0; i < outputs; ++i)
        rng_next(rng);
    return rng;
}

TEST(Rng, seed_hash_of_empty_and_single_inputs) {
    EXPECT_EQ(seed_hash({}), 0x9e3779b97f4a7c15ULL);
    for (std::uint64_t x : {0ULL, 1ULL, 0xfa716eULL, ~0ULL}) {
        // One input is one step: xor it into the key, add the constant, then mix. The arithmetic
        // is written out so that the check does not lean on the function it tests.
        std::uint64_t z = (0x9e3779b97f4a7c15ULL ^ x) + 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        EXPECT_EQ(seed_hash({x}), z) << x;
    }
    // A chain continued from a key equals the key of the longer list.
    EXPECT_EQ(seed_hash_step(seed_hash({9, 8}), 7), seed_hash({9, 8, 7}));
    EXPECT_NE(seed_hash({1, 2}), seed_hash({2, 1}));
}

TEST(Rng, matches_the_published_pcg32_sequence) {
    // The reference generator seeded with 42 on stream 54 (increment 109).
    Rng rng = rng_new(42, 109);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected)
        EXPECT_EQ(rng_next(rng), e);
}

TEST(Rng, same_key_gives_the_same_outputs) {
    Rng a = rng_from_key(seed_hash({5, kSaltGame, 77}));
    Rng b = rng_from_key(seed_hash({5, kSaltGame, 77}));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(rng_next(a), rng_next(b));
    EXPECT_EQ(a.inc, kKeyedIncrement);
}

TEST(Rng, crafted_generators_give_the_chosen_outputs) {
    for (auto [first, second] : {std::pair{0u, 0u}, std::pair{0x80000000u, 0x80000000u},
                                 std::pair{0xffffffffu, 0xffffffb1u}, std::pair{1u, 2u}}) {
        Rng rng = testing::rng_with_outputs(first, second);
        // The increment of a PCG generator must be odd, or the state would not run through its
        // full period.
        EXPECT_EQ(rng.inc & 1u, 1u);
        EXPECT_EQ(rng_next(rng), first);
        EXPECT_EQ(rng_next(rng), second);
    }
}

TEST(Rng, advance_lands_where_that_many_outputs_would) {
    for (std::uint64_t seed : {0ULL, 1ULL, 0x94e71000ULL, ~0ULL}) {
        const Rng start = rng_from_key(seed);
        for (int n : {0, 1, 2, 7, 64, 1000, 8679}) {
            Rng jumped = start;
            rng_advance(jumped, static_cast<std::uint64_t>(n));
            EXPECT_EQ(jumped, advanced(start, n)) << "seed " << seed << ", " << n << " outputs";
        }
    }
}

TEST(Rng, draw64_puts_the_first_output_high) {
    Rng rng = testing::rng_with_outputs(1, 2);
    EXPECT_EQ(rng_draw64(rng), 0x0000000100000002ULL);
}

TEST(Rng, float_stays_below_one) {
    Rng top = testing::rng_with_outputs(0xffffffffu, 0);
    // 0xffffffff without its low eight bits is 16777215, and dividing by 2^24 is exact, so even
    // the largest float cannot round up to 1.
    EXPECT_EQ(rng_float(top), 16777215.0 / 16777216.0);
    Rng bottom = testing::rng_with_outputs(0xffu, 0);
    EXPECT_EQ(rng_float(bottom), 0.0);  // the low eight bits are dropped
}

TEST(Rng, single_value_range_still_costs_two_outputs) {
    Rng rng = rng_from_key(seed_hash({1}));
    const Rng expected = advanced(rng, 2);
    EXPECT_EQ(rng_range(rng, 7, 7), 7u);
    EXPECT_EQ(rng, expected);
}

TEST(Rng, range_of_101_rejects_draws_at_the_limit) {
    // 0xffffffffffffffb0 is the last draw kept: it is 100 modulo 101.
    Rng kept = testing::rng_with_outputs(0xffffffffu, 0xffffffb0u);
    const Rng after_one_draw = advanced(kept, 2);
    EXPECT_EQ(rng_range(kept, 0, 100), 100u);
    EXPECT_EQ(kept, after_one_draw);

    // One higher is rejected, and the next draw decides.
    Rng rejected = testing::rng_with_outputs(0xffffffffu, 0xffffffb1u);
    // 0xffffffffffffffb1 is the largest multiple of 101 in 64 bits. Keeping the 79 values from
    // there up would make the results 0 to 78 slightly likelier than the rest.
    Rng redraw = advanced(rejected, 2);
    const std::uint32_t expected = static_cast<std::uint32_t>(rng_draw64(redraw) % 101);
    EXPECT_EQ(rng_range(rejected, 0, 100), expected);
    // The rng_draw64 call above moved redraw on too, so both generators must now stand four
    // outputs after the start.
    EXPECT_EQ(rejected, redraw);

    // An offset range maps the same draw.
    Rng offset = testing::rng_with_outputs(0xffffffffu, 0xffffffb0u);
    EXPECT_EQ(rng_range(offset, 50, 150), 150u);
}

TEST(Rng, range_stays_inside_its_bounds) {
    Rng rng = rng_from_key(seed_hash({2}));
    std::array<int, 6> seen{};
    for (int i = 0; i < 6000; ++i) {
        const std::uint32_t v = rng_range(rng, 10, 15);
        ASSERT_GE(v, 10u);
        ASSERT_LE(v, 15u);
        ++seen[v - 10];
    }
    // Each value is expected about 1000 times with a standard deviation near 29, so 800 leaves
    // wide room. The key is fixed, so the counts are the same on every run.
    for (int n : seen)
        EXPECT_GT(n, 800);
    EXPECT_LE(rng_range(rng, 0, 0xfffffffeu), 0xfffffffeu);
}

TEST(Rng, weighted_never_draws_a_zero_weight) {
    for (std::uint64_t k = 0; k < 2000; ++k) {
        Rng rng = rng_from_key(seed_hash({k}));
        EXPECT_EQ(rng_weighted(rng, {0.0, 0.0, 3.0}), 2u);
        EXPECT_NE(rng_weighted(rng, {2.5, 0.0, 2.5}), 1u);
        EXPECT_EQ(rng_weighted(rng, {-1.0, 0.0, 2.0}), 2u);
    }
}

TEST(Rng, weighted_costs_one_output_and_splits_by_weight) {
    // u = 0.5 x 4 = 2: not below the first weight of 2, so the second.
    Rng rng = testing::rng_with_outputs(0x80000000u, 0);
    const Rng after = advanced(rng, 1);
    EXPECT_EQ(rng_weighted(rng, {2.0, 2.0}), 1u);
    EXPECT_EQ(rng, after);
    // One step lower, 0x7fffffff gives a float just under 0.5, and four times that is still below
    // 2, so the first weight takes it.
    Rng low = testing::rng_with_outputs(0x7fffffffu, 0);
    EXPECT_EQ(rng_weighted(low, {2.0, 2.0}), 0u);
}

TEST(Rng, shuffle_costs_one_range_draw_per_swap) {
    Rng rng = rng_from_key(seed_hash({3}));
    const Rng untouched = rng;
    std::vector<int> none;
    rng_shuffle(rng, std::span(none));
    std::array<int, 1> one = {4};
    rng_shuffle(rng, one);
    EXPECT_EQ(rng, untouched);

    std::array<int, 2> two = {1, 2};
    Rng expected = rng;
    const std::uint32_t j = rng_range(expected, 0, 1);
    rng_shuffle(rng, two);
    EXPECT_EQ(rng, expected);
    // With two elements the only swap is between index 1 and j: j = 0 exchanges them and puts 2 in
    // front, j = 1 leaves them alone.
    EXPECT_EQ(two[0], j == 0 ? 2 : 1);

    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    rng_shuffle(rng, many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(many.begin(), many.end()));
}

TEST(Rng, normal_is_twelve_floats_minus_six) {
    Rng rng = rng_from_key(seed_hash({4}));
    double lowest = 0.0, highest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        Rng copy = rng;
        double sum = 0.0;
        for (int k = 0; k < 12; ++k)
            sum += rng_float(copy);
        const double v = rng_normal(rng);
        // Exact equality holds because the floats are multiples of 2^-24, whose small sums a
        // double stores without rounding.
        ASSERT_EQ(v, sum - 6.0);
        ASSERT_EQ(rng, copy);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -6.0);
    EXPECT_LT(highest, 6.0);
    // Twelve uniforms have variance 1 in total, so 20000 draws should pass 2.5 on both sides many
    // times over.
    EXPECT_LT(lowest, -2.5);
    EXPECT_GT(highest, 2.5);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
