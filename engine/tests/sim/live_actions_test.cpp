/*
 * Drives take_actions, which reads the user's queued actions ahead of a plate appearance, and the
 * loops that play on from it. A move such as a pitching change takes effect and reading goes on; a
 * call or a hand-over to the staff ends the reading with Play; a refused action, or an empty queue
 * when pausing, ends it with Stop. The outcome is read back from the game: next_action counts
 * consumed entries, subs records moves, and stop is unset during play, set but empty for a pause,
 * or set to a refusal's text. Whole games then show that a recorded action list can be replayed.
 */
#include "engine/sim/live_actions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/half_inning.hpp"
#include "engine/sim/play_game.hpp"
#include "engine/sim/result.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// The user manages the home side; the away side bats in the third.
struct UserGame {
    TestGame t;
    // The score is level at 0-0. Since the user is home, passing kAway puts his team in the field
    // and kHome puts it at bat. The run mode is left alone, so a queue that runs out means a
    // pause.
    UserGame(std::uint8_t batting, std::vector<Action> actions) {
        t.game.user_side = kHome;
        t.game.actions = std::move(actions);
        t.at_bat(batting, 3, 0, 0);
    }
    // Folds the two layers of stop into one: no stop at all and a pause without text both come
    // back empty. A test that must tell them apart compares t.game.stop itself.
    std::optional<std::string> message() const {
        return t.game.stop && *t.game.stop ? *t.game.stop : std::optional<std::string>();
    }
};

// A used reliever, a used bench hitter, and a runner on first whose spot has
// since been taken over.
void use_reliever_1(TestGame& t) {
    t.game.sides[kHome].bullpen_used[1] = true;
}
void use_bench_1(TestGame& t) {
    t.game.sides[kHome].bench_used[1] = true;
}
void replace_runner_on_first(TestGame& t) {
    // This has to run after the runner is put on first. The base then still refers to the man who
    // reached it, while his spot in the order belongs to someone else.
    substitute(t.game, kHome, 0, 2, Position::C, Entered::PinchHitter);
}

