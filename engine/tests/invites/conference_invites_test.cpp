// Which conferences invite a champion, whom they send back and the travel test.
#include "engine/invites/conference_invites.hpp"

#include <gtest/gtest.h>

#include "engine/world/world_data.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kUser = 1;
constexpr std::int64_t kMine = 10;

// With the default place all distances are zero, so tests that leave it out turn on prestige and
// ids alone.
InviteProgram at(std::int64_t id, std::int64_t conference, std::int64_t prestige, double lat = 30.0,
                 double lon = -90.0) {
    return {id, conference, prestige, lat, lon};
}

// The user's program (prestige 70) in a conference of mean 50, all at one spot.
std::vector<InviteProgram> home() {
    return {at(kUser, kMine, 70), at(2, kMine, 30)};
}

// A conference of three at the user's spot with the given mean prestige.
void add_conference(std::vector<InviteProgram>& list, std::int64_t conference, std::int64_t mean) {
    // The three members stand at mean - 1, mean and mean + 1, which average to exactly the mean.
    // Their ids, such as 300 to 302 for conference 30, stay clear of the user's 1 and 2.
    for (std::int64_t i = 0; i < 3; ++i)
        list.push_back(at(conference * 10 + i, conference, mean - 1 + i));
}

TEST(ConferenceInvites, only_a_conference_stronger_than_its_own_and_not_than_the_program_invites) {
    struct Case {
        std::int64_t mean;
        bool invites;
    };
    // The mean must be above 50, the mean of the user's own conference, and at most 70, the
    // program's prestige. So 51 and 70 invite, while 50 and 71 do not.
    const Case cases[] = {{60, true},  {75, false}, {70, true}, {71, false},
                          {50, false}, {51, true},  {40, false}};
    for (const Case& c : cases) {
        auto list = home();
        add_conference(list, 30, c.mean);
        EXPECT_EQ(find_conference_invites(list, kUser).size(), c.invites ? 1u : 0u)
            << "mean " << c.mean;
    }
}

TEST(ConferenceInvites, come_strongest_first_and_equal_means_by_conference_id) {
    auto list = home();
    // Added out of order, with the tied conference 20 after 40, so that neither the order of the
    // list nor the strength alone gives the expected result.
    add_conference(list, 40, 65);
    add_conference(list, 30, 60);
    add_conference(list, 50, 70);
    add_conference(list, 20, 65);
    const auto invites = find_conference_invites(list, kUser);
    ASSERT_EQ(invites.size(), 4u);
    EXPECT_EQ(invites[0].conference_id, 50);
    EXPECT_EQ(invites[1].conference_id, 20);
    EXPECT_EQ(invites[2].conference_id, 40);
    EXPECT_EQ(invites[3].conference_id, 30);
}

TEST(ConferenceInvites, the_swap_is_the_weakest_then_the_nearest_then_the_lower_id) {
    struct Case {
        const char* name;
        std::vector<InviteProgram> members;
        std::int64_t swap;
    };
    // Prestige outweighs distance: program 7 is sent back from latitude 45 because its 45 is the
    // lowest. Each conference here also passes the mean and travel tests, so a failure points to
    // the choice of the swap.
    const Case cases[] = {
        {"lowest prestige wherever it is",
         {at(5, 30, 60, 29.0), at(6, 30, 60, 31.0), at(7, 30, 45, 45.0)},
         7},
        {"tied prestige: nearer the user's conference",
         {at(5, 30, 50, 40.0), at(6, 30, 50, 35.0), at(7, 30, 70, 30.0)},
         6},
        {"tied distance too: the lower id",
         {at(6, 30, 50, 35.0), at(5, 30, 50, 35.0), at(7, 30, 70, 30.0)},
         5},
    };
    for (const Case& c : cases) {
        auto list = home();
        list.insert(list.end(), c.members.begin(), c.members.end());
        const auto invites = find_conference_invites(list, kUser);
        ASSERT_EQ(invites.size(), 1u) << c.name;
        EXPECT_EQ(invites[0], (Invite{30, c.swap})) << c.name;
    }
}

TEST(ConferenceInvites, the_travel_test_against_the_members_that_stay) {
    struct Case {
        const char* name;
        std::vector<InviteProgram> members;
        bool invites;
    };
    // The weakest member is taken out first. The user's mean distance to those that stay may not
    // exceed the largest mean distance among them. With 30.5 and 32 staying, the user at 30 is
    // 1.25 degrees off on average and they are 1.5 apart, so it passes. A single member that stays
    // has a mean of 0, so only the very same spot will do.
    const Case cases[] = {
        {"a lone member always passes", {at(5, 30, 60, -40.0, 150.0)}, true},
        {"two members: the one left at the user's very spot", {at(5, 30, 50), at(6, 30, 70)}, true},
        {"two members: the one left a degree away", {at(5, 30, 50), at(6, 30, 70, 31.0)}, false},
        {"no farther than the most remote member",
         {at(5, 30, 50, 40.0), at(6, 30, 60, 30.5), at(7, 30, 60, 32.0)},
         true},
        {"far from a tight group",
         {at(5, 30, 50), at(6, 30, 60, 45.0), at(7, 30, 60, 45.5)},
         false},
    };
    for (const Case& c : cases) {
        auto list = home();
        list.insert(list.end(), c.members.begin(), c.members.end());
        EXPECT_EQ(find_conference_invites(list, kUser).size(), c.invites ? 1u : 0u) << c.name;
    }
}

TEST(ConferenceInvites, a_program_not_in_the_list_gets_none) {
    auto list = home();
    add_conference(list, 30, 60);
    // The conference of mean 60 would invite kUser, so the empty result comes from the unknown id.
    EXPECT_TRUE(find_conference_invites(list, 999).empty());
}

TEST(MeanDistance, averages_over_the_other_members_only) {
    const InviteProgram me = at(1, 1, 0, 30.0, -90.0);
    // The list holds the program itself. Counting its own zero distance would divide by three
    // instead of two.
    const std::vector<InviteProgram> list = {me, at(2, 1, 0, 31.0, -90.0),
                                             at(3, 1, 0, 30.0, -80.0)};
    EXPECT_EQ(mean_distance_miles(me, list), (distance_miles(30.0, -90.0, 31.0, -90.0) +
                                              distance_miles(30.0, -90.0, 30.0, -80.0)) /
                                                 2.0);
    EXPECT_NEAR(distance_miles(30.0, -90.0, 31.0, -90.0), 69.09, 0.01);
    // With no other member the mean is 0.0, not a division by zero.
    EXPECT_EQ(mean_distance_miles(me, std::vector<InviteProgram>{me}), 0.0);
    EXPECT_EQ(mean_distance_miles(me, {}), 0.0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
