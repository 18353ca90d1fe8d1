/*
 * Pins the facility tables and the rules that read them: what a level costs to keep, how age
 * lowers it, what it brings and how long a project takes. Age gives a condition, the condition
 * takes levels off, and the effects are looked up by the level that remains. Levels above the top
 * and ages below zero are tried as well, since callers may pass them. The payback test joins the
 * parts by setting one level's gain at the gate against its upkeep.
 */
#include "engine/finance/facilities.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

using K = FacilityKind;

TEST(Facilities, upkeep_by_kind_and_level) {
    struct Case {
        K kind;
        std::uint8_t level;
        std::int64_t upkeep;
    };
    // Level 0 costs nothing, and a level beyond 5 costs the same as 5, so a bad level can't read
    // past the table.
    const Case cases[] = {
        {K::Stadium, 0, 0},         {K::Stadium, 1, 36'000},    {K::Stadium, 4, 621'000},
        {K::Stadium, 5, 1'221'000}, {K::Stadium, 9, 1'221'000}, {K::Clubhouse, 3, 84'000},
        {K::Indoor, 5, 540'000},    {K::DevCenter, 2, 45'000},  {K::Field, 1, 7'500},
        {K::Field, 2, 25'500},      {K::Field, 5, 250'500},
    };
    // The level is a one-byte type, which a stream would print as a character; the conversion to
    // int makes failures readable.
    for (const Case& c : cases)
        EXPECT_EQ(facility_upkeep(c.kind, c.level), c.upkeep)
            << facility_word(c.kind) << " " << int{c.level};
}

TEST(Facilities, condition_and_effective_level_by_age) {
    struct Case {
        std::int64_t age;
        std::uint8_t level;
        std::string_view condition;
        std::uint8_t effective;
    };
    // Dated begins at 15 and takes one level off, worn begins at 25 and takes two. The result
    // stops at 0: levels are unsigned, so a worn level 1 would otherwise wrap to 255. A negative
    // age counts as new.
    const Case cases[] = {
        {-4, 3, "new", 3},  {2, 3, "new", 3},    {3, 3, "good", 3},
        {14, 3, "good", 3}, {15, 4, "dated", 3}, {24, 3, "dated", 2},
        {25, 3, "worn", 1}, {25, 1, "worn", 0},  {40, 0, "worn", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(condition_text(facility_condition(c.age)), c.condition) << c.age;
        EXPECT_EQ(effective_level(c.level, c.age), c.effective) << c.age << " " << int{c.level};
    }
}

TEST(Facilities, effects_at_effective_levels) {
    struct Case {
        K kind;
        std::uint8_t effective;
        FacilityEffect effect;
    };
    // Growth fits 0.84 plus 0.08 a level, so level 2 is the neutral 1.0, and each field level adds
    // 1.25 to the ticket. The stadium has no entry here because it works through its seats. An
    // empty value means that the kind has no such effect, which differs from an effect of 0.
    const Case cases[] = {
        {K::Stadium, 4, {}},
        {K::Clubhouse, 5, {std::nullopt, 15, std::nullopt}},
        {K::Clubhouse, 7, {std::nullopt, 15, std::nullopt}},
        {K::Indoor, 0, {0.84, std::nullopt, std::nullopt}},
        {K::DevCenter, 2, {1.0, std::nullopt, std::nullopt}},
        {K::Field, 3, {std::nullopt, std::nullopt, 3.75}},
    };
    for (const Case& c : cases) {
        const FacilityEffect e = facility_effect(c.kind, c.effective);
        EXPECT_EQ(e.appeal, c.effect.appeal) << facility_word(c.kind);
        EXPECT_EQ(e.ticket.has_value(), c.effect.ticket.has_value()) << facility_word(c.kind);
        EXPECT_EQ(e.growth.has_value(), c.effect.growth.has_value()) << facility_word(c.kind);
        // A failed expectation doesn't stop the test, so both sides are checked again before
        // reading; dereferencing an empty optional is undefined.
        if (e.ticket && c.effect.ticket) {
            EXPECT_DOUBLE_EQ(*e.ticket, *c.effect.ticket);
        }
        if (e.growth && c.effect.growth) {
            EXPECT_DOUBLE_EQ(*e.growth, *c.effect.growth);
        }
    }
    EXPECT_DOUBLE_EQ(facility_growth(5), 1.24);
}

TEST(Facilities, seats_build_times_and_renovations) {
    // Seats don't start at zero: a program without a built stadium still has 1,500. Levels past
    // the top hold at 11,500.
    EXPECT_EQ(stadium_seats(0), 1'500);
    EXPECT_EQ(stadium_seats(5), 11'500);
    EXPECT_EQ(stadium_seats(200), 11'500);
    // Two seasons exactly above three million.
    EXPECT_EQ(build_seasons(level_cost(K::Field, 4)), 1);
    EXPECT_EQ(build_seasons(level_cost(K::Field, 5)), 2);
    EXPECT_EQ(build_seasons(3'000'000), 1);
    EXPECT_EQ(build_seasons(3'000'001), 2);
    EXPECT_EQ(build_seasons(level_cost(K::Stadium, 3)), 2);
    EXPECT_EQ(build_seasons(level_cost(K::Clubhouse, 4)), 2);
    EXPECT_EQ(renovation_cost(K::Stadium, 5), 7'000'000);
    EXPECT_EQ(renovation_cost(K::Field, 1), 87'500);
    // With nothing built there is nothing to renovate, so the cost is 0.
    EXPECT_EQ(renovation_cost(K::Field, 0), 0);
}

TEST(Facilities, payback_of_one_more_level_at_a_gate) {
    struct Case {
        const char* name;
        K kind;
        std::uint8_t level;
        FacilityGate gate;
        std::optional<std::int64_t> gain;
    };
    // An extra fan brings the ticket less the two dollars of operations, hence 10 dollars from a
    // 12 dollar ticket. The field earns on the fans it already has: 3,000 x 30 x 1.25 = 112,500,
    // less 18,000 more upkeep. Kinds that sell nothing at the gate return no value, so they can't
    // be mistaken for a gain of 0. NaN fans count as no income, which leaves the upkeep of -7,500.
    const Case cases[] = {
        // 1,000 more fans at 10 dollars over 30 games, less 150,000 more upkeep.
        {"stadium filling a bigger bowl", K::Stadium, 2, {30, 5000.0, 4000.0, 12.0}, 150'000},
        // Demand below the seats it has: only the upkeep grows.
        {"stadium without the demand", K::Stadium, 2, {30, 2000.0, 2000.0, 12.0}, -150'000},
        {"field lights", K::Field, 1, {30, 3000.0, 3000.0, 9.0}, 112'500 - 18'000},
        {"clubhouse has no gate", K::Clubhouse, 1, {30, 3000.0, 3000.0, 9.0}, std::nullopt},
        {"indoor has no gate", K::Indoor, 1, {30, 3000.0, 3000.0, 9.0}, std::nullopt},
        {"no number saturates to nothing",
         K::Field,
         0,
         {30, 0.0, std::numeric_limits<double>::quiet_NaN(), 9.0},
         -7'500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(facility_payback(c.kind, c.level, c.gate), c.gain) << c.name;
}

// An unknown or differently capitalised word gives an empty result and not a default kind, so the
// caller has to handle it.
TEST(Facilities, parse_kind_takes_exact_words_only) {
    EXPECT_EQ(parse_facility_kind("dev_center"), K::DevCenter);
    EXPECT_EQ(parse_facility_kind("Stadium"), std::nullopt);
    EXPECT_EQ(parse_facility_kind("arena"), std::nullopt);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