TEST(TakeActions, refusals) {
    struct Row {
        const char* name;
        std::uint8_t batting;
        Action action;
        std::uint8_t bases;  // bits: 1 first, 2 second, 4 third
        const char* message;
        void (*setup)(TestGame&) = nullptr;
    };
    // Bases count from 0, so PinchRun{3, 240} names no base and is refused like an empty one even
    // with the bases loaded. With second and third taken (6) the man on second is blocked and the
    // man on third has no base he may steal, so the steal is refused too.
    const Row rows[] = {
        {"pitcher while batting", kHome, act::Pitcher{230}, 0, "your team is batting"},
        {"defense while batting", kHome, act::Defense{240, 202}, 0, "your team is batting"},
        {"switch while batting", kHome, act::Switch{202, 203}, 0, "your team is batting"},
        {"pitcher not in the pen", kAway, act::Pitcher{999}, 0, "he isn't in the bullpen"},
        {"pitcher a starter", kAway, act::Pitcher{220}, 0, "he isn't in the bullpen"},
        {"pitcher used", kAway, act::Pitcher{231}, 0, "he's already pitched today", use_reliever_1},
        {"pinch hit in the field", kAway, act::PinchHit{240}, 0, "your team is in the field"},
        {"pinch run in the field", kAway, act::PinchRun{0, 240}, 1, "your team is in the field"},
        {"pinch hit, not on the bench", kHome, act::PinchHit{999}, 0, "he isn't on the bench"},
        {"pinch hit, a starter", kHome, act::PinchHit{205}, 0, "he isn't on the bench"},
        {"pinch hit, used", kHome, act::PinchHit{241}, 0, "he's already been in the game",
         use_bench_1},
        {"pinch run for an empty base", kHome, act::PinchRun{1, 240}, 1, "nobody's on that base"},
        {"pinch run for base 3", kHome, act::PinchRun{3, 240}, 7, "nobody's on that base"},
        {"pinch run, not on the bench", kHome, act::PinchRun{0, 999}, 1, "he isn't on the bench"},
        {"pinch run, used", kHome, act::PinchRun{0, 241}, 1, "he's already been in the game",
         use_bench_1},
        {"pinch run for a runner who left", kHome, act::PinchRun{0, 240}, 1,
         "that runner has left the game", replace_runner_on_first},
        {"defense for the DH", kAway, act::Defense{240, 209}, 0,
         "the DH doesn't field; pinch hit for him instead"},
        {"defense for nobody", kAway, act::Defense{240, 999}, 0, "he isn't in the game"},
        {"defense for an opponent", kAway, act::Defense{240, 102}, 0, "he isn't in the game"},
        {"defense, not on the bench", kAway, act::Defense{999, 202}, 0, "he isn't on the bench"},
        {"defense, used", kAway, act::Defense{241, 202}, 0, "he's already been in the game",
         use_bench_1},
        {"switch with nobody", kAway, act::Switch{201, 999}, 0, "he isn't in the game"},
        {"switch with a bench hitter", kAway, act::Switch{240, 201}, 0, "he isn't in the game"},
        {"switch with the DH", kAway, act::Switch{201, 209}, 0, "the DH doesn't field"},
        {"switch the DH first", kAway, act::Switch{209, 201}, 0, "the DH doesn't field"},
        {"switch with himself", kAway, act::Switch{201, 201}, 0, "pick two different fielders"},
        {"walk while batting", kHome, act::Call{PlateCall::Walk}, 0,
         "only the team in the field can walk him"},
        {"steal in the field", kAway, act::Call{PlateCall::Steal}, 1,
         "nobody can steal: the next base is taken"},
        {"steal, nobody on", kHome, act::Call{PlateCall::Steal}, 0,
         "nobody can steal: the next base is taken"},
        {"steal, second and third", kHome, act::Call{PlateCall::Steal}, 6,
         "nobody can steal: the next base is taken"},
        {"steal, bases loaded", kHome, act::Call{PlateCall::Steal}, 7,
         "nobody can steal: the next base is taken"},
        {"bunt in the field", kAway, act::Call{PlateCall::Bunt}, 1,
         "no bunt: it takes a runner on first or second, third open, and fewer than two outs"},
        {"bunt with third taken", kHome, act::Call{PlateCall::Bunt}, 5,
         "no bunt: it takes a runner on first or second, third open, and fewer than two outs"},
        {"bunt, nobody on", kHome, act::Call{PlateCall::Bunt}, 0,
         "no bunt: it takes a runner on first or second, third open, and fewer than two outs"},
    };
    for (const Row& r : rows) {
        UserGame u(r.batting, {r.action});
        // Bit b puts the hitter from spot b on base b: bases 5 is 1 + 4, so spot 0 stands on
        // first, spot 2 on third, and second stays open.
        for (std::size_t b = 0; b < 3; ++b)
            if (r.bases & (1u << b)) u.t.put(b, b);
        if (r.setup) r.setup(u.t);
        // Counted after the setup, so that a substitution made there isn't held against the
        // refused action.
        const std::size_t subs = u.t.game.subs.size();
        const ActionStep step = take_actions(u.t.game);
        EXPECT_EQ(step.kind, ActionStepKind::Stop) << r.name;
        EXPECT_EQ(u.message(), std::optional<std::string>(r.message)) << r.name;
        EXPECT_EQ(u.t.game.next_action, 1u) << r.name;  // a refused action stays consumed
        EXPECT_EQ(u.t.game.subs.size(), subs) << r.name;
    }
}

