// The user's standing during a pitch on hand-made worlds: the places before
// and with the gain, the rivals either side and those passed, and ties put
// in the order signing day uses rather than to either side.
#include "recruiting/week/pitch_standing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recruiting/signing/signing.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x9a11;
constexpr std::int64_t kRecruit = 500;
constexpr std::int64_t kUser = 4;

// Programs 1 to 4, the user's last; `interest` in program order.
RecruitingWorld four_programs(std::vector<std::int32_t> interest) {
    RecruitingWorld world;
    world.game.seed = kSeed;
    ClassRecruit r;
    r.id = kRecruit;
    world.recruits = {r};
    for (std::int64_t id : {1, 2, 3, 4}) {
        RecruitingProgram p;
        p.id = id;
        p.school = id == 1 ? "Ashford" : id == 2 ? "Belmont" : id == 3 ? "Carver" : "Mine U";
        world.programs.push_back(p);
    }
    world.interest = {std::move(interest)};
    return world;
}

PitchState pitch_of(PitchStatus status, std::int32_t gained) {
    PitchState s;
    s.recruit_id = kRecruit;
    s.pitch.status = status;
    s.pitch.gained = gained;
    return s;
}

std::string ladder(const PitchStanding& s) {
    std::string out;
    const auto add = [&](const PitchRival& r, const char* role) {
        out += std::to_string(r.rank) + " " + r.school + " " + std::to_string(r.interest) + " " +
               role + "|";
    };
    if (s.above) add(*s.above, ("above +" + std::to_string(s.to_pass.value_or(0))).c_str());
    out += std::to_string(s.rank) + " You " + std::to_string(s.interest) + "|";
    for (const PitchRival& r : s.passed)
        add(r, "passed");
    if (s.below) out += "below " + s.below->school;
    return out;
}

struct StandingCase {
    const char* name;
    PitchStatus status;
    std::int32_t gained;
    bool counted;                // the world's interest already holds the result
    std::int32_t user_interest;  // as the world holds it
    std::uint64_t start_rank;
    std::uint64_t rank;
    const char* ladder;
};

// Printed by name: the raw bytes gtest prints otherwise hold pointers, so the
// test's name would differ from one listing to the next.
void PrintTo(const StandingCase& c, std::ostream* out) {
    *out << c.name;
}

class PitchStandingCases : public ::testing::TestWithParam<StandingCase> {};

TEST_P(PitchStandingCases, places_the_user_before_and_with_the_gain) {
    const StandingCase& c = GetParam();
    const auto s = pitch_standing(four_programs({80, 70, 60, c.user_interest}),
                                  pitch_of(c.status, c.gained), kUser, c.counted);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->start_rank, c.start_rank);
    EXPECT_EQ(s->rank, c.rank);
    EXPECT_EQ(ladder(*s), c.ladder);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, PitchStandingCases,
    ::testing::Values(
        StandingCase{"nothing_gained", PitchStatus::Open, 0, false, 50, 4, 4,
                     "3 Carver 60 above +11|4 You 50|"},
        StandingCase{"open_at_stake", PitchStatus::Open, 11, false, 50, 4, 3,
                     "2 Belmont 70 above +10|3 You 61|4 Carver 60 passed|below Carver"},
        StandingCase{"banked_and_written", PitchStatus::Banked, 31, true, 81, 4, 1,
                     "1 You 81|2 Ashford 80 passed|3 Belmont 70 passed|4 Carver 60 passed|below "
                     "Ashford"},
        StandingCase{"banked_before_written", PitchStatus::Banked, 31, false, 50, 4, 1,
                     "1 You 81|2 Ashford 80 passed|3 Belmont 70 passed|4 Carver 60 passed|below "
                     "Ashford"},
        // A busted pitch keeps nothing of what it had at stake.
        StandingCase{"busted", PitchStatus::Busted, 31, true, 50, 4, 4,
                     "3 Carver 60 above +11|4 You 50|"},
        StandingCase{"led_from_the_start", PitchStatus::Exhausted, 5, true, 95, 1, 1,
                     "1 You 95|below Ashford"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchStanding, a_tie_is_placed_as_signing_day_orders_it) {
    // The gain brings the user level with Carver; over many seeds the place
    // is the user's place in signing day's order, whichever side of the tie
    // the seed's jitter puts him.
    bool ahead = false, behind = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RecruitingWorld world = four_programs({80, 70, 60, 50});
        world.game.seed = seed;
        const auto s =
            pitch_standing(world, pitch_of(PitchStatus::Open, 10), kUser, /*counted=*/false);
        ASSERT_TRUE(s);
        world.interest[0][3] = 60;
        const std::vector<std::int64_t> order = preferences_by_race_key(world, 0);
        const auto at = std::ranges::find(order, kUser) - order.begin();
        EXPECT_EQ(s->rank, static_cast<std::uint64_t>(at) + 1) << seed;
        ahead = ahead || s->rank == 3;
        behind = behind || s->rank == 4;
        // Level behind Carver, one more point passes him.
        if (s->rank == 4) {
            EXPECT_EQ(s->to_pass, 1) << seed;
        }
    }
    EXPECT_TRUE(ahead);
    EXPECT_TRUE(behind);
}

TEST(PitchStanding, none_for_a_recruit_or_program_outside_the_world) {
    const RecruitingWorld world = four_programs({80, 70, 60, 50});
    PitchState stranger = pitch_of(PitchStatus::Open, 0);
    stranger.recruit_id = 501;
    EXPECT_FALSE(pitch_standing(world, stranger, kUser, false));
    EXPECT_FALSE(pitch_standing(world, pitch_of(PitchStatus::Open, 0), 9, false));
    EXPECT_TRUE(pitch_standing_json(std::nullopt).is_null());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
