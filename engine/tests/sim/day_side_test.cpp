// The day's side: the starter by the weekday's rotation slot and its
// fallbacks, the bullpen with the card's relievers, a forced starter, and the
// hitters lowered by their fatigue.
#include "engine/sim/day_side.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/rng.hpp"
#include "engine/sim/staff.hpp"
#include "support/roster_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::fill_order_lineup;
using testing::Rest;
using testing::small_roster;
using testing::workload;

using Indices = std::vector<std::size_t>;

// Days of the first season week: day 0 is a Monday.
constexpr std::int32_t kTuesday = 1;
constexpr std::int32_t kFriday = 4;
constexpr std::int32_t kSaturday = 5;

// The later tests describe a pitcher's rest by these names alone, so this test ties each name to
// the readiness it must produce. If the workload rules change, it fails here first and shows that
// the fixture, not the choice of starter, needs attention.
TEST(DaySideFixture, workloads_give_the_rest_they_are_named_for) {
    struct Row {
        Rest rest;
        std::uint8_t percent;
        bool start, relief;
    };
    // Availability does not follow from the percentage alone: Today stands at 84 and can neither
    // start nor relieve, while ReliefOnly stands lower, at 80, and can still relieve.
    const Row rows[] = {
        {Rest::Fresh, 100, true, true},      {Rest::Ninety, 90, true, true},
        {Rest::ReliefOnly, 80, false, true}, {Rest::Spent, 0, false, false},
        {Rest::Today, 84, false, false},
    };
    for (const Row& r : rows) {
        const Readiness got = readiness_from_workload(workload(r.rest, 40), 40, 50.0);
        EXPECT_EQ(got.percent, r.percent) << static_cast<int>(r.rest);
        EXPECT_EQ(got.start_available, r.start) << static_cast<int>(r.rest);
        EXPECT_EQ(got.relief_available, r.relief) << static_cast<int>(r.rest);
    }
}

TEST(ReadyValues, match_the_pitchers_value_when_rested_and_fade_with_rest) {
    Pitcher p = testing::roster_pitcher(1, Position::SP, 0.0);
    p.ratings = {62.0, 58.0, 51.0, 47.0, 66.0};
    EXPECT_EQ(ready_start_value(p), pitcher_value(p, Position::SP));
    EXPECT_EQ(ready_relief_value(p), pitcher_value(p, Position::RP));
    p.readiness.percent = 0;  // stamina at 40%, stuff 15 points down
    // The weights add up to 100 and a start earns 3 points on top. The last rating does not fade.
    // Worked through: (198.4 + 1419 + 684 + 832 + 924) / 100 + 3 = 43.574.
    EXPECT_DOUBLE_EQ(ready_start_value(p),
                     (8 * (62.0 * 0.4) + 33 * 43.0 + 19 * 36.0 + 26 * 32.0 + 14 * 66.0) / 100 + 3);
    // Relief weighs stamina at 3 instead of 8, moves the difference to the last two ratings and
    // has no bonus: 4127.4 / 100 = 41.274.
    EXPECT_DOUBLE_EQ(ready_relief_value(p),
                     (3 * (62.0 * 0.4) + 33 * 43.0 + 19 * 36.0 + 30 * 32.0 + 15 * 66.0) / 100);
}

// Holds indices into the roster's pitchers, not ids. The test loop copies them into a full card,
// whose lineup and depth chart come from the fixture.
struct CardPlan {
    std::array<std::size_t, 4> rotation;
    std::optional<std::size_t> closer;
    std::optional<std::size_t> setup;
};

// Pitchers 0..3 are the starters (60 58 56 54), 4..6 the relievers (55 53 51).
// The card's rotation puts the weakest starter first.
constexpr CardPlan kCard = {{3, 1, 2, 0}, std::nullopt, std::nullopt};