// The runner on first with third open would allow a bunt, which leaves the two outs as the reason
// for the refusal.
TEST(TakeActions, bunt_with_two_out_is_refused) {
    UserGame u(kHome, {act::Call{PlateCall::Bunt}});
    u.t.put(0, 0);
    u.t.game.outs = 2;
    EXPECT_EQ(take_actions(u.t.game).kind, ActionStepKind::Stop);
    EXPECT_EQ(u.message(), std::optional<std::string>(
                               "no bunt: it takes a runner on first or second, third open, and "
                               "fewer than two outs"));
}

TEST(TakeActions, calls_the_user_may_make) {
    struct Row {
        std::uint8_t batting;
        std::uint8_t bases;
        PlateCall call;
    };
    // The legal edge of each rule. A walk doesn't need a runner on base. A steal needs one runner
    // with second or third open ahead of him: with 3 the man on second can go, with 5 the man on
    // first can. A bunt is legal with a runner on second alone.
    const Row rows[] = {
        {kHome, 0, PlateCall::Normal}, {kAway, 7, PlateCall::Normal}, {kAway, 0, PlateCall::Walk},
        {kHome, 3, PlateCall::Steal},  {kHome, 2, PlateCall::Bunt},   {kHome, 5, PlateCall::Steal},
    };
    for (const Row& r : rows) {
        UserGame u(r.batting, {act::Call{r.call}});
        for (std::size_t b = 0; b < 3; ++b)
            if (r.bases & (1u << b)) u.t.put(b, b);
        EXPECT_EQ(take_actions(u.t.game), (ActionStep{ActionStepKind::Play, r.call}))
            << plate_call_text(r.call) << " with bases " << int{r.bases};
    }
}

// Without a user side no call is on offer; handing over to the staff still plays.
TEST(TakeActions, a_game_without_a_user_side_refuses_every_call) {
    // Normal shares the walk's message: without a user side neither the batting nor the fielding
    // team is his, so even the plain call is refused.
    const std::pair<PlateCall, const char*> rows[] = {
        {PlateCall::Normal, "only the team in the field can walk him"},
        {PlateCall::Walk, "only the team in the field can walk him"},
        {PlateCall::Bunt,
         "no bunt: it takes a runner on first or second, third open, and fewer than two outs"},
        {PlateCall::Steal, "nobody can steal: the next base is taken"},
    };
    for (const auto& [call, message] : rows) {
        TestGame t;
        t.game.actions = {act::Call{call}};
        // A runner on first with open bases ahead, so the bunt and the steal aren't refused for
        // the state of the bases.
        t.put(0, 0);
        EXPECT_EQ(take_actions(t.game).kind, ActionStepKind::Stop);
        EXPECT_EQ(t.game.stop, std::optional<std::optional<std::string>>(message));
    }
    TestGame t;
    t.game.actions = {act::Staff{}};
    EXPECT_EQ(take_actions(t.game), (ActionStep{ActionStepKind::Play, std::nullopt}));
}

// The first take_actions consumes two entries, the change and the call that ends the reading; the
// second starts at the third entry. Reliever 231 is on the mound by then, and counts as used from
// the moment he comes in.
TEST(TakeActions, a_pitcher_once_only) {
    UserGame u(kAway, {act::Pitcher{231}, act::Call{PlateCall::Normal}, act::Pitcher{231}});
    EXPECT_EQ(take_actions(u.t.game), (ActionStep{ActionStepKind::Play, PlateCall::Normal}));
    EXPECT_EQ(current_stint(u.t.game.sides[kHome]).line.id, 231);
    EXPECT_EQ(take_actions(u.t.game).kind, ActionStepKind::Stop);
    EXPECT_EQ(u.message(), std::optional<std::string>("he's already pitched today"));
}

