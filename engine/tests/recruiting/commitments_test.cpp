// Signing day's waves: the checks of a wave's choices, signing and passing,
// full programs and recruits with nowhere left, and one program's standing.
#include "engine/recruiting/commitments.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tp {
namespace TP_TEST_SCOPE {

// Recruits 101.. with the given lists, programs with the given open spots.
CommitmentState state_of(std::vector<std::vector<std::int64_t>> lists,
                         std::map<std::int64_t, std::uint32_t> programs) {
    CommitmentState s;
    std::int64_t id = 101;
    for (auto& list : lists)
        s.recruits[id++] = RecruitRace{std::move(list), 0};
    s.programs = std::move(programs);
    normalise_state(s);
    return s;
}

TEST(ResolveWave, refusals_in_the_order_they_are_checked) {
    // 101 and 102 are led by 1; 103 by 2; 104 by 7.
    const CommitmentState base =
        state_of({{1, 2}, {1, 7}, {2, 1}, {7, 1}}, {{1, 3}, {2, 1}, {7, 2}});
    struct Case {
        std::string name;
        WaveSignings signings;
        std::string message;
    };
    const Case cases[] = {
        {"another program leads him", {{1, {103}}}, "program 1 does not lead recruit 103"},
        {"no such recruit", {{2, {999}}}, "program 2 does not lead recruit 999"},
        {"too many before any recruit is looked at",
         {{7, {101, 102, 103}}},
         "program 7 tried to sign 3 with 2 open slots"},
        {"the second occurrence is the one refused",
         {{1, {102, 101, 102}}},
         "program 1 listed recruit 102 twice"},
        {"a program not in the state has no room",
         {{9, {101}}},
         "program 9 tried to sign 1 with 0 open slots"},
        {"programs are checked in ascending id",
         {{7, {101, 102, 103}}, {2, {101}}},
         "program 2 does not lead recruit 101"},
        {"within a list, in the order given",
         {{1, {101, 104, 101}}},
         "program 1 does not lead recruit 104"},
    };
    for (const Case& c : cases) {
        CommitmentState s = base;
        const auto outcome = resolve_wave(s, c.signings);
        ASSERT_FALSE(outcome.has_value()) << c.name;
        EXPECT_EQ(outcome.error().message(), c.message) << c.name;
        // Field by field: a refused wave changes nothing.
        EXPECT_EQ(s.commitments, base.commitments) << c.name;
        EXPECT_EQ(s.dropped, base.dropped) << c.name;
        EXPECT_EQ(s.recruits, base.recruits) << c.name;
        EXPECT_EQ(s.programs, base.programs) << c.name;
        EXPECT_EQ(s.wave, base.wave) << c.name;
    }
    // An empty list always passes, even for a program not in the state.
    CommitmentState s = base;
    EXPECT_TRUE(resolve_wave(s, {{9, {}}, {1, {}}}).has_value());
}

TEST(ResolveWave, signing_passing_and_dropping) {
    // 101: 1 then 2. 102: 1 then 3 (full). 103: 2 only. 104: 1 only.
    CommitmentState s = state_of({{1, 2}, {1, 3, 2}, {2}, {1}}, {{1, 1}, {2, 5}, {3, 0}});
    const auto first = resolve_wave(s, {{1, {102}}});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->signed_, (std::vector<Signing>{{102, 1, 1}}));
    // 101 and 104 passed by 1 in ascending id, then 103 by 2 who signs no one.
    EXPECT_EQ(first->passed,
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{101, 1}, {104, 1}, {103, 2}}));
    // 103 had nowhere left after 2; 104 after 1.
    EXPECT_EQ(first->dropped, (std::vector<std::int64_t>{103, 104}));
    EXPECT_EQ(s.wave, 2u);
    EXPECT_EQ(open_spots(s, 1), 0u);
    EXPECT_EQ(s.recruits.size(), 1u);
    EXPECT_EQ(leader_of(s, 101), 2);
    EXPECT_EQ(s.dropped, (std::vector<std::int64_t>{103, 104}));

    // A wave in which nobody signs still counts.
    const auto second = resolve_wave(s, {});
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->signed_.empty());
    EXPECT_EQ(second->dropped, (std::vector<std::int64_t>{101}));
    EXPECT_EQ(s.wave, 3u);
    EXPECT_TRUE(s.recruits.empty());
    EXPECT_EQ(s.commitments, (std::vector<Signing>{{102, 1, 1}}));
}

