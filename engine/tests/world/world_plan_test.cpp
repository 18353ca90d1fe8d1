#include "engine/world/world_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/world/initial_rosters.hpp"
#include "support/crafted_rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

std::vector<std::size_t> deal(const std::vector<std::uint8_t>& prestiges, std::uint64_t seed,
                              std::size_t rosters = kInitialRosterCount) {
    Rng rng = roster_rng(seed);
    return deal_initial_rosters(prestiges, rosters, rng);
}

TEST(WorldPlan, generators_start_from_the_seed_and_their_streams) {
    // The increment is twice the stream plus one; "profiles" is the second stream.
    EXPECT_EQ(kWorldIncrement, 2 * 0x770E1DULL + 1);
    EXPECT_EQ(kWorldSecondIncrement, 2 * 0x70726F66696C6573ULL + 1);
    const Rng w = world_rng(5);
    EXPECT_EQ(w.inc, kWorldIncrement);
    EXPECT_EQ(w.state, (5 + kWorldIncrement) * 6364136223846793005ULL + kWorldIncrement);
}

TEST(WorldPlan, one_program_draws_from_the_whole_table) {
    // With one program the stratum is 0..R-1: over many seeds the picks spread
    // across the table.
    std::size_t low = kInitialRosterCount, high = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const auto d = deal({50}, seed);
        ASSERT_EQ(d.size(), 1u);
        ASSERT_LT(d[0], kInitialRosterCount);
        low = std::min(low, d[0]);
        high = std::max(high, d[0]);
    }
    EXPECT_LT(low, kInitialRosterCount / 10);
    EXPECT_GT(high, kInitialRosterCount * 9 / 10);
    EXPECT_TRUE(deal({}, 1).empty());
}

TEST(WorldPlan, rosters_follow_prestige_in_equal_slices) {
    // 310 programs of mixed prestige: each gets its own slice, stronger with
    // prestige, and no two share a roster.
    std::vector<std::uint8_t> prestiges(310);
    for (std::size_t i = 0; i < prestiges.size(); ++i)
        prestiges[i] = static_cast<std::uint8_t>((i * 37) % 100);
    const auto d = deal(prestiges, 42);
    std::vector<std::size_t> order(prestiges.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](auto a, auto b) { return prestiges[a] < prestiges[b]; });
    const std::size_t n = prestiges.size(), r = kInitialRosterCount;
    std::vector<std::size_t> by_rank;
    for (std::size_t i : order)
        by_rank.push_back(d[i]);
    // Ranks within one prestige may swap; the slices do not overlap, so
    // sorting the picks gives slice k its k-th pick.
    std::sort(by_rank.begin(), by_rank.end());
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_GE(by_rank[k], k * r / n) << k;
        EXPECT_LE(by_rank[k], (k + 1) * r / n - 1) << k;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (prestiges[order[i]] > prestiges[order[i - 1]]) {
            EXPECT_GT(d[order[i]], d[order[i - 1]]);
        }
    }
}

TEST(WorldPlan, equal_prestige_order_follows_the_seed) {
    // Two programs of equal prestige: one gets the weaker half, the other the
    // stronger; which one changes with the seed and repeats with it.
    int first_stronger = 0;
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        const auto d = deal({60, 60}, seed);
        EXPECT_EQ(d, deal({60, 60}, seed));
        const auto half = kInitialRosterCount / 2;
        EXPECT_TRUE((d[0] < half) != (d[1] < half)) << seed;
        first_stronger += d[0] > d[1];
    }
    EXPECT_GT(first_stronger, 10);
    EXPECT_LT(first_stronger, 54);
}

TEST(WorldPlan, more_programs_than_rosters_share_neighbouring_rosters) {
    const std::vector<std::uint8_t> prestiges(7, 40);
    const auto d = deal(prestiges, 3, 4);
    for (std::size_t x : d)
        EXPECT_LT(x, 4u);
    EXPECT_LT(std::set<std::size_t>(d.begin(), d.end()).size(), d.size());
}

TEST(WorldPlan, free_coaches_are_assistants_rated_on_the_scale) {
    const WorldData world = load_world_data();
    Rng rng = world_rng(11);
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
        const NewCoach c = draw_free_coach(world, rng);
        EXPECT_EQ(c.role, CoachRole::Assistant);
        for (int v : {c.recruiting, c.scouting, c.development}) {
            EXPECT_GE(v, 1);
            EXPECT_LE(v, 99);
            sum += v;
        }
        EXPECT_FALSE(c.first_name.empty());
        EXPECT_FALSE(c.last_name.empty());
    }
    EXPECT_NEAR(sum / 6000, 40.0, 1.0);
}

TEST(WorldPlan, free_coach_ratings_hold_at_1_and_99_whatever_the_draw) {
    const WorldData world = load_world_data();
    struct Case {
        std::uint32_t output;  // every output of the generator
        int rating;
    };
    // All uniforms 0 make the normal -6 (40 - 72); all near 1 make it almost 6.
    for (const Case& c : {Case{0u, 1}, Case{0xFFFFFFFFu, 99}}) {
        const std::uint64_t state = testing::state_with_output(c.output);
        Rng rng{state, state - state * kRngMultiplier};
        const NewCoach coach = draw_free_coach(world, rng);
        EXPECT_EQ(coach.recruiting, c.rating);
        EXPECT_EQ(coach.scouting, c.rating);
        EXPECT_EQ(coach.development, c.rating);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
