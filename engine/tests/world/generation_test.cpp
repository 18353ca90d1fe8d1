/*
 * Holds the generators of players, rosters and coaching staffs to their rules from three sides:
 * how many outputs each call takes from the caller's generator, how the values spread over
 * thousands of draws, and which exact values come out for a few keys. The generators are built
 * from fixed keys, so a failed share means the numbers changed and is not bad luck. The world data
 * comes from one shared table, and ratings are in tenths of a point, so 200 to 800 means 20 to 80.
 * Tests that reuse one generator across several calls depend on the order of those calls.
 */
#include "engine/world/generation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/world/initial_rosters.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Loaded on the first call and kept for the rest of the run, so thousands of generated players
// share one load; the const reference keeps a test from changing the table for the next one.
const WorldData& world() {
    static const WorldData w = load_world_data();
    return w;
}

// The generator is taken by value, so the caller's own stays where it was and the copy comes back
// `steps` outputs further on. A test compares that copy with a generator that went through a real
// call, which shows how many outputs the call took.
Rng advanced(Rng rng, int steps) {
    for (int i = 0; i < steps; ++i)
        rng_next(rng);
    return rng;
}

// Keeps a running sum and sum of squares, so mean and spread need no stored values. The spread is
// the root of the mean square less the squared mean: 40 and 44 give 1768 - 1764 = 4, so 2. Both
// divide by n, so add at least one value before asking.
struct Stats {
    double sum = 0, sq = 0;
    int n = 0;
    void add(double v) { sum += v, sq += v * v, ++n; }
    double mean() const { return sum / n; }
    double sd() const { return std::sqrt(sq / n - mean() * mean()); }
};

// Places in a hitter's set of eight ratings. A pitcher's set has five, so the last two of these
// would read past its end.
constexpr int kCatcherGlove = 4, kInfieldGlove = 5, kOutfieldGlove = 6, kArm = 7;

TEST(Generation, talent_is_held_to_25_through_78) {
    // Both sides of each comparison start from the same key, so the talent is the one thing that
    // differs. Equal sets then show that 90 draws as 78 does and 10 as 25 does.
    for (Position pos : {Position::C, Position::Short, Position::DH, Position::SP}) {
        Rng a = rng_from_key(3), b = rng_from_key(3), c = rng_from_key(4), d = rng_from_key(4);
        EXPECT_EQ(draw_ratings(pos, 90, a), draw_ratings(pos, 78, b));
        EXPECT_EQ(draw_ratings(pos, 10, c), draw_ratings(pos, 25, d));
    }
}

TEST(Generation, draws_are_taken_in_a_fixed_count) {
    const HometownWeights local = hometown_weights(world().places, 33.0, -87.0);
    // Names 2, hands 2, hometown 2, potential 1, then twelve per rating; the
    // glove look-ahead of a hitter takes nothing from the main generator.
    struct Row {
        Position position;
        int steps;
    };
    // Twelve outputs for each of eight ratings make 96 for a hitter, and for each of five make 60
    // for a pitcher; with the seven before them that is 103 and 67.
    for (const Row& r : {Row{Position::C, 7 + 96}, Row{Position::First, 7 + 96},
                         Row{Position::SP, 7 + 60}, Row{Position::RP, 7 + 60}}) {
        // A count that hung on the values drawn might hold for one key and fail for another, hence
        // fifty of them.
        for (std::uint64_t key = 0; key < 50; ++key) {
            Rng rng = rng_from_key(key);
            const Rng expected = advanced(rng, r.steps);
            const NewPlayer p = generate_player(world(), r.position, 50, 2026, local, rng);
            // One output more or fewer here would shift every later draw from the same generator,
            // and so change the players that come after this one.
            ASSERT_EQ(rng, expected);
            ASSERT_EQ(p.ratings.size(), static_cast<std::size_t>(rating_set_length(r.position)));
            for (std::int32_t t : p.ratings)
                ASSERT_TRUE(t >= 200 && t <= 800) << t;
        }
    }
    Rng rng = rng_from_key(1);
    // 38 outputs for each of four coaches, 152 in all.
    const Rng expected = advanced(rng, 4 * (2 + 36));
    EXPECT_EQ(generate_staff(world(), 50, rng).size(), 4u);
    EXPECT_EQ(rng, expected);
}