TEST(ResolveWave, a_full_program_is_skipped_for_good) {
    // 1 has one spot; 101 and 102 both want 1 first, then 2.
    CommitmentState s = state_of({{1, 2}, {1, 2}, {2, 1}}, {{1, 1}, {2, 3}});
    ASSERT_TRUE(resolve_wave(s, {{1, {101}}, {2, {}}}).has_value());
    EXPECT_EQ(leader_of(s, 102), 2);  // passed by 1
    // 103 was passed by 2 onto 1, which is now full: nowhere left.
    EXPECT_EQ(s.dropped, (std::vector<std::int64_t>{103}));
    EXPECT_FALSE(signing_standing(s, 102, 1).has_value());
}

TEST(ResolveWave, the_same_wave_twice_gives_the_same_result) {
    const CommitmentState base =
        state_of({{3, 1, 2}, {1, 3, 2}, {2, 3, 1}, {3, 2, 1}}, {{1, 1}, {2, 2}, {3, 1}});
    CommitmentState a = base;
    CommitmentState b = base;
    const WaveSignings signings = {{3, {101}}, {2, {103}}};
    EXPECT_EQ(resolve_wave(a, signings), resolve_wave(b, signings));
    EXPECT_EQ(a, b);
}

TEST(ResolveWave, waves_end_on_a_class_larger_than_the_open_spots) {
    // 8 spots, 10 recruits (1.25 times the spots), every list all programs.
    std::vector<std::vector<std::int64_t>> lists;
    for (int r = 0; r < 10; ++r)
        lists.push_back(r % 2 == 0 ? std::vector<std::int64_t>{1, 2, 3, 4}
                                   : std::vector<std::int64_t>{4, 3, 2, 1});
    const std::map<std::int64_t, std::uint32_t> spots = {{1, 2}, {2, 2}, {3, 2}, {4, 2}};

    for (bool greedy : {true, false}) {
        CommitmentState s = state_of(lists, spots);
        int waves = 0;
        while (!s.recruits.empty()) {
            ASSERT_LT(waves, 20) << "the waves never end";
            WaveSignings signings;
            if (greedy)
                for (const auto& [program, led] : wave_leads(s)) {
                    const std::size_t n = std::min<std::size_t>(led.size(), open_spots(s, program));
                    signings[program] = std::vector<std::int64_t>(led.begin(), led.begin() + n);
                }
            ASSERT_TRUE(resolve_wave(s, signings).has_value());
            ++waves;
        }
        EXPECT_EQ(s.commitments.size() + s.dropped.size(), 10u);
        EXPECT_EQ(s.commitments.size(), greedy ? 8u : 0u);
        EXPECT_EQ(s.wave, static_cast<std::uint32_t>(waves + 1));
    }
}

TEST(SigningStanding, place_in_the_race) {
    // 101's list A=1, B=2, C=3, D=4; A passed him; C is full.
    CommitmentState s = state_of({{1, 2, 3, 4}, {2, 1}}, {{1, 2}, {2, 2}, {3, 0}, {4, 1}});
    s.recruits[101].position = 1;
    struct Case {
        std::string name;
        std::int64_t recruit;
        std::int64_t program;
        std::optional<SigningStanding> expected;
    };
    const Case cases[] = {
        {"the last with a full one between", 101, 4, SigningStanding{{2}, std::nullopt, 2}},
        {"the leader has nobody ahead", 101, 2, SigningStanding{{}, 4, 1}},
        {"a program he has moved past", 101, 1, std::nullopt},
        {"a full program", 101, 3, std::nullopt},
        {"not on what is left of his list", 102, 4, std::nullopt},
        {"an unknown program", 101, 9, std::nullopt},
        {"a decided recruit", 555, 2, std::nullopt},
        {"second behind the leader", 102, 1, SigningStanding{{2}, std::nullopt, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signing_standing(s, c.recruit, c.program), c.expected) << c.name;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