TEST(BuildDaySide, picks_the_starter_and_orders_the_bullpen) {
    struct Row {
        const char* name;
        std::size_t pitchers;
        std::optional<CardPlan> card;
        // Decides whether the weekday's turn counts. In the regular season the rotation men stay
        // out of the bullpen unless nobody else is left for it; in the postseason the best ready
        // starter goes and the others join the relievers.
        bool regular;
        // Friday, Saturday, Sunday and Tuesday take rotation slots 0 to 3, and whole weeks drop
        // out: day 67 is 4 + 7 * 9, a Friday again. With a short staff the slot wraps round, so
        // Tuesday's slot 3 gives index 1 of two pitchers and index 0 of three.
        std::int32_t day;
        std::map<std::size_t, Rest> rest;  // everybody else fresh
        // An id, unlike the indices in the other columns. The fixture numbers pitchers from 201,
        // so 206 is index 5. An id that belongs to no pitcher, such as the hitter 101, leaves the
        // manager's choice in place.
        std::optional<std::int64_t> forced;
        std::size_t starter;
        // The order matters as much as the membership: an available closer first, then the setup
        // man, then the other available arms, and those who cannot pitch at the end.
        Indices bullpen;
    };
    const std::map<std::size_t, Rest> kRotationSpent = {
        {0, Rest::Spent}, {1, Rest::Spent}, {2, Rest::Spent}, {3, Rest::Spent}};
    const std::map<std::size_t, Rest> kAllSpent = {
        {0, Rest::Spent}, {1, Rest::Spent}, {2, Rest::Spent}, {3, Rest::Spent},
        {4, Rest::Spent}, {5, Rest::Spent}, {6, Rest::Spent}};
    // Columns: pitchers on the roster, card, regular season, day, rest,
    // forced starter id; then the starter and the bullpen expected.
    // clang-format off
    const Row rows[] = {
        {"friday: the card's first starter, over a better one",
         7, kCard, true, kFriday, {}, {}, 3, {4, 5, 6}},
        {"saturday: the second starter",
         7, kCard, true, kSaturday, {}, {}, 1, {4, 5, 6}},
        {"tuesday: the fourth starter",
         7, kCard, true, kTuesday, {}, {}, 0, {4, 5, 6}},
        {"a later week's friday",
         7, kCard, true, kFriday + 7 * 9, {}, {}, 3, {4, 5, 6}},
        {"day -1 is a sunday: the third starter",
         7, kCard, true, -1, {}, {}, 2, {4, 5, 6}},
        {"saturday, his turn spent: the best ready starter",
         7, kCard, true, kSaturday, {{1, Rest::Spent}}, {}, 0, {4, 5, 6}},
        {"saturday, the best one only fit to relieve",
         7, kCard, true, kSaturday, {{1, Rest::Spent}, {0, Rest::ReliefOnly}}, {}, 2, {4, 5, 6}},
        {"saturday, the whole rotation spent: a reliever starts",
         7, kCard, true, kSaturday, kRotationSpent, {}, 4, {5, 6}},
        {"postseason: the best ready starter, the rotation in the bullpen",
         7, kCard, false, kFriday, {}, {}, 0, {1, 4, 2, 5, 3, 6}},
        {"postseason: the turn means nothing, the unavailable go last",
         7, kCard, false, kFriday, {{0, Rest::Spent}, {1, Rest::Today}}, {}, 2, {4, 5, 3, 6, 1, 0}},
        {"nobody can start: the most rested",
         7, kCard, true, kFriday,
         {{0, Rest::Spent}, {1, Rest::Spent}, {2, Rest::Spent}, {3, Rest::Spent},
          {4, Rest::Spent}, {5, Rest::ReliefOnly}, {6, Rest::Spent}},
         {}, 5, {4, 6}},
        {"nobody can start, all equally spent: the best of them",
         7, kCard, true, kFriday, kAllSpent, {}, 0, {4, 5, 6}},
        {"no card, two pitchers, a tuesday: the rotation's second",
         2, {}, true, kTuesday, {}, {}, 1, {0}},
        {"no card, three pitchers, a tuesday: the rotation's first",
         3, {}, true, kTuesday, {}, {}, 0, {1, 2}},
        {"no card, seven pitchers: the staff's rotation",
         7, {}, true, kSaturday, {}, {}, 1, {4, 5, 6}},
        {"five pitchers, a rotation starter: the fifth is the bullpen",
         5, kCard, true, kFriday, {}, {}, 3, {4}},
        {"five pitchers, the fifth starts: the rotation is the bullpen",
         5, kCard, true, kFriday, kRotationSpent, {}, 4, {0, 1, 2, 3}},
        {"the card's closer leads, then its setup man",
         7, CardPlan{{3, 1, 2, 0}, 6, 5}, true, kFriday, {}, {}, 3, {6, 5, 4}},
        {"a closer who cannot pitch follows the available",
         7, CardPlan{{3, 1, 2, 0}, 4, {}}, true, kFriday, {{4, Rest::Spent}, {5, Rest::Spent}},
         {}, 3, {6, 4, 5}},
        {"the setup man leads when the closer cannot pitch",
         7, CardPlan{{3, 1, 2, 0}, 4, 6}, true, kFriday, {{4, Rest::Spent}}, {}, 3, {6, 5, 4}},
        {"a setup man who cannot pitch keeps his place",
         7, CardPlan{{3, 1, 2, 0}, 5, 6}, true, kFriday,
         {{6, Rest::ReliefOnly}, {4, Rest::Today}}, {}, 3, {5, 6, 4}},
        {"the same man as closer and setup",
         7, CardPlan{{3, 1, 2, 0}, 6, 6}, true, kFriday, {}, {}, 3, {6, 4, 5}},
        {"a closer who starts is not added; the setup man leads",
         7, CardPlan{{3, 1, 2, 0}, 0, 3}, false, kFriday, {}, {}, 0, {3, 1, 4, 2, 5, 6}},
        {"a forced reliever starts; the manager's choice sits",
         7, kCard, true, kFriday, {}, 206, 5, {4, 6}},
        {"a forced starter who is spent still starts",
         7, kCard, true, kFriday, {{0, Rest::Spent}}, 201, 0, {4, 5, 6}},
        {"a forced starter who is the manager's choice",
         7, kCard, true, kFriday, {}, 204, 3, {4, 5, 6}},
        {"a hitter's id as forced starter is ignored",
         7, kCard, true, kFriday, {}, 101, 3, {4, 5, 6}},
    };
    // clang-format on
    for (const Row& r : rows) {
        const TeamRoster roster = small_roster(r.pitchers);
        std::optional<CheckedCard> card;
        if (r.card) {
            card.emplace();
            card->order = fill_order_lineup();
            card->rotation = r.card->rotation;
            card->closer = r.card->closer;
            card->setup = r.card->setup;
            // The chart is derived from the same hitters and order as the card, so the order has
            // to be filled in first.
            card->depth = auto_depth_chart(roster.hitters, card->order);
        }
        // The guard must accept the input before a side is built from it, because building stops
        // the process on a roster it cannot use.
        ASSERT_TRUE(check_team_roster(roster, card)) << r.name;
        DayContext context;
        context.day = r.day;
        context.regular = r.regular;
        // The workload is laid out relative to the row's own day, so a name means the same rest on
        // any date. Pitchers the row does not mention get no history at all.
        for (const auto& [i, rest] : r.rest)
            context.recent_pitching[roster.pitchers[i].id] = workload(rest, r.day);

        const Side side = build_day_side(roster, card, context, r.forced, std::nullopt);
        EXPECT_EQ(side.starter.id, roster.pitchers[r.starter].id) << r.name;
        Indices bullpen;
        for (const Pitcher& p : side.bullpen)
            bullpen.push_back(static_cast<std::size_t>(p.id - 201));
        EXPECT_EQ(bullpen, r.bullpen) << r.name;
        // Every pitcher carries his rest for the day.
        const Rest starter_rest = r.rest.contains(r.starter) ? r.rest.at(r.starter) : Rest::Fresh;
        EXPECT_EQ(side.starter.readiness,
                  readiness_from_workload(workload(starter_rest, r.day), r.day,
                                          roster.pitchers[r.starter].ratings[0]))
            << r.name;
    }
}