TEST(Generation, same_seed_same_player) {
    const HometownWeights local = hometown_weights(world().places, 40.0, -75.0);
    Rng a = rng_from_key(99), b = rng_from_key(99);
    const NewPlayer p = generate_player(world(), Position::Center, 55, 2026, local, a);
    const NewPlayer q = generate_player(world(), Position::Center, 55, 2026, local, b);
    EXPECT_EQ(p.first_name, q.first_name);
    EXPECT_EQ(p.last_name, q.last_name);
    EXPECT_EQ(p.hometown, q.hometown);
    EXPECT_EQ(p.ratings, q.ratings);
    EXPECT_EQ(p.hs_class, 2026);
    // Two empty names would also be equal, so the comparisons above need this check beside them.
    EXPECT_FALSE(p.first_name.empty() || p.last_name.empty() || p.hometown.empty());
}

TEST(Generation, gloves_off_position_and_arms_follow_their_own_means) {
    // Shares below a point test centre and spread without the floor of 20 in the way.
    Stats dh_arm, first_arm;
    int catcher_low = 0, short_c_below_22 = 0, short_c_below_25 = 0, short_c_floor = 0;
    int short_of_below_23 = 0, short_of_below_28 = 0, short_of_lifted = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        // One generator serves all four draws of a round, catcher, shortstop, DH and first
        // baseman, so reordering or dropping a call changes the samples of those after it.
        Rng rng = rng_from_key(1000 + i);
        const auto c = draw_ratings(Position::C, 50, rng);
        catcher_low += c[kCatcherGlove] < 350;  // a catcher's glove is one of his own
        const auto s = draw_ratings(Position::Short, 50, rng);
        short_c_below_22 += s[kCatcherGlove] < 220;
        short_c_below_25 += s[kCatcherGlove] < 250;
        // Draws under the floor are raised to exactly 200, so this counts the share that piled up
        // there.
        short_c_floor += s[kCatcherGlove] == 200;
        short_of_below_23 += s[kOutfieldGlove] < 230;
        short_of_below_28 += s[kOutfieldGlove] < 280;
        short_of_lifted += s[kOutfieldGlove] >= 400;
        dh_arm.add(draw_ratings(Position::DH, 50, rng)[kArm] / 10.0);
        first_arm.add(draw_ratings(Position::First, 50, rng)[kArm] / 10.0);
    }
    auto share = [&](int k) { return k / double(n); };
    EXPECT_LT(share(catcher_low), 0.05);
    // c_glove: N(22, 3) held at 20.
    EXPECT_NEAR(share(short_c_below_22), 0.49, 0.03);
    // 25 is one spread above the mean of 22, which leaves 0.84 of a normal curve below it. The
    // floor of 20 is two thirds of a spread under the mean, which gives the 0.25 of the next line.
    EXPECT_NEAR(share(short_c_below_25), 0.84, 0.02);
    EXPECT_NEAR(share(short_c_floor), 0.25, 0.03);
    // of_glove: N(28, 5) unless the bonus (0.12) makes it N(45, 7).
    EXPECT_NEAR(share(short_of_below_23), 0.88 * 0.159, 0.02);
    // 28 is the mean without the bonus, so half of the 0.88 fall below it. Lifted gloves add
    // almost nothing, as 28 is more than two spreads under their mean of 45.
    EXPECT_NEAR(share(short_of_below_28), 0.88 * 0.5, 0.03);
    // 40 lies 5/7 of a spread under the lifted mean of 45, so about 0.76 of the lifted gloves
    // reach it. Without the bonus it is 2.4 spreads above 28, which adds less than 0.01.
    EXPECT_NEAR(share(short_of_lifted), 0.12 * 0.76, 0.02);
    // Not steered: still N(X - 8, 7).
    EXPECT_NEAR(dh_arm.mean(), 42, 0.4);
    // At talent 50 the mean is 50 - 8 = 42. The floor of 20 is about three spreads below that, so
    // it hardly bends the mean or the spread.
    EXPECT_NEAR(dh_arm.sd(), 7, 0.4);
    EXPECT_NEAR(first_arm.mean(), 42, 0.4);
    EXPECT_NEAR(first_arm.sd(), 7, 0.4);
}

