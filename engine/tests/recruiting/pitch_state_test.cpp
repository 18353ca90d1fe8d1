// Setting up the user's pitch: its seed, its first hand and a coach's weekly
// allowance.
#include "engine/recruiting/pitch_state.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(PitchStart, same_recruit_and_week_deals_the_same_costs_whichever_coach_pitches) {
    const PitchState low = start_pitch(99, 2027, 2, 501, 7, 10, 100);
    // Both the coach and his rating change here, while save, year, week and recruit stay the same.
    const PitchState high = start_pitch(99, 2027, 2, 501, 8, 90, 100);
    const PitchState again = start_pitch(99, 2027, 2, 501, 7, 10, 100);
    EXPECT_EQ(low, again);
    // The deal must use up the generator equally at either rating, or later draws would depend on
    // the coach.
    EXPECT_EQ(low.generator, high.generator);
    bool effects_differ = false;
    for (std::size_t i = 0; i < kHandSize; ++i) {
        EXPECT_EQ(low.pitch.hand[i].cost, high.pitch.hand[i].cost);
        // One differing card is enough, since rounding may give two ratings the same effect on a
        // single card.
        effects_differ = effects_differ || low.pitch.hand[i].effect != high.pitch.hand[i].effect;
    }
    EXPECT_TRUE(effects_differ);
    EXPECT_EQ(low.pitch.budget, 22);
    // The budget is 20 plus a fifth of the rating: 10 gives 22 and 90 gives 38.
    EXPECT_EQ(high.pitch.budget, 38);
}

TEST(PitchStart, carries_who_when_and_a_generator_keyed_by_save_year_week_and_recruit) {
    const PitchState state = start_pitch(99, 2027, 3, 501, 7, 55, 46);
    EXPECT_EQ(state.recruit_id, 501);
    EXPECT_EQ(state.coach_id, 7);
    EXPECT_EQ(state.year, 2027);
    EXPECT_EQ(state.week, 3);
    EXPECT_FALSE(state.recorded);
    EXPECT_EQ(state.pitch.status, PitchStatus::Open);
    EXPECT_EQ(state.pitch.config, standard_pitch_config(46));
    EXPECT_EQ(state.pitch.rating, 55);

    // The generator is the keyed one, advanced by exactly the opening deal.
    Rng rng = rng_from_key(seed_hash({99, 0x917c4000, 2027, 3, 501}));
    // This call also moves the local generator past the deal, so it has to run before the
    // comparison with the stored generator.
    EXPECT_EQ(state.pitch.hand, draw_hand(standard_pitch_config(46), 55, rng));
    EXPECT_EQ(state.generator, rng);

    // Each comparison below changes a single part of the key, so a part left out of the hash would
    // make one of them fail.
    const std::uint64_t key = pitch_seed(99, 2027, 3, 501);
    EXPECT_NE(key, pitch_seed(98, 2027, 3, 501));
    EXPECT_NE(key, pitch_seed(99, 2028, 3, 501));
    EXPECT_NE(key, pitch_seed(99, 2027, 4, 501));
    EXPECT_NE(key, pitch_seed(99, 2027, 3, 502));
}

TEST(PitchStart, limits_the_coach_rating_to_the_scale) {
    // Ratings are held to 0 to 100 before the budget is worked out, which gives the limits of 20
    // and 40.
    EXPECT_EQ(start_pitch(1, 2027, 1, 5, 6, -12, 100).pitch.rating, 0);
    EXPECT_EQ(start_pitch(1, 2027, 1, 5, 6, -12, 100).pitch.budget, 20);
    EXPECT_EQ(start_pitch(1, 2027, 1, 5, 6, 140, 100).pitch.rating, 100);
    EXPECT_EQ(start_pitch(1, 2027, 1, 5, 6, 140, 100).pitch.budget, 40);
}

TEST(PitchAllowance, by_role_rating_and_the_recruiting_budget) {
    struct Case {
        const char* name;
        std::int64_t recruiting;
        bool head;
        std::int64_t budget;
        std::uint32_t allowance;
    };
    // The allowance is 2 plus one per full 25 points of rating, held to 0 to 100. A head coach
    // adds one per full $100,000, from none up to ten; an assistant's budget is ignored. So 60
    // with $350,000 gives 2 + 2 + 3 = 7, and 100 with $90,000,000 gives 2 + 4 + 10 = 16.
    const Case cases[] = {
        {"head coach with $350,000", 60, true, 350'000, 7},
        {"assistant, 99", 99, false, 350'000, 5},
        {"assistant, 24", 24, false, 0, 2},
        {"assistant, 25", 25, false, 0, 3},
        {"head coach without books", 60, true, 0, 4},
        {"head coach with a negative budget", 60, true, -500'000, 4},
        {"head coach just short of $100,000", 0, true, 99'999, 2},
        {"head coach with $1,000,000", 60, true, 1'000'000, 14},
        {"head coach with far more", 100, true, 90'000'000, 16},
        {"a rating past the scale counts as 100", 250, false, 0, 6},
        {"a negative rating counts as 0", -40, true, 200'000, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitch_allowance(c.recruiting, c.head, c.budget), c.allowance) << c.name;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
