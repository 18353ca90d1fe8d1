/*
 * Pins how a player's ratings grow in an offseason and how a staff's strength is worked out.
 * develop_player changes the rating array in place, using position, potential, growth and tuning,
 * and takes its luck from the generator passed to it. The tests therefore craft generators with
 * known outputs, or build them from hashed keys, to make the results exact. Ratings are held in
 * tenths between 200 and 800. A generator moves on with each call, so runs that are to be compared
 * each need their own.
 */
#include "engine/development.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ratings.hpp"
#include "support/crafted_rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using Set = std::array<std::int32_t, kHittingRatingCount>;

// Two floats of exactly one half: luck 0.
Rng neutral_luck() {
    // 0x80000000 is half of 2^32, which is why each draw becomes exactly one half.
    return testing::rng_with_outputs(0x80000000u, 0x80000000u);
}
// Two floats of zero: the lowest luck.
Rng worst_luck() {
    return testing::rng_with_outputs(0, 0);
}

TEST(Development, staff_rating_takes_the_best_four_over_four) {
    struct Row {
        std::vector<std::int32_t> ratings;
        std::int32_t expected;
    };
    // The sum is divided by four even when there are fewer coaches, so a single 60 gives 15 and is
    // raised to the floor of 20. The row with a 79 among 80s shows that the ratings are ranked
    // first: the first four would give 319 / 4 = 79.
    const Row rows[] = {
        {{70, 50, 65, 40, 80}, 66},  // 265 / 4 = 66.25
        {{90, 95, 99, 100}, 80},     // 96 clamped
        {{60}, 20},                  // 15 before the clamp
        {{}, 20},
        {{80, 80, 80, 79, 80, 80}, 80},
        {{41, 40, 39, 38}, 39},     // 39.5 truncated
        {{10, 20, 30, 99, 1}, 39},  // 159 / 4 = 39.75 truncated
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.ratings));
        EXPECT_EQ(staff_development(row.ratings), row.expected);
    }
}

TEST(Development, worked_players_with_neutral_luck) {
    struct Row {
        const char* name;
        Grade potential;
        double growth;
        Set before, after;
    };
    // The D- row starts level at 500 yet gains between 1 and 7, so growth is shared out unevenly
    // among the ratings and not added as one amount.
    const Row rows[] = {
        {"B catcher crosses the soft cap",
         Grade::B,
         1.0,
         {600, 550, 500, 450, 700, 400, 400, 650},
         {653, 592, 533, 482, 723, 409, 409, 677}},
        {"D- catcher at 50 across the board",
         Grade::DMinus,
         1.0,
         {500, 500, 500, 500, 500, 500, 500, 500},
         {507, 505, 504, 504, 505, 501, 501, 504}},
        {"no growth changes nothing",
         Grade::APlus,
         0.0,
         {600, 550, 500, 450, 700, 400, 400, 650},
         {600, 550, 500, 450, 700, 400, 400, 650}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Set ratings = row.before;
        Rng rng = neutral_luck();
        // A copy moved on by two draws serves as the expected end state of the generator.
        Rng after_two = rng;
        rng_next(after_two);
        rng_next(after_two);
        develop_player(ratings, Position::C, row.potential, row.growth, kOffseasonTuning, rng);
        EXPECT_EQ(ratings, row.after);
        // A player with zero growth must use up the draws as well, or whatever reads the same
        // generator next would get different numbers.
        EXPECT_EQ(rng, after_two);  // exactly two draws, whatever the growth
    }
    Set catcher = {600, 550, 500, 450, 700, 400, 400, 650};
    // The overall rating comes back in whole points although the ratings go in as tenths. The same
    // season as in the B row lifts it from 58 to 62.
    EXPECT_EQ(overall_rating_tenths(Position::C, catcher), 58);
    Rng rng = neutral_luck();
    develop_player(catcher, Position::C, Grade::B, 1.0, kOffseasonTuning, rng);
    EXPECT_EQ(overall_rating_tenths(Position::C, catcher), 62);
}

TEST(Development, near_the_ceiling_growth_slows_and_stops) {
    // The first rating starts 30 below the ceiling of 800 and the second sits on it.
    Set ratings = {770, 800, 500, 500, 500, 500, 500, 500};
    Rng rng = neutral_luck();
    develop_player(ratings, Position::C, Grade::APlus, 1.0, kOffseasonTuning, rng);
    EXPECT_EQ(ratings[0], 786);  // only cap_rate of the budget past the curve
    EXPECT_EQ(ratings[1], 800);
}

TEST(Development, ratings_never_fall_even_with_the_worst_luck) {
    // Mixes the floor, the ceiling and one tenth below it with values in between, where a loss or
    // an overshoot would show first.
    const Set before = {200, 799, 650, 770, 640, 800, 300, 655};
    for (Grade g : {Grade::APlus, Grade::C, Grade::DMinus}) {
        Set ratings = before;
        Rng rng = worst_luck();
        develop_player(ratings, Position::Center, g, 0.67, kOffseasonTuning, rng);
        for (std::size_t i = 0; i < ratings.size(); ++i) {
            // Equality is allowed, since a rating at the ceiling has nowhere to go.
            EXPECT_GE(ratings[i], before[i]) << i;
            EXPECT_LE(ratings[i], 800) << i;
        }
    }
}

TEST(Development, stored_ratings_outside_the_scale_come_back_into_it) {
    std::array<std::int32_t, kPitchingRatingCount> stored = {150, 900, -40, 500, 820};
    // The stored values after being held to 200 to 800. Matching results show that the limit is
    // applied before growth and not just to the outcome.
    std::array<std::int32_t, kPitchingRatingCount> clamped = {200, 800, 200, 500, 800};
    Rng a = neutral_luck();
    Rng b = neutral_luck();
    develop_player(stored, Position::SP, Grade::B, 1.0, kOffseasonTuning, a);
    develop_player(clamped, Position::SP, Grade::B, 1.0, kOffseasonTuning, b);
    EXPECT_EQ(stored, clamped);
    EXPECT_EQ(stored[1], 800);
    // Growth starts from the raised 200, so the rating ends above the floor.
    EXPECT_GT(stored[0], 200);
}

TEST(Development, same_key_develops_the_same_way) {
    const std::uint64_t year_key = seed_hash({12345, kSaltDevelopment, 2028});
    for (std::int64_t player : {1, 17, 4000}) {
        Set a = {520, 480, 610, 455, 300, 580, 600, 500};
        Set b = a;
        // The year's key is hashed once and extended by one step for each player. This has to
        // equal hashing all four inputs together, or the two ways of building a generator would
        // develop the same player differently.
        Rng ra = rng_from_key(seed_hash_step(year_key, key_input(player)));
        Rng rb = rng_from_key(seed_hash({12345, kSaltDevelopment, 2028, key_input(player)}));
        develop_player(a, Position::Left, Grade::AMinus, 1.2, kOffseasonTuning, ra);
        develop_player(b, Position::Left, Grade::AMinus, 1.2, kOffseasonTuning, rb);
        EXPECT_EQ(a, b);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