TEST(Generation, bonus_glove_candidates_by_position) {
    // An infielder's bonus can only lift the outfield glove and the reverse;
    // a catcher's or a DH's either. Count lifted gloves (far above X - 22).
    struct Row {
        Position position;
        bool infield_can_rise, outfield_can_rise;
    };
    for (const Row& r : {Row{Position::Second, false, true}, Row{Position::Left, true, false},
                         Row{Position::C, true, true}, Row{Position::DH, true, true}}) {
        int infield = 0, outfield = 0;
        for (int i = 0; i < 3000; ++i) {
            Rng rng = rng_from_key(5000 + i);
            const auto v = draw_ratings(r.position, 70, rng);
            const auto& w = kRatingWeights[index_of(r.position)];
            // A glove that carries weight in the position's overall is left out however high it
            // is; the count takes gloves of weight zero.
            infield += w[kInfieldGlove] == 0 && v[kInfieldGlove] > 500;
            outfield += w[kOutfieldGlove] == 0 && v[kOutfieldGlove] > 500;
        }
        // What matters is whether a lift turns up at all in 3000 draws, not how often.
        EXPECT_EQ(infield > 0, r.infield_can_rise) << position_text(r.position);
        EXPECT_EQ(outfield > 0, r.outfield_can_rise) << position_text(r.position);
    }
}

TEST(Generation, overall_is_steered_to_the_talent) {
    for (int pos = 0; pos < kPositionCount; ++pos) {
        const auto position = static_cast<Position>(pos);
        const auto& w = kRatingWeights[pos];
        int close = 0;
        for (int i = 0; i < 500; ++i) {
            Rng rng = rng_from_key(9000 + i);
            const auto t = draw_ratings(position, 50, rng);
            // Rebuilds the overall from the weights, which are in hundredths: ratings in tenths
            // are divided by 10 here and the sum by 100 below. With weights adding to 100, a set
            // of all 500 gives 50.0.
            double s = 0;
            for (std::size_t k = 0; k < t.size(); ++k)
                s += w[k] * t[k] / 10.0;
            close += std::abs(s / 100.0 - 50.0) <= 0.3;
        }
        // Ten sets in 500 may end more than 0.3 from the talent, so the steering is held to a
        // close match in nearly all draws rather than in each.
        EXPECT_GE(close, 490) << position_text(position);
    }
}

TEST(Generation, hands_and_potential_follow_their_shares) {
    const HometownWeights local = hometown_weights(world().places, 30.0, -97.0);
    int catcher_left = 0, sp_left = 0, left_throw_left_bat = 0, left_throws = 0;
    std::array<int, kGradeCount> grades{};
    const int n = 6000;
    // A single generator runs through all 12000 players, a catcher and then a starter each round,
    // so the starters' figures depend on the catchers being drawn too.
    Rng rng = rng_from_key(77);
    for (int i = 0; i < n; ++i) {
        catcher_left += generate_player(world(), Position::C, 40, 2026, local, rng).throws == "L";
        const NewPlayer p = generate_player(world(), Position::SP, 40, 2026, local, rng);
        sp_left += p.throws == "L";
        // The comma keeps both counts under the one condition. Batting is measured among
        // left-handed throwers, about 1800 of the 6000, which is why its tolerance below is the
        // wider one.
        if (p.throws == "L") ++left_throws, left_throw_left_bat += p.bats == "L";
        ++grades[static_cast<int>(p.potential)];
    }
    EXPECT_EQ(catcher_left, 0);
    EXPECT_NEAR(sp_left / double(n), 0.3, 0.02);
    EXPECT_NEAR(left_throw_left_bat / double(left_throws), 0.88, 0.03);
    // Percentages in the order of the Grade values, adding up to 100.
    const double widths[kGradeCount] = {2, 3, 5, 8, 12, 14, 15, 14, 11, 8, 5, 3};
    for (int g = 0; g < kGradeCount; ++g)
        EXPECT_NEAR(100.0 * grades[g] / n, widths[g], 1.3) << grade_text(Grade(g));
}

TEST(Generation, roster_needs_choose_positions_in_order) {
    // The counts are updated by the call. With nobody on the roster every position is equally
    // short, and a tie goes to the earlier one; filling it lowers its need, so eleven players walk
    // through the positions in order.
    PositionCounts counts{};
    Rng rng = rng_from_key(5);
    auto players = generate_players(world(), counts, 11, 50, 35.0, -85.0, 2026, rng);
    ASSERT_EQ(players.size(), 11u);
    for (int i = 0; i < kPositionCount; ++i) {
        EXPECT_EQ(players[i].position, static_cast<Position>(i));
        EXPECT_EQ(counts[i], 1);
    }

    // At the targets no position is short, so the tie again goes to the first. One more catcher
    // puts that position over its target, and the next pick moves on to first base.
    PositionCounts full = kRosterTargets;
    players = generate_players(world(), full, 3, 50, 35.0, -85.0, 2026, rng);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].position, Position::C);
    EXPECT_EQ(players[1].position, Position::First);
    EXPECT_EQ(players[2].position, Position::Second);
    EXPECT_EQ(full[0], 4);

    // A short staff fills the pitcher with the largest shortfall first.
    PositionCounts thin = kRosterTargets;
    // The shortfall is measured against the target, 7 for starters and 9 for relievers. By plain
    // count the reliever, six short against five, would wrongly come first.
    thin[index_of(Position::SP)] = 2;
    thin[index_of(Position::RP)] = 3;
    players = generate_players(world(), thin, 2, 50, 35.0, -85.0, 2026, rng);
    EXPECT_EQ(players[0].position, Position::SP);  // need 5/7 beats 6/9
    EXPECT_EQ(players[1].position, Position::RP);  // then 4/7 falls below 6/9
}

