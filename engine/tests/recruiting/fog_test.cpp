// Scouting windows, the noisy estimate and the two class orders.
#include "engine/recruiting/fog.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// A recruit id whose first noise draw under `seed` drops the overall by `drop`.
std::int64_t id_with_drop(std::uint64_t seed, std::int32_t drop) {
    // Tries ids upward from 1 with the overall fixed at 50 and returns the first match, so callers
    // get a reproducible id without knowing the noise formula. A drop outside 0 to 10 can't match,
    // since the estimate stays within ten points below the overall.
    for (std::int64_t id = 1; id < 100000; ++id)
        if (noisy_estimate(seed, id, 50) == 50 - drop) return id;
    // A non-fatal failure: the caller carries on with id 0, so its later expectations may fail as
    // well.
    ADD_FAILURE() << "no id drops " << drop;
    return 0;
}

TEST(FoggedView, every_window_holds_the_truth_and_keeps_the_order) {
    // Deliberately unsorted and including both ends of the scale, 20 and 80, so the order check
    // below can't pass by position alone.
    const std::vector<std::int32_t> ratings = {20, 35, 50, 64, 80, 71, 22, 58};
    for (std::uint64_t seed : {0ull, 1ull, 0x5eedull, 0xffffffffffffffffull}) {
        for (std::int64_t id = 1; id <= 60; ++id) {
            for (std::int32_t c = 20; c <= 80; ++c) {
                const std::int32_t est = noisy_estimate(seed, id, c);
                ASSERT_GE(est, 20);
                // With the bound below, this pins the extremes: at 80 the estimate must be exactly
                // 70, and at 20 exactly 20.
                ASSERT_LE(est, std::min(c, 70));
                ASSERT_GE(est, c - 10);
                const FoggedView v = fogged_view(seed, id, c, ratings);
                ASSERT_EQ(v.ovr.hi, v.ovr.lo + 4);
                ASSERT_LE(v.ovr.lo, c) << seed << " " << id << " " << c;
                ASSERT_GE(v.ovr.hi, c);
                // The low end lies between the estimate and the truth, so the window never starts
                // under what the noisy estimate says.
                ASSERT_GE(v.ovr.lo, est);
                ASSERT_EQ(v, fogged_view(seed, id, c, ratings));
                ASSERT_EQ(v.ratings.size(), ratings.size());
                for (std::size_t i = 0; i < ratings.size(); ++i) {
                    ASSERT_EQ(v.ratings[i].hi, v.ratings[i].lo + 4);
                    ASSERT_LE(v.ratings[i].lo, ratings[i]);
                    ASSERT_GE(v.ratings[i].hi, ratings[i]);
                    ASSERT_GE(v.ratings[i].lo, 20);
                    ASSERT_LE(v.ratings[i].hi, 80);
                    for (std::size_t j = 0; j < ratings.size(); ++j) {
                        // Strictly lower ratings may share a window but may not overtake: 20 and
                        // 22 can both show {20, 24} once held to the scale. Comparing low ends is
                        // enough because the width is constant.
                        if (ratings[i] < ratings[j]) {
                            ASSERT_LE(v.ratings[i].lo, v.ratings[j].lo);
                        }
                    }
                }
            }
        }
    }
}

TEST(FoggedView, known_windows) {
    const std::uint64_t seed = 0x5eed;
    for (std::int64_t id = 1; id <= 30; ++id) {
        EXPECT_EQ(fogged_view(seed, id, 80, {}).ovr, (Window{76, 80}));
        EXPECT_EQ(fogged_view(seed, id, 20, {}).ovr, (Window{20, 24}));
    }
    // Estimate 40 under an overall of 50: the window can only be {46, 50}.
    const std::int64_t deep = id_with_drop(seed, 10);
    const std::vector<std::int32_t> edges = {20, 80, 50};
    // The ratings move by the same shift as the overall, here 46 - 50 = -4. So 50 shows from 46
    // and 80 from 76, while 20 would start at 16 and is held at 20.
    const FoggedView low = fogged_view(seed, deep, 50, edges);
    EXPECT_EQ(low.ovr, (Window{46, 50}));
    // Shift -4: a rating of 20 stays {20, 24}, 80 becomes {76, 80}.
    EXPECT_EQ(low.ratings, (std::vector<Window>{{20, 24}, {76, 80}, {46, 50}}));
    // Estimate 50 under 50: only {50, 54}; shift 0.
    const std::int64_t exact = id_with_drop(seed, 0);
    // With shift 0 a rating of 80 would give {80, 84}; the top of the scale pulls it back to {76,
    // 80}.
    const FoggedView high = fogged_view(seed, exact, 50, edges);
    EXPECT_EQ(high.ovr, (Window{50, 54}));
    EXPECT_EQ(high.ratings, (std::vector<Window>{{20, 24}, {76, 80}, {50, 54}}));
}

TEST(FoggedView, another_save_draws_other_windows) {
    int differ = 0;
    for (std::int64_t id = 1; id <= 50; ++id)
        differ += fogged_view(1, id, 55, {}).ovr != fogged_view(2, id, 55, {}).ovr;
    // Two seeds can give the same window by chance, so the test asks for more than 10 differences
    // in 50, not 50.
    EXPECT_GT(differ, 10);
}

TEST(FoggedView, an_overall_outside_the_ratings_range_is_held_to_it) {
    for (std::int64_t id = 1; id <= 30; ++id) {
        // 5 and -400 must give the window of a true 20, and 95 that of a true 80, as in
        // known_windows.
        EXPECT_EQ(fogged_view(9, id, 5, {}).ovr, (Window{20, 24}));
        EXPECT_EQ(fogged_view(9, id, -400, {}).ovr, (Window{20, 24}));
        EXPECT_EQ(fogged_view(9, id, 95, {}).ovr, (Window{76, 80}));
    }
}

TEST(ClassOrder, highest_first_in_total_order_and_stable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> scores;
        std::vector<std::size_t> expected;
    };
    // Total order places 0.0 above -0.0 and a positive NaN above every number. A plain
    // greater-than would treat both zeros as equal, giving {0, 1, 2}, and would have no consistent
    // place for NaN. Equal scores keep their input order, as in {1, 3, 0, 2}.
    const Case cases[] = {
        {{}, {}},
        {{1.0, 3.0, 2.0}, {1, 2, 0}},
        {{2.0, 5.0, 2.0, 5.0}, {1, 3, 0, 2}},
        {{0.0, -0.0, 0.0}, {0, 2, 1}},
        {{1.0, nan, -1.0}, {1, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(class_order(c.scores), c.expected);
}

TEST(NearestFirst, distance_then_rank_then_id) {
    // Id 4 leads on distance despite rank 90, and id 1 is last despite rank 1. The three at 100.0
    // are split by rank, and ids 2 and 3, equal in rank too, by id.
    std::vector<NearestRecord> records = {
        {5, 100.0, 30}, {4, 20.0, 90}, {3, 100.0, 10}, {2, 100.0, 10}, {1, 250.0, 1},
    };
    nearest_first(records);
    std::vector<std::int64_t> ids;
    for (const auto& r : records)
        ids.push_back(r.recruit_id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 2, 3, 5, 1}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