TEST(TakeActions, moves_apply_at_once_and_a_call_starts_the_plate_appearance) {
    UserGame u(kHome, {act::PinchHit{241}, act::Call{PlateCall::Bunt}});
    u.t.put(0, 0);
    // A pinch hitter takes the spot that is due up, here spot 4, the third baseman's. He inherits
    // the position along with the spot, hence Position::Third below.
    u.t.game.sides[kHome].next_spot = 4;
    EXPECT_EQ(take_actions(u.t.game), (ActionStep{ActionStepKind::Play, PlateCall::Bunt}));
    const FieldedTeam& home = u.t.game.sides[kHome];
    EXPECT_EQ(home.fielders[4].hitter->id, 241);
    EXPECT_EQ(home.fielders[4].position, Position::Third);
    EXPECT_TRUE(home.bench_used[1]);
    EXPECT_EQ(u.t.game.subs.back().kind, SubKind::PinchHitter);
}

TEST(TakeActions, a_pinch_runner_takes_over_the_runner) {
    // Both moves name base 0. The second is accepted because 240 took over the spot as well as the
    // base, unlike a runner whose spot went to someone else.
    UserGame u(kHome, {act::PinchRun{0, 240}, act::PinchRun{0, 242}, act::Staff{}});
    u.t.put(0, 2);
    EXPECT_EQ(take_actions(u.t.game), (ActionStep{ActionStepKind::Play, std::nullopt}));
    // The second pinch runner replaced the first, who was then the spot's player.
    const FieldedTeam& home = u.t.game.sides[kHome];
    EXPECT_EQ(home.fielders[2].hitter->id, 242);
    // A base holds an index into the team's lines, not a player, so each pinch runner must repoint
    // it to his own new line or his runs would go to the man he replaced.
    EXPECT_EQ(home.lines[u.t.game.bases[0]->line].id, 242);
    EXPECT_EQ(home.lines.back().entered, Entered::PinchRunner);
}

TEST(TakeActions, a_switch_moves_the_catcher) {
    UserGame u(kAway, {act::Switch{205, 201}, act::Staff{}});
    ASSERT_EQ(take_actions(u.t.game).kind, ActionStepKind::Play);
    const FieldedTeam& home = u.t.game.sides[kHome];
    EXPECT_EQ(home.fielders[4].position, Position::C);
    EXPECT_EQ(home.fielders[0].position, Position::Third);
    // Swapping the positions isn't enough: catcher_frame is a value of the team and has to follow
    // the new catcher, here (50 - 8 - 50) / 10 = -0.8.
    EXPECT_DOUBLE_EQ(home.catcher_frame, (50.0 - 8.0 - 50.0) / 10.0);
    const SubEvent& e = u.t.game.subs.back();
    EXPECT_EQ(e.kind, SubKind::Switch);
    EXPECT_EQ(e.player_in, 205);
    EXPECT_EQ(e.position, Position::C);
}

TEST(TakeActions, an_empty_queue_by_run_mode) {
    {
        UserGame u(kAway, {});
        EXPECT_EQ(take_actions(u.t.game).kind, ActionStepKind::Stop);
        // std::in_place builds an outer optional that holds an empty inner one: stopped, with
        // nothing to say. A nullopt here would mean not stopped.
        EXPECT_EQ(u.t.game.stop, std::optional<std::optional<std::string>>(std::in_place));
    }
    {
        UserGame u(kAway, {});
        u.t.game.run_mode = 2;
        EXPECT_EQ(take_actions(u.t.game), (ActionStep{ActionStepKind::Play, std::nullopt}));
        // The staff's turn is written into the queue and consumed at once, which is what makes the
        // finished list replayable.
        EXPECT_EQ(u.t.game.actions.size(), 1u);
        EXPECT_EQ(u.t.game.next_action, 1u);
    }
    {
        UserGame u(kAway, {});
        u.t.game.run_mode = 1;
        EXPECT_EQ(take_actions(u.t.game).kind, ActionStepKind::Play);
        // Mode 1 remembers the half in which the queue ran out, here the top of the third. Once
        // the game's half no longer matches the mark, the next empty queue stops the game.
        EXPECT_EQ(u.t.game.run_mark, (RunMark{3, kAway}));
        u.t.game.half = kHome;
        EXPECT_EQ(take_actions(u.t.game).kind, ActionStepKind::Stop);
    }
}