TEST(Generation, initial_roster_players_keep_the_roster_and_draw_the_rest) {
    const auto& rosters = initial_rosters();
    for (std::size_t index : {std::size_t{0}, std::size_t{930}, rosters.size() - 1}) {
        Rng rng = rng_from_key(index);
        // Six outputs for each of 34 players, 204 in all. Position, potential and ratings are
        // copied from the table and take none.
        const Rng expected = advanced(rng, 34 * 6);
        const auto players = initial_roster_players(world(), index, 42.3, -71.2, 2027, rng);
        EXPECT_EQ(rng, expected) << "six outputs a player";
        ASSERT_EQ(players.size(), kInitialRosterSize);
        for (std::size_t i = 0; i < players.size(); ++i) {
            const InitialPlayer& src = rosters[index].players[i];
            EXPECT_EQ(players[i].position, src.position);
            EXPECT_EQ(players[i].potential, src.potential);
            EXPECT_EQ(players[i].ratings, src.ratings);
            // `years` counts seasons already behind the player: in 2027 a value of 0 gives the
            // class of 2026 and 3 gives 2023.
            EXPECT_EQ(players[i].hs_class, 2026 - src.years);
        }
        EXPECT_EQ(players.front().hs_class, 2023);  // a senior in 2027
        EXPECT_EQ(players.back().hs_class, 2026);   // a freshman
    }
}

TEST(Generation, staff_is_a_head_coach_and_three_assistants_around_prestige) {
    Stats top, bottom;
    for (int i = 0; i < 2000; ++i) {
        Rng rng = rng_from_key(i);
        const auto staff = generate_staff(world(), 99, rng);
        ASSERT_EQ(staff.size(), 4u);
        EXPECT_EQ(staff[0].role, CoachRole::Head);
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(staff[k].role, CoachRole::Assistant);
        for (const NewCoach& c : staff) {
            for (int v : {c.recruiting, c.scouting, c.development}) {
                ASSERT_TRUE(v >= 1 && v <= 99);
                top.add(v);
            }
        }
        for (const NewCoach& c : generate_staff(world(), 0, rng))
            bottom.add(c.scouting);
    }
    // 64.7 equals 35 + 0.3 * 99, the mean at prestige 0 raised by 0.3 a point. The top mean rests
    // on 24000 skills and the bottom one on 8000, so the latter gets more room.
    EXPECT_NEAR(top.mean(), 64.7, 0.5);
    EXPECT_NEAR(bottom.mean(), 35.0, 0.6);
    EXPECT_EQ(coach_role_text(CoachRole::Head), "head");
    EXPECT_EQ(coach_role_text(CoachRole::Assistant), "assistant");
}

// Known answers: exact rating sets, staffs and counts for fixed generators.
// The shares above hold only loosely; these move with any change of a
// generation number (a mean, a spread, a floor, the steering, the bonus
// glove's chance, a potential width, a hand share). When a change is meant
// to move them, record the new values in the same commit.
TEST(GenerationKnownAnswers, rating_sets_for_fixed_keys) {
    struct Row {
        const char* name;
        Position position;
        double talent;
        std::uint64_t key;
        std::vector<std::int32_t> tenths;
    };
    // Key 1118's bonus-glove draw is 0.1195 and key 947's 0.1204: the bonus
    // chance of 0.12 lies between them, so the first shortstop's outfield
    // glove is lifted toward his talent and the second's is not.
    const Row rows[] = {
        {"shortstop with the bonus glove",
         Position::Short,
         70,
         1118,
         {766, 719, 739, 524, 200, 773, 676, 602}},
        {"shortstop without it",
         Position::Short,
         70,
         947,
         {780, 734, 639, 656, 237, 598, 469, 767}},
        {"catcher", Position::C, 50, 3, {555, 468, 562, 413, 493, 240, 252, 468}},
        {"weak left fielder", Position::Left, 30, 21, {287, 287, 382, 200, 210, 200, 355, 362}},
        {"DH at the talent ceiling", Position::DH, 78, 5, {770, 800, 747, 800, 204, 429, 471, 699}},
        {"first baseman at the floor",
         Position::First,
         25,
         8,
         {248, 228, 209, 379, 234, 209, 200, 200}},
        {"starter", Position::SP, 60, 13, {518, 545, 551, 688, 679}},
        {"reliever", Position::RP, 45, 34, {314, 394, 424, 528, 478}},
    };
    for (const Row& r : rows) {
        Rng rng = rng_from_key(r.key);
        // Comparing whole vectors checks the length as well, eight ratings for a hitter and five
        // for a pitcher.
        EXPECT_EQ(draw_ratings(r.position, r.talent, rng), r.tenths) << r.name;
    }
}