TEST(BuildDaySide, lowers_tired_hitters_and_takes_an_override_lineup) {
    TeamRoster roster = small_roster();
    roster.hitters.push_back(testing::roster_hitter(110, Position::Left, 45.0));
    // Eight different ratings, so that a deduction missed or applied to the wrong one shows up in
    // the comparison below.
    roster.hitters[0].ratings = {40, 42, 44, 46, 70, 30, 32, 60};
    DayContext context;
    context.day = kFriday;
    context.recent_batting[101] = testing::worn_catcher(kFriday);
    context.recent_batting[110] = testing::worn_catcher(kFriday);

    // The staff's lineup: the catcher (condition 75, no catching backup) plays
    // three points down on every rating; the bench man is lowered too.
    const Side side = build_day_side(roster, std::nullopt, context, std::nullopt, std::nullopt);
    ASSERT_EQ(side.lineup.size(), 9u);
    // Looked up by position, since the staff decides the batting order and the catcher's slot is
    // not fixed here.
    const auto catcher =
        std::find_if(side.lineup.begin(), side.lineup.end(),
                     [](const LineupEntry& e) { return e.position == Position::C; });
    ASSERT_NE(catcher, side.lineup.end());
    EXPECT_EQ(catcher->hitter.id, 101);
    EXPECT_EQ(catcher->hitter.condition, 75);
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ(catcher->hitter.ratings[k], roster.hitters[0].ratings[k] - 3.0) << k;
    ASSERT_EQ(side.bench.size(), 1u);
    EXPECT_EQ(side.bench[0].id, 110);
    // The bench man's ratings start at 45 and he carries the same worn history, so he loses the
    // same three points: 45 - 3 = 42.
    EXPECT_DOUBLE_EQ(side.bench[0].ratings[0], 42.0);

    // An override is taken as given; the conditions still apply and whoever
    // it leaves out sits on the bench in roster order.
    Lineup override = fill_order_lineup();
    // Each entry pairs a roster index with a position. The swap sends the tired catcher from the
    // first slot to the ninth, where his last rating must read 60 - 3 = 57.
    std::swap(override[0], override[8]);
    override[6].first = 9;  // the bench man plays left; hitter 6 sits
    const Side mine = build_day_side(roster, std::nullopt, context, std::nullopt, override);
    ASSERT_EQ(mine.lineup.size(), 9u);
    for (std::size_t s = 0; s < 9; ++s) {
        EXPECT_EQ(mine.lineup[s].hitter.id, roster.hitters[override[s].first].id) << s;
        EXPECT_EQ(mine.lineup[s].position, override[s].second) << s;
    }
    EXPECT_DOUBLE_EQ(mine.lineup[8].hitter.ratings[7], 57.0);
    EXPECT_DOUBLE_EQ(mine.lineup[6].hitter.ratings[2], 42.0);
    ASSERT_EQ(mine.bench.size(), 1u);
    EXPECT_EQ(mine.bench[0].id, 107);
    // Hitter 6 has no recent games, so his ratings must come through unchanged; the deduction
    // follows each man's own history and not his seat on the bench.
    EXPECT_EQ(mine.bench[0].ratings, roster.hitters[6].ratings);
}