// A game run to its end by the staff, then replayed from the returned list.
TEST(LiveGame, replaying_the_staffs_actions_gives_the_same_game) {
    const Side away = testing::make_side(100);
    const Side home = testing::make_side(200);
    for (std::int64_t id : {1, 2}) {
        Rng rng = game_rng(11, id);
        GameSim first = start_game(build_side(away), build_side(home), rng, MercyRule::On);
        first.user_side = kHome;
        first.run_mode = 2;
        play_to_end(first);
        ASSERT_TRUE(first.over || !first.stop) << id;
        EXPECT_FALSE(first.stop) << id;

        Rng again = game_rng(11, id);
        GameSim second = start_game(build_side(away), build_side(home), again, MercyRule::On);
        second.user_side = kHome;
        // The run mode isn't set for the second game, so a list one action short would end in a
        // pause. No stop and a fully consumed list show that it covers the whole game.
        second.actions = first.actions;
        play_to_end(second);
        EXPECT_FALSE(second.stop) << id;
        EXPECT_EQ(second.next_action, first.actions.size()) << id;
        EXPECT_EQ(second.plays, first.plays) << id;
        // Comes last because both games are moved from and can't be read afterwards.
        EXPECT_EQ(finish_game(std::move(second)), finish_game(std::move(first))) << id;
    }
}

TEST(LiveGame, pause_stops_before_the_first_plate_appearance) {
    const Side away = testing::make_side(100);
    const Side home = testing::make_side(200);
    Rng rng = game_rng(11, 5);
    GameSim game = start_game(build_side(away), build_side(home), rng, MercyRule::On);
    game.user_side = kHome;
    play_to_end(game);
    EXPECT_EQ(game.stop, std::optional<std::optional<std::string>>(std::in_place));
    EXPECT_TRUE(game.first_pa);
    EXPECT_EQ(game.inning, 1u);
    EXPECT_TRUE(game.plays.empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

// The user's tired starter in the field: a call keeps the staff's hands off
// him, a hand-over to the staff lets it change pitchers.
TEST(LiveGame, the_staff_changes_the_users_pitcher_only_when_handed_the_plate_appearance) {
    for (const bool staff : {false, true}) {
        UserGame u(kAway, {staff ? Action{act::Staff{}} : Action{act::Call{PlateCall::Normal}}});
        current_stint(u.t.game.sides[kHome]).line.pitches = 200;
        u.t.game.outs = 2;
        continue_half_inning(u.t.game, HalfOpening::No);
        // The list grows with each change of pitcher: 1 means the tired starter stayed in, 2 that
        // a reliever followed him.
        EXPECT_EQ(u.t.game.sides[kHome].pitchers.size(), staff ? 2u : 1u) << staff;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

TEST(LiveGame, the_users_walk_call_puts_the_batter_on_without_a_pitch) {
    UserGame u(kAway, {act::Call{PlateCall::Walk}});
    // Spot 4 is the fifth hitter, 105, since spots count from 0 and the away ids from 101.
    u.t.game.sides[kAway].next_spot = 4;
    continue_half_inning(u.t.game, HalfOpening::No);
    ASSERT_FALSE(u.t.game.plays.empty());
    const PlayEvent& walk = u.t.game.plays.back();
    EXPECT_EQ(walk.event, PlayKind::IntentionalWalk);
    EXPECT_EQ(walk.batter, 105);
    EXPECT_EQ(walk.pitches, 0u);
    EXPECT_EQ(u.t.game.bases[0]->line, 4u);
    EXPECT_EQ(u.t.game.sides[kAway].next_spot, 5u);
    // The queue is used up: the game waits before the next batter.
    EXPECT_EQ(u.t.game.stop, std::optional<std::optional<std::string>>(std::in_place));
    EXPECT_FALSE(u.t.game.first_pa);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
