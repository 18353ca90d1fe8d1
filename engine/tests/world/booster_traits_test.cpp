#include "engine/world/booster_traits.hpp"

#include <gtest/gtest.h>

#include "support/crafted_rng.hpp"

namespace tp {
namespace {

using testing::rng_with_outputs;

// A generator whose first uniform is u (on the 24-bit grid).
Rng first_uniform(double u) {
    return rng_with_outputs(static_cast<std::uint32_t>(u * 4294967296.0), 0x80000000u);
}

constexpr std::array<FacilityLevel, 5> kAllTop = {{{FacilityKind::Stadium, 5},
                                                   {FacilityKind::Clubhouse, 5},
                                                   {FacilityKind::Indoor, 5},
                                                   {FacilityKind::DevCenter, 5},
                                                   {FacilityKind::Field, 5}}};

TEST(BoosterTraits, wishes_by_the_first_uniform_and_prestige) {
    struct Case {
        double u;
        std::int64_t prestige;
        std::span<const FacilityLevel> facilities;
        std::string key;
    };
    const std::array<FacilityLevel, 2> one_low = {
        {{FacilityKind::Stadium, 5}, {FacilityKind::Field, 2}}};
    const Case cases[] = {
        // Below 0.4 with only one facility short of the top, it is the one drawn.
        {0.1, 60, one_low, "project:field"},
        // Every facility at the top, or none at all: the same uniform goes on.
        {0.1, 60, kAllTop, "conference_title"},
        {0.39, 60, {}, "conference_title"},
        {0.5, 60, one_low, "conference_title"},
        {0.6, 54, one_low, "postseason"},
        {0.6, 55, one_low, "cws"},
        {0.8, 0, one_low, "wins:28"},
        {0.8, 40, one_low, "wins:38"},
        {0.8, 68, one_low, "wins:45"},
        {0.8, 99, one_low, "wins:45"},
    };
    for (const Case& c : cases) {
        Rng rng = first_uniform(c.u);
        EXPECT_EQ(wish_key(choose_wish(c.prestige, c.facilities, rng)), c.key)
            << c.u << " " << c.prestige;
    }
}

TEST(BoosterTraits, a_build_wish_takes_a_second_uniform_only_when_one_is_drawn) {
    Rng top = first_uniform(0.1);
    const Rng before = top;
    choose_wish(60, kAllTop, top);
    Rng expected = before;
    rng_next(expected);
    EXPECT_EQ(top, expected);
}

TEST(BoosterTraits, backgrounds_name_the_state) {
    const auto lines = booster_backgrounds("Iowa");
    EXPECT_EQ(lines[0], "Owns six car dealerships across Iowa");
    EXPECT_EQ(lines[15], "Heir to a Iowa furniture fortune");
    EXPECT_EQ(lines[29], "Cardiologist and former walk-on");
}

// A generator stuck on one state, so every output is `v`.
Rng steady(std::uint32_t v) {
    const std::uint64_t state = testing::state_with_output(v);
    return Rng{state, state - state * kRngMultiplier};
}

TEST(BoosterTraits, capacity_grows_with_prestige_in_thousands) {
    // Every uniform 0.5: the normal draw is exactly 0 and the scale 1.
    Rng zero = steady(0x80000000u);
    EXPECT_EQ(rng_normal(zero), 0.0);
    for (auto [prestige, capacity] :
         {std::pair{50, 83'000}, std::pair{0, 8'000}, std::pair{99, 157'000}}) {
        Rng rng = steady(0x80000000u);
        EXPECT_EQ(booster_capacity(prestige, rng), capacity) << prestige;
    }
    // The lowest normal draw at prestige 0 still gives a whole, non-negative sum.
    Rng low = steady(0);
    EXPECT_EQ(booster_capacity(0, low), 0);
}

}  // namespace
}  // namespace tp
