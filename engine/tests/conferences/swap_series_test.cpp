// Series for swapping: how a slate groups, the days a swap covers, the one
// opponent a program meets across them and the candidates of a day.
#include "engine/conferences/swap_series.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

// Day numbers of week 2 (index 1): Monday 7, Tuesday 8, ... Sunday 13.
constexpr std::int32_t kTue = 8, kWed = 9, kThu = 10, kFri = 11, kSat = 12, kSun = 13;

// A game joins the series before it only if opponent and week match and neither of the two is a
// Tuesday game. The series takes its id and flags from its first game.
TEST(SwapSeries, grouping_table) {
    struct Case {
        const char* name;
        std::vector<SlateGame> games;
        std::vector<SlateGroup> series;
    };
    const std::int64_t A = 100, B = 200;
    // Games are written as id, day, opponent, home, conference; series as first game id, week
    // counted from 1, midweek, home, conference, number of games, opponent. Midweek means Tuesday
    // alone, so a Wednesday game leaves it false. In the last row Monday and Thursday share
    // opponent and week but stay apart because a Tuesday lies between them: only neighbouring
    // games are compared.
    const Case cases[] = {
        {"no games", {}, {}},
        {"Tuesday and a weekend against one opponent are two series",
         {{1, kTue, A, true, false},
          {2, kFri, A, true, false},
          {3, kSat, A, true, false},
          {4, kSun, A, true, false}},
         {{1, 2, true, true, false, 1, A}, {2, 2, false, true, false, 3, A}}},
        {"Friday against A, Saturday and Sunday against B",
         {{5, kFri, A, false, false}, {6, kSat, B, true, false}, {7, kSun, B, true, false}},
         {{5, 2, false, false, false, 1, A}, {6, 2, false, true, false, 2, B}}},
        {"home and away changing inside a weekend keep one series with the first game's flags",
         {{8, kFri, A, false, true}, {9, kSat, A, true, false}, {10, kSun, A, false, false}},
         {{8, 2, false, false, true, 3, A}}},
        {"a Wednesday joins the weekend, a later week does not",
         {{11, kWed, A, true, false}, {12, kFri, A, true, false}, {13, kFri + 7, A, true, false}},
         {{11, 2, false, true, false, 2, A}, {13, 3, false, true, false, 1, A}}},
        {"back-to-back Tuesdays against one opponent stay apart",
         {{14, kTue, A, true, false}, {15, kTue + 7, A, true, false}},
         {{14, 2, true, true, false, 1, A}, {15, 3, true, true, false, 1, A}}},
        {"a Monday before the Tuesday is its own series",
         {{16, 7, A, true, false}, {17, kTue, A, true, false}, {18, kThu, A, true, false}},
         {{16, 2, false, true, false, 1, A},
          {17, 2, true, true, false, 1, A},
          {18, 2, false, true, false, 1, A}}},
    };
    for (const Case& c : cases) {
        const std::vector<SlateGroup> got = group_series(c.games);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(got.size(), c.series.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Fields are compared one at a time so that a failure names the case, the series and
            // the field.
            const SlateGroup& g = got[i];
            const SlateGroup& e = c.series[i];
            EXPECT_EQ(g.game_id, e.game_id) << c.name << " #" << i;
            EXPECT_EQ(g.week, e.week) << c.name << " #" << i;
            EXPECT_EQ(g.midweek, e.midweek) << c.name << " #" << i;
            EXPECT_EQ(g.home, e.home) << c.name << " #" << i;
            EXPECT_EQ(g.conference, e.conference) << c.name << " #" << i;
            EXPECT_EQ(g.games, e.games) << c.name << " #" << i;
            EXPECT_EQ(g.opponent_id, e.opponent_id) << c.name << " #" << i;
        }
    }
}

TEST(SwapSeries, days_a_swap_covers) {
    // Takes a week index counted from 0, unlike the week of a series, which counts from 1. Friday
    // is 7 x week + 4, so index 13 starts at 95.
    EXPECT_EQ(weekend_days(0), (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(weekend_days(13), (std::vector<std::int32_t>{95, 96, 97}));
    // A Tuesday is swapped alone. Each other weekday, Monday included, stands for the Friday to
    // Sunday of its own week.
    EXPECT_EQ(swap_days(kTue), (std::vector<std::int32_t>{kTue}));
    for (const std::int32_t day : {7, kWed, kThu, kFri, kSat, kSun})
        EXPECT_EQ(swap_days(day), (std::vector<std::int32_t>{kFri, kSat, kSun})) << "day " << day;
    // A day before the season's first Monday still has a weekday.
    EXPECT_EQ(swap_days(-6), (std::vector<std::int32_t>{-6}));
    // Day -1 is a Sunday in the week that starts at -7, so its Friday is -7 + 4 = -3. Both the
    // week and the weekday have to round down; the % operator of C++ gives -1 here, which is no
    // weekday.
    EXPECT_EQ(swap_days(-1), (std::vector<std::int32_t>{-3, -2, -1}));
}

TEST(SwapSeries, common_opponent_table) {
    using Day = std::optional<DayGame>;
    // The two flags are conference and still to be played, followed by the opponent.
    const DayGame vs_a{false, true, 100};
    struct Case {
        const char* name;
        std::vector<Day> days;
        std::optional<std::int64_t> expected;
    };
    // One unsuitable day spoils the whole swap. The conference and played rows keep opponent 100,
    // so the flag alone causes the refusal. An empty list has no opponent to agree on and also
    // gives nothing.
    const Case cases[] = {
        {"no days", {}, std::nullopt},
        {"one Tuesday", {vs_a}, 100},
        {"a whole weekend", {vs_a, vs_a, vs_a}, 100},
        {"a day without a game", {vs_a, std::nullopt, vs_a}, std::nullopt},
        {"a conference game", {vs_a, DayGame{true, true, 100}, vs_a}, std::nullopt},
        {"a played game", {vs_a, vs_a, DayGame{false, false, 100}}, std::nullopt},
        {"another opponent on Sunday", {vs_a, vs_a, DayGame{false, true, 200}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common_opponent(c.days), c.expected) << c.name;
}

TEST(SwapSeries, candidates_take_each_team_on_its_own_and_skip_the_users_game) {
    // The user's program 1 appears once on each side of a pair, and both games must go together
    // with their other teams, 2 and 3.
    const std::vector<GamePair> day = {{1, 2}, {7, 9}, {3, 1}, {4, 5}};
    const std::vector<SwapCandidate> got = swap_candidates(day, 1);
    // The order counts: games keep their place in the day, and within a game the first team comes
    // before the second.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {7, 9}, {9, 7}, {4, 5}, {5, 4}};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].program_id, expected[i].first);
        EXPECT_EQ(got[i].opponent_id, expected[i].second);
    }
    // An empty day is valid input and gives no candidates.
    EXPECT_TRUE(swap_candidates({}, 1).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
