// The roster services of a game day and the guard on stored rosters.
#include "engine/sim/roster.hpp"

#include <gtest/gtest.h>

#include "support/roster_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::fill_order_lineup;
using testing::Rest;
using testing::roster_hitter;
using testing::small_roster;
using testing::workload;

// The recent map is keyed by pitcher id, but the roster decides who comes out: one result per
// roster pitcher, in roster order, with readiness filled in beside an unchanged id and ratings.
TEST(PitcherReadiness, sets_each_pitchers_rest_and_keeps_the_rest_of_him) {
    const TeamRoster roster = small_roster(3);
    // Pitcher 202 is second on the roster and comes out at 0 percent. Id 999 is nobody on it, so
    // that entry must not add a fourth result.
    const RecentPitching recent = {{202, workload(Rest::Spent, 30)},
                                   {999, workload(Rest::Today, 30)}};
    const auto pitchers = pitcher_readiness(roster.pitchers, recent, 30);
    ASSERT_EQ(pitchers.size(), 3u);
    EXPECT_EQ(pitchers[0].readiness.percent, 100);
    EXPECT_EQ(pitchers[1].readiness.percent, 0);
    EXPECT_FALSE(pitchers[1].readiness.relief_available);
    // He has no entry in the recent map, which must count the same as an empty workload on day 30.
    EXPECT_EQ(pitchers[2].readiness, (readiness_from_workload({}, 30, 56.0)));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pitchers[i].id, roster.pitchers[i].id);
        EXPECT_EQ(pitchers[i].ratings, roster.pitchers[i].ratings);
    }
}

TEST(StaffCard, sets_condition_and_sits_a_tired_catcher_with_or_without_a_card) {
    TeamRoster roster = small_roster();
    // Appended after the nine hitters of the roster, so he is index 9 in the lineup pairs and
    // depth spots below.
    roster.hitters.push_back(roster_hitter(110, Position::C, 48.0));  // bench catcher
    // Hitter 101 is index 0, the starting catcher. His work leaves him at condition 75, under the
    // staff's rest line of 94.
    const RecentBatting recent = {{101, testing::worn_catcher(12)}};

    // Without a card: the staff's chart backs the catcher up 2 points down,
    // a rest line of 94.
    const DayLineup staff = staff_card(roster.hitters, std::nullopt, recent, 12);
    ASSERT_EQ(staff.hitters.size(), 10u);
    EXPECT_EQ(staff.hitters[0].condition, 75);
    EXPECT_EQ(staff.hitters[9].condition, 100);
    ASSERT_EQ(staff.lineup.size(), 9u);
    // A lineup pair holds a roster index first and a position second, so finding 9 at catcher
    // means the bench man has replaced index 0.
    const auto at_c = std::find_if(staff.lineup.begin(), staff.lineup.end(),
                                   [](const LineupPair& x) { return x.second == Position::C; });
    EXPECT_EQ(at_c->first, 9u);

    // With a card: its own order and chart.
    CheckedCard card;
    card.order = fill_order_lineup();
    card.rotation = {0, 1, 2, 3};
    // The last number is the card's own rest line. Condition 75 is not under 70, so the tired
    // catcher still starts and the card's order comes back unchanged.
    card.depth = {DepthSpot{9, Position::C, 70}};
    EXPECT_EQ(staff_card(roster.hitters, card, recent, 12).lineup, fill_order_lineup());
    // Now 75 is under 76 and the backup plays. He takes the catcher's batting place, first in the
    // order, and the other eight stay put.
    card.depth = {DepthSpot{9, Position::C, 76}};
    Lineup sitting = fill_order_lineup();
    sitting[0].first = 9;
    EXPECT_EQ(staff_card(roster.hitters, card, recent, 12).lineup, sitting);
}

TEST(CheckTeamRoster, refuses_what_a_side_cannot_be_built_from) {
    const TeamRoster full = small_roster();
    CheckedCard good;
    good.order = fill_order_lineup();
    good.rotation = {3, 1, 2, 0};
    good.closer = 4;
    good.setup = 5;
    // The chart is made from the order the card itself uses, so the unchanged card passes and a
    // changed one is refused for its change alone.
    good.depth = auto_depth_chart(full.hitters, good.order);

    struct Row {
        const char* name;
        TeamRoster roster;
        std::optional<CheckedCard> card;
        const char* message;  // null: accepted
    };
    auto roster_with = [&](auto change) {
        TeamRoster r = full;
        change(r);
        return r;
    };
    auto card_with = [&](auto change) {
        CheckedCard c = good;
        change(c);
        return std::optional<CheckedCard>(c);
    };
    // The empty roster lacks hitters too but gets the pitcher message, so pitchers are checked
    // first. Nine hitters take indices 0 to 8, which makes 9 the first index off the roster.
    // Putting hitter 0 in a second batting place is refused for the repeat.
    const Row rows[] = {
        {"no card", full, std::nullopt, nullptr},
        {"a good card", full, good, nullptr},
        {"no pitcher", roster_with([](TeamRoster& r) { r.pitchers.clear(); }), std::nullopt,
         "the roster has no pitcher"},
        {"no roster at all", TeamRoster{}, std::nullopt, "the roster has no pitcher"},
        {"eight hitters", roster_with([](TeamRoster& r) { r.hitters.pop_back(); }), std::nullopt,
         "the roster has 8 hitters and a lineup needs nine"},
        {"eight hitters, even with a card",
         roster_with([](TeamRoster& r) { r.hitters.pop_back(); }), good,
         "the roster has 8 hitters and a lineup needs nine"},
        {"a batter off the roster", full, card_with([](CheckedCard& c) { c.order[4].first = 9; }),
         "the lineup names a hitter who is not on the roster"},
        {"an incomplete batting order", full,
         card_with([](CheckedCard& c) { c.order[4].first = 0; }), "a player can only bat once"},
        {"a starter off the roster", full, card_with([](CheckedCard& c) { c.rotation[2] = 7; }),
         "the rotation names a pitcher who is not on the roster"},
        {"a closer off the roster", full, card_with([](CheckedCard& c) { c.closer = 7; }),
         "the bullpen names a pitcher who is not on the roster"},
        {"a setup man off the roster", full, card_with([](CheckedCard& c) { c.setup = 70; }),
         "the bullpen names a pitcher who is not on the roster"},
        {"a backup off the roster", full, card_with([](CheckedCard& c) { c.depth[3].backup = 12; }),
         "the depth chart names a hitter who is not on the roster"},
    };
    for (const Row& r : rows) {
        const auto result = check_team_roster(r.roster, r.card);
        if (r.message == nullptr) {
            EXPECT_TRUE(result) << r.name;
        } else {
            // ASSERT, because error() is only meant to be read from a refusal. A failure here ends
            // the test, so the later rows do not run.
            ASSERT_FALSE(result) << r.name;
            EXPECT_EQ(result.error(), r.message) << r.name;
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