TEST(GenerationKnownAnswers, a_class_drawn_around_the_programs_prestige) {
    // Each player's talent is drawn around the prestige before his ratings.
    PositionCounts counts{};
    // The same key, empty counts and arguments as the first call in the roster needs test, so
    // these three are a catcher, a first baseman and a second baseman.
    Rng rng = rng_from_key(5);
    const auto players = generate_players(world(), counts, 3, 50, 35.0, -85.0, 2026, rng);
    // Stops the test on a wrong size, since the lines below index the vector up to 2.
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].ratings,
              (std::vector<std::int32_t>{252, 383, 245, 406, 390, 200, 200, 347}));
    EXPECT_EQ(players[1].ratings,
              (std::vector<std::int32_t>{332, 466, 403, 467, 226, 498, 200, 360}));
    EXPECT_EQ(players[2].ratings,
              (std::vector<std::int32_t>{356, 307, 403, 378, 220, 321, 200, 543}));
}

TEST(GenerationKnownAnswers, staffs_at_both_ends_of_prestige) {
    using Skills = std::array<int, 3>;  // recruiting, scouting, development
    struct Row {
        int prestige;
        std::array<Skills, 4> staff;
    };
    // Both rows start from key 1 and so share their draws; prestige alone moves the skills. Each
    // rises by 29 or 30 from the first row to the second, which is 0.3 * 99 = 29.7 after rounding.
    const Row rows[] = {
        {0, {{{26, 48, 35}, {44, 18, 6}, {42, 38, 31}, {20, 30, 27}}}},
        {99, {{{55, 77, 65}, {74, 48, 36}, {71, 68, 60}, {49, 60, 57}}}},
    };
    for (const Row& r : rows) {
        Rng rng = rng_from_key(1);
        const auto staff = generate_staff(world(), r.prestige, rng);
        ASSERT_EQ(staff.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ((Skills{staff[k].recruiting, staff[k].scouting, staff[k].development}),
                      r.staff[k])
                << "prestige " << r.prestige << ", coach " << k;
    }
}

TEST(GenerationKnownAnswers, hands_and_potentials_of_a_fixed_stream_of_pitchers) {
    const HometownWeights local = hometown_weights(world().places, 30.0, -97.0);
    std::array<int, kGradeCount> grades{};
    std::map<std::string, int> hands;  // throws then bats: "LL", "LS", "RR", ...
    Rng rng = rng_from_key(77);
    for (int i = 0; i < 6000; ++i) {
        const NewPlayer p = generate_player(world(), Position::SP, 40, 2026, local, rng);
        ++grades[static_cast<std::size_t>(p.potential)];
        ++hands[std::string(p.throws) + std::string(p.bats)];
    }
    EXPECT_EQ(grades, (std::array<int, kGradeCount>{114, 170, 303, 522, 719, 893, 903, 809, 626,
                                                    493, 286, 162}));
    // 1781 is the number of left-handed throwers, so LR comes to 133 and RR to 2764, and the six
    // counts add up to 6000. Comparing maps also fails on a pair of hands that is not listed.
    EXPECT_EQ(hands, (std::map<std::string, int>{{"LL", 1579},
                                                 {"LR", 1781 - 1579 - 69},
                                                 {"LS", 69},
                                                 {"RL", 1242},
                                                 {"RR", 6000 - 1781 - 1242 - 213},
                                                 {"RS", 213}}));
}

TEST(GenerationDeathTest, a_roster_index_past_the_table_stops) {
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Rng rng = rng_from_key(1);
    // The count itself is the first index past the end; 1859 is the last valid one.
    EXPECT_DEATH(initial_roster_players(world(), kInitialRosterCount, 0, 0, 2027, rng),
                 "index out of range: roster 1860 of 1860");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
