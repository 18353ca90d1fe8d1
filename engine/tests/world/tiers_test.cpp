// The tier ladder: sizes, the order by prestige and hash, the tiered universe.
#include "engine/world/tiers.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace tp {
namespace TP_TEST_SCOPE {

// Every program starts in conference OLD, so a test can see that tiering replaced it. Only school
// and prestige vary here, the two values the ladder sorts by.
Program program(std::string school, std::uint8_t prestige) {
    Program p;
    p.conference = "OLD";
    p.school = std::move(school);
    p.nickname = "Nick";
    p.prestige = prestige;
    return p;
}

// Tiers are filled with ten from the top while the rest can still form tiers of six or more. With
// 25, one ten leaves 15, split 8 and 7; with 21, a ten would leave 11, too few for two sixes, so
// it becomes 7, 7, 7.
TEST(Tiers, sizes_follow_the_table_of_known_counts) {
    struct Case {
        std::size_t programs;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {0, {0}},
        {11, {11}},
        {12, {6, 6}},
        {13, {7, 6}},
        {16, {10, 6}},
        {19, {10, 9}},
        {21, {7, 7, 7}},
        {22, {10, 6, 6}},
        {25, {10, 8, 7}},
        {30, {10, 10, 10}},
        {64, {10, 10, 10, 10, 10, 7, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tier_sizes(c.programs), c.sizes) << c.programs << " programs";

    // 301 is 30 tens and one over. Three tiers of 7 take 21 and leave 280, which is 28 tens.
    std::vector<std::size_t> s301(28, 10);
    s301.insert(s301.end(), {7, 7, 7});
    EXPECT_EQ(tier_sizes(301), s301);
    EXPECT_EQ(tier_sizes(310), std::vector<std::size_t>(31, 10));
}

TEST(Tiers, every_ladder_of_twelve_or_more_holds_six_to_ten_a_tier) {
    // Twelve is the least that makes two tiers of six; 11 stays a single tier above the limit of
    // ten.
    for (std::size_t n = 12; n <= 512; ++n) {
        std::size_t total = 0;
        for (std::size_t s : tier_sizes(n)) {
            EXPECT_GE(s, 6u) << n;
            EXPECT_LE(s, 10u) << n;
            total += s;
        }
        EXPECT_EQ(total, n);
    }
}

TEST(Tiers, school_hash_is_the_seed_chain_over_the_bytes) {
    EXPECT_EQ(school_hash(""), 0x9e3779b97f4a7c15ULL);
    EXPECT_EQ(school_hash("abc"), 0x657016700edb711cULL);
}

TEST(Tiers, equal_prestige_is_ordered_by_hash_not_by_name) {
    // Find two names whose hash order is the reverse of their name order.
    std::string low = "Alpha", high = "Beta";
    // After the swap low has the greater hash whichever way the two names fall. The smaller hash
    // comes first, so index 1 must precede index 0, against the input order.
    if (school_hash(low) < school_hash(high)) std::swap(low, high);
    ASSERT_GT(school_hash(low), school_hash(high));
    const std::vector<Program> programs = {program(low, 50), program(high, 50), program("Top", 90)};
    const std::vector<std::size_t> order = tier_order(programs);
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 0}));
}

TEST(Tiers, full_ties_keep_the_universe_order) {
    // Same school and prestige mean the same hash, so only the position in the universe is left to
    // decide.
    std::vector<Program> programs = {program("Same", 40), program("Same", 40), program("Same", 40)};
    programs[0].nickname = "First";
    programs[2].nickname = "Third";
    EXPECT_EQ(tier_order(programs), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(Tiers, tiered_universe_keeps_program_order_and_replaces_conferences) {
    Universe u;
    u.name = "League";
    u.conferences = {{"OLD", "Old Conference"}, {"X", "Unused"}};
    // Prestige rises with the index, so the ladder runs from 11 down to 0 while the returned
    // programs must still run from 0 to 11.
    for (int i = 0; i < 12; ++i)
        u.programs.push_back(program(fmt::format("School {}", i), static_cast<std::uint8_t>(i)));
    const Universe t = tier_programs(u);
    EXPECT_EQ(t.name, u.name);
    EXPECT_EQ(t.naming, u.naming);
    ASSERT_EQ(t.conferences.size(), 2u);
    EXPECT_EQ(t.conferences[0], (Conference{"T1", "Tier 1"}));
    EXPECT_EQ(t.conferences[1], (Conference{"T2", "Tier 2"}));
    ASSERT_EQ(t.programs.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(t.programs[i].school, u.programs[i].school);
        // Prestige i: the six best (6 to 11) make the top tier.
        EXPECT_EQ(t.programs[i].conference, i >= 6 ? "T1" : "T2") << i;
    }
}

TEST(Tiers, eleven_programs_make_one_tier_and_none_make_one_empty_tier) {
    Universe u;
    for (int i = 0; i < 11; ++i)
        u.programs.push_back(program(fmt::format("S{}", i), 50));
    const Universe t = tier_programs(u);
    ASSERT_EQ(t.conferences.size(), 1u);
    for (const Program& p : t.programs)
        EXPECT_EQ(p.conference, "T1");

    // No programs still give one conference, in line with tier_sizes(0) being a single tier of
    // size 0.
    const Universe empty = tier_programs(Universe{});
    EXPECT_EQ(empty.conferences, (std::vector<Conference>{{"T1", "Tier 1"}}));
    EXPECT_TRUE(empty.programs.empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