// What the guard refuses is exactly what would stop the engine.
TEST(BuildDaySideDeathTest, stops_on_rosters_the_guard_refuses) {
    // Each case pairs the guard's refusal with the death it prevents, so the two conditions cannot
    // drift apart unnoticed. The context stays empty because the roster alone must trigger the
    // stop.
    DayContext context;
    TeamRoster no_pitcher = small_roster(0);
    EXPECT_FALSE(check_team_roster(no_pitcher, std::nullopt));
    EXPECT_DEATH(build_day_side(no_pitcher, std::nullopt, context, std::nullopt, std::nullopt),
                 "a side needs a pitcher");
    TeamRoster eight = small_roster();
    eight.hitters.pop_back();
    EXPECT_FALSE(check_team_roster(eight, std::nullopt));
    EXPECT_DEATH(build_day_side(eight, std::nullopt, context, std::nullopt, std::nullopt),
                 "need nine hitters");
}

// The staff's choices weigh ratings, never the day's condition or rest, so a
// plan made once must give every later day the lineup, chart and rotation the
// staff would pick on that day from scratch, however tired the team gets.
TEST(StaffPlan, made_once_fields_every_day_as_a_fresh_choice_would) {
    // A fixed key makes the roster and all forty days of work repeat exactly, so a failing day can
    // be reproduced.
    Rng rng = rng_from_key(seed_hash({0x57aff, 3}));
    TeamRoster roster;
    // Sixteen men over nine positions give the first seven positions in the fill order a second
    // man, so the staff has real choices to make when somebody tires.
    for (std::int64_t i = 0; i < 16; ++i) {
        Hitter h = testing::roster_hitter(100 + i, kFillOrder[static_cast<std::size_t>(i % 9)]);
        for (double& v : h.ratings)
            v = 25.0 + 50.0 * rng_float(rng);
        roster.hitters.push_back(h);
    }
    for (std::int64_t i = 0; i < 11; ++i) {
        Pitcher p = testing::roster_pitcher(200 + i, i < 5 ? Position::SP : Position::RP, 0.0);
        for (double& v : p.ratings)
            v = 25.0 + 50.0 * rng_float(rng);
        roster.pitchers.push_back(p);
    }
    // Made once, before any game is played and without a card. Nothing below updates it, so every
    // later comparison tests this same plan.
    const StaffPlan plan = staff_plan(roster, std::nullopt);

    DayContext context;
    for (std::int32_t day = 0; day < 40; ++day) {
        context.day = day;
        // Chooses from the ratings and the history each day, while the call after it starts from
        // the stored order and chart. Both get the same history and day, so a difference can only
        // come from the plan.
        const DayLineup fresh =
            staff_card(roster.hitters, std::nullopt, context.recent_batting, day);
        const DayLineup planned =
            planned_day_lineup(roster.hitters, plan.order, plan.depth, context.recent_batting, day);
        EXPECT_EQ(planned, fresh) << "day " << day;
        // The readiness is recomputed from the growing history, so the rotation is ordered from
        // tired pitchers and must still equal the one planned when all were rested.
        const auto rested = pitcher_readiness(roster.pitchers, context.recent_pitching, day);
        EXPECT_EQ(plan.rotation, rotation_order(rested)) << "day " << day;

        // Today's work: most of the lineup plays, heavy loads, a few pitchers.
        for (const auto& [i, position] : fresh.lineup)
            if (rng_float(rng) < 0.8)
                context.recent_batting[roster.hitters[i].id].push_back(BattingAppearance{
                    day, static_cast<std::uint8_t>(100 + rng_range(rng, 0, 50)), position, true});
        // Work is added only after the day's comparisons, so each day is judged on earlier games
        // alone. About three of the eleven pitchers work on a day, which keeps their rest uneven.
        for (const Pitcher& p : roster.pitchers)
            if (rng_float(rng) < 0.3)
                context.recent_pitching[p.id].push_back(
                    PitchAppearance{day, 20 + rng_range(rng, 0, 80)});
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
