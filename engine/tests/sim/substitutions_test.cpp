/*
 * Checks what changes when a manager makes a move, and which calls the user may make. A new
 * pitcher opens another stint with its own limit and save chance, and a new hitter takes over a
 * batting spot with a new line. The old stints and lines stay for the box score, and the index
 * from spot to line moves to the newcomer. Both kinds of move mark the man as used and add an
 * event carrying the number of plays so far. Later tests cover the stored catcher values and the
 * calls open in each situation.
 */
#include "engine/sim/substitutions.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

TEST(SaveSituation, lead_against_runners_on) {
    struct Row {
        std::int32_t lead;
        int runners;
        bool save;
    };
    // A save needs a lead of at least 1 and at most the runners on base plus 2. Three up with the
    // bases empty is one too many, with one man on it counts, and six up fails even with the bases
    // loaded.
    const Row rows[] = {
        {2, 0, true},  {3, 0, false}, {3, 1, true},   {5, 3, true},
        {6, 3, false}, {0, 3, false}, {-1, 2, false}, {1, 0, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(is_save_situation(r.lead, r.runners), r.save)
            << "lead " << r.lead << ", runners " << r.runners;
}

TEST(ChangePitcher, the_reliever_enters_with_his_limit_lead_and_save_chance) {
    struct Row {
        const char* name;
        std::uint32_t fielding_runs, batting_runs;
        int runners;
        std::int32_t lead;
        bool save_chance;
    };
    const Row rows[] = {
        {"two up, bases empty", 4, 2, 0, 2, true},
        {"three up, bases empty", 5, 2, 0, 3, false},
        {"five up, bases loaded", 7, 2, 3, 5, true},
        {"tied", 2, 2, 1, 0, false},
        {"behind", 1, 2, 2, -1, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        // Rating 0 is the stamina behind the limit checked below: 0.6 x 80 = 48. It is set before
        // the change because the limit is fixed when he enters.
        t.home.bullpen[1].ratings[0] = 80.0;
        t.home.bullpen[1].readiness.percent = 50;
        // at_bat takes the batting side's runs first, while the row lists the fielding side's
        // first, so the two change places here.
        t.at_bat(kAway, 8, r.batting_runs, r.fielding_runs);
        for (int b = 0; b < r.runners; ++b)
            t.put(static_cast<std::size_t>(b), 0);
        // Three blank plays, so that the event must carry 3 as its place in the game.
        t.game.plays.resize(3);
        change_pitcher(t.game, kHome, 1);

        const FieldedTeam& team = t.game.sides[kHome];
        ASSERT_EQ(team.pitchers.size(), 2u) << r.name;
        const PitcherStint& s = team.pitchers[1];
        EXPECT_EQ(s.source, (StintSource{StintRole::Reliever, 1})) << r.name;
        EXPECT_EQ(s.line.id, 231) << r.name;
        EXPECT_FALSE(s.line.started) << r.name;
        EXPECT_EQ(s.limit, 41u) << r.name;  // 0.7 x (48 + 10) = 40.6
        EXPECT_EQ(s.lead_at_entry, r.lead) << r.name;
        EXPECT_EQ(s.save_chance, r.save_chance) << r.name;
        EXPECT_EQ(team.bullpen_used, (std::vector<bool>{false, true, false})) << r.name;
        ASSERT_EQ(t.game.subs.size(), 1u) << r.name;
        EXPECT_EQ(t.game.subs[0],
                  (SubEvent{3, kHome, 231, 220, 8, std::nullopt, SubKind::Pitcher, true}))
            << r.name;
    }
}

TEST(ChangePitcher, runners_left_behind_stay_charged_to_the_pitcher_who_left) {
    TestGame t;
    t.at_bat(kAway, 6, 0, 1);
    // He reaches base before the change, so he belongs to the first pitcher's stint. Put on after
    // it, his run would count against the reliever.
    const Runner on_second = t.put(1, 4);
    change_pitcher(t.game, kHome, 0);
    score_run(t.game, on_second, RunBattedIn::Yes, 5);
    EXPECT_EQ(t.game.sides[kHome].pitchers[0].line.r, 1u);
    EXPECT_EQ(t.game.sides[kHome].pitchers[0].line.er, 1u);
    // The reliever was pitching when the run came in but is not charged with it.
    EXPECT_EQ(t.game.sides[kHome].pitchers[1].line.r, 0u);
}

TEST(Substitute, a_bench_hitter_takes_the_spot_line_and_position) {
    TestGame t;
    t.at_bat(kHome, 7, 0, 0);
    t.game.plays.resize(5);
    // Pinch hitter for the DH, who stays at DH.
    substitute(t.game, kHome, 8, 1, Position::DH, Entered::PinchHitter);

    const FieldedTeam& team = t.game.sides[kHome];
    // The DH's old line is kept and the pinch hitter's comes after it. The tenth line, index 9,
    // now leads to spot 8 and spot 8 leads to it.
    ASSERT_EQ(team.lines.size(), 10u);
    EXPECT_EQ(team.lines[9].id, 241);
    EXPECT_EQ(team.lines[9].position, Position::DH);
    EXPECT_EQ(team.lines[9].entered, Entered::PinchHitter);
    EXPECT_EQ(team.line_spot.back(), 8u);
    EXPECT_EQ(team.spot_line[8], 9u);
    // The fielder points at the man on the side's bench itself, so no copy of him is made.
    EXPECT_EQ(team.fielders[8].hitter, &t.home.bench[1]);
    EXPECT_EQ(team.fielders[8].position, Position::DH);
    EXPECT_EQ(team.bench_used, (std::vector<bool>{false, true, false}));
    ASSERT_EQ(t.game.subs.size(), 1u);
    EXPECT_EQ(t.game.subs[0],
              (SubEvent{5, kHome, 241, 209, 7, Position::DH, SubKind::PinchHitter, false}));

    // A second move at the same spot adds one more line for it.
    substitute(t.game, kHome, 8, 2, Position::DH, Entered::PinchRunner);
    EXPECT_EQ(team.lines.size(), 11u);
    EXPECT_EQ(team.spot_line[8], 10u);
    // The man going out is the first substitute, 241, and not the starter 209: the event names
    // whoever held the spot just before the move.
    EXPECT_EQ(t.game.subs[1].player_out, 241);
    EXPECT_EQ(t.game.subs[1].kind, SubKind::PinchRunner);
}

TEST(Substitute, catcher_values_follow_the_fielder_at_c) {
    struct Row {
        const char* name;
        Position bench_listed;
        std::size_t spot;
        Position position;
        double arm, frame;
    };
    // The bench hitter: arm 70, c_glove 60. The starting catcher: arm 60, c_glove 70.
    const Row rows[] = {
        {"a listed catcher comes in at C", Position::C, 0, Position::C, 2.0, 1.0},
        {"a non-catcher at C frames 0.8 lower", Position::Left, 0, Position::C, 2.0, 0.2},
        {"replacing the only catcher at another position leaves nobody at C", Position::C, 0,
         Position::First, 0.0, 0.0},
        {"a move elsewhere keeps the catcher", Position::C, 5, Position::Left, 1.0, 2.0},
    };
    for (const Row& r : rows) {
        TestGame t;
        // The bench man's listing and ratings are set before he comes in, since his catcher values
        // are worked out by the substitution.
        t.home.bench[0].listed = r.bench_listed;
        t.home.bench[0].ratings[static_cast<std::size_t>(HitterRating::Arm)] = 70.0;
        t.home.bench[0].ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 60.0;
        t.at_bat(kAway, 8, 0, 1);
        substitute(t.game, kHome, r.spot, 0, r.position, Entered::Defense);
        EXPECT_DOUBLE_EQ(t.game.sides[kHome].catcher_arm, r.arm) << r.name;
        EXPECT_DOUBLE_EQ(t.game.sides[kHome].catcher_frame, r.frame) << r.name;
    }
}

TEST(AvailableCalls, by_bases_outs_and_who_bats) {
    using C = PlateCall;
    struct Row {
        const char* name;
        std::optional<std::uint8_t> user;
        std::uint8_t half;
        std::array<bool, 3> on;  // first, second, third
        std::uint8_t outs;
        std::vector<PlateCall> calls;
    };
    // A bunt needs a runner on first or second, third base empty and fewer than two out. A steal
    // needs a free base ahead of a runner on first or second, so first and third allows one to
    // second, while second and third or loaded bases allow none. The side in the field can always
    // walk the batter, and without a user side the list is empty, without even the normal call.
    const Row rows[] = {
        {"batting, bases empty", kAway, kAway, {false, false, false}, 0, {C::Normal}},
        {"batting, bases empty, two out", kAway, kAway, {false, false, false}, 2, {C::Normal}},
        {"batting, runner on first, none out",
         kAway,
         kAway,
         {true, false, false},
         0,
         {C::Normal, C::Bunt, C::Steal}},
        {"batting, first and second, one out",
         kAway,
         kAway,
         {true, true, false},
         1,
         {C::Normal, C::Bunt, C::Steal}},
        {"batting, first and third", kAway, kAway, {true, false, true}, 0, {C::Normal, C::Steal}},
        {"batting, bases loaded", kAway, kAway, {true, true, true}, 0, {C::Normal}},
        {"batting, runner on second, two out",
         kAway,
         kAway,
         {false, true, false},
         2,
         {C::Normal, C::Steal}},
        {"batting, runner on third only", kAway, kAway, {false, false, true}, 0, {C::Normal}},
        {"batting, second and third", kHome, kHome, {false, true, true}, 0, {C::Normal}},
        {"in the field, bases empty", kHome, kAway, {false, false, false}, 0, {C::Normal, C::Walk}},
        {"in the field, bases loaded, two out",
         kAway,
         kHome,
         {true, true, true},
         2,
         {C::Normal, C::Walk}},
        {"no user side", std::nullopt, kAway, {true, false, false}, 0, {}},
    };
    for (const Row& r : rows) {
        TestGame t;
        t.game.user_side = r.user;
        t.at_bat(r.half, 3, 0, 0);
        t.game.outs = r.outs;
        for (std::size_t b = 0; b < 3; ++b)
            if (r.on[b]) t.put(b, b);
        const PlateCalls calls = available_calls(t.game);
        // The comparison includes the order, so the normal call has to come first and a bunt
        // before a steal.
        EXPECT_EQ(std::vector<PlateCall>(calls.begin(), calls.end()), r.calls) << r.name;
    }
}

TEST(PlateCallTexts, parse_back_and_refuse_others) {
    // Relies on the texts standing in the same order as the enum values.
    for (int i = 0; i < kPlateCallCount; ++i)
        EXPECT_EQ(parse_plate_call(kPlateCallTexts[i]).value(), static_cast<PlateCall>(i));
    // Matching is exact: a capital letter is enough to have the call refused, and the message
    // repeats the text as it was given.
    EXPECT_EQ(parse_plate_call("Bunt").error(), "unknown call: Bunt");
    EXPECT_EQ(sub_kind_text(SubKind::PinchRunner), "pinch_runner");
    EXPECT_EQ(sub_kind_text(SubKind::Switch), "switch");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
