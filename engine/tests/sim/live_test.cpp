/*
 * Tests play_live, which is given the seed, game id, stage, sides and the full action list at each
 * step and plays the game again from the first pitch. It returns the position reached, the list
 * with the staff's additions and, once the game has ended, a result; a refused action gives an
 * error text instead. A caller goes on by sending the list back with one more action, so equal
 * inputs must give equal steps. The run mode decides what happens when the list runs out.
 * Hand-built games then check the advice in live_state, and damaged sides check_live_inputs.
 */
#include "engine/sim/live.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/sim/half_inning.hpp"
#include "engine/sim/play_game.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// Used by play_live and by the game run by hand further down, which must draw the same random
// numbers to reach the same state.
constexpr std::uint64_t kSeed = 4242;

// Sides whose players differ, so that games see steals, bunts, pinch hitters
// and pitching changes.
Side varied_side(std::int64_t base) {
    Side side = testing::make_side(base, 5, 4);
    // Gives 35 to 65 from the id and rating index alone, so each build of a side is identical and
    // replays can be compared. Id 101 with rating 0 gives 707 % 31 = 25, so 60; with rating 1 it
    // gives 720 % 31 = 7, so 42.
    const auto vary = [](std::int64_t id, std::size_t r) {
        return 35.0 + static_cast<double>((id * 7 + static_cast<std::int64_t>(r) * 13) % 31);
    };
    for (LineupEntry& e : side.lineup)
        for (std::size_t r = 0; r < 4; ++r)
            e.hitter.ratings[r] = vary(e.hitter.id, r);
    for (Hitter& h : side.bench)
        for (std::size_t r = 0; r < h.ratings.size(); ++r)
            h.ratings[r] = vary(h.id, r);
    side.lineup[4].hitter.bats = Hand::L;
    side.bench[1].bats = Hand::S;
    for (Pitcher& p : side.bullpen) {
        // Relievers 230 to 234 come out at 90, 100, 70, 80 and 90 percent. The top value is 100,
        // the most that check_live_inputs accepts.
        p.readiness.percent = static_cast<std::uint8_t>(70 + (p.id % 4) * 10);
        // Starts at 1: rating 0 keeps what make_side gave it.
        for (std::size_t r = 1; r < p.ratings.size(); ++r)
            p.ratings[r] = vary(p.id, r);
    }
    return side;
}

// The fixed inputs of one game. It holds no progress: step is const, and whatever has happened so
// far is in the action list the caller passes.
struct Live {
    std::array<Side, 2> sides{varied_side(100), varied_side(200)};
    std::int64_t game_id = 1;
    Stage stage = Stage::Regular;
    std::uint8_t user = kHome;

    std::expected<LiveStep, std::string> step(std::vector<Action> actions, RunMode mode) const {
        return play_live(kSeed, game_id, stage, sides, user, std::move(actions), mode);
    }
};

// These plays happen during a plate appearance without completing it, so counting plate
// appearances from the play list has to leave them out.
bool is_running_play(PlayKind k) {
    return k == PlayKind::StolenBase || k == PlayKind::CaughtStealing || k == PlayKind::WildPitch;
}

// The first pause of a game.

TEST(PlayLive, no_actions_with_the_user_at_home_stops_before_the_first_pitch) {
    Live live;
    const auto step = live.step({}, RunMode::Pause);
    ASSERT_TRUE(step) << step.error();
    const LiveState& s = step->state;
    EXPECT_EQ(s.inning, 1u);
    EXPECT_TRUE(s.top);
    EXPECT_EQ(s.outs, 0u);
    EXPECT_FALSE(s.over);
    EXPECT_EQ(s.bases, (std::array<std::optional<std::int64_t>, 3>{}));
    // The second member is the number of calls in use. The user is in the field, so he may pitch
    // normally or walk the batter; a bunt or steal belongs to the other side.
    EXPECT_EQ(s.calls, (PlateCalls{{PlateCall::Normal, PlateCall::Walk}, 2}));
    EXPECT_TRUE(s.bench_odds.empty());
    ASSERT_EQ(s.pen_odds.size(), 5u);
    const Hitter& leadoff = live.sides[kAway].lineup[0].hitter;
    for (std::size_t k = 0; k < 5; ++k) {
        const Pitcher& p = live.sides[kHome].bullpen[k];
        // Each reliever is rated against the hitter due up, with his own rest_shift, so a tired
        // man shows worse odds than his ratings alone would give. HomeBatting::No because the away
        // side is at bat.
        EXPECT_EQ(s.pen_odds[k],
                  (PlayerOdds{p.id, expected_rates(outcome_rates(leadoff, p, rest_shift(p),
                                                                 HomeBatting::No))}));
    }
    const Pitcher& starter = live.sides[kHome].starter;
    EXPECT_EQ(s.odds, expected_rates(outcome_rates(leadoff, starter, 0.0, HomeBatting::No)));
    EXPECT_EQ(s.advice, std::nullopt);
    EXPECT_TRUE(s.plays.empty());
    EXPECT_TRUE(s.subs.empty());
    EXPECT_TRUE(step->actions.empty());
    EXPECT_FALSE(step->result);

    const LiveTeam& home = s.teams[kHome];
    EXPECT_EQ(home.pitcher, (LivePitcher{220, 0, starter_limit(starter), 0.0}));
    EXPECT_EQ(home.bullpen, (std::vector<std::int64_t>{230, 231, 232, 233, 234}));
    EXPECT_EQ(home.bench, (std::vector<std::int64_t>{240, 241, 242, 243}));
    EXPECT_EQ(home.lineup[8], (LiveSpot{209, Position::DH}));
    EXPECT_EQ(home.batting.size(), 9u);
    // An inning enters a team's list when its half opens: the away side already shows 0 for the
    // first, while home hasn't batted and shows nothing.
    EXPECT_TRUE(home.innings.empty());
    EXPECT_EQ(s.teams[kAway].innings, (std::vector<std::uint32_t>{0}));
}

TEST(PlayLive, no_actions_with_the_user_away_stops_before_his_leadoff_hitter) {
    Live live;
    live.user = kAway;
    const auto step = live.step({}, RunMode::Pause);
    ASSERT_TRUE(step) << step.error();
    const LiveState& s = step->state;
    EXPECT_EQ(s.inning, 1u);
    EXPECT_TRUE(s.top);
    // With the bases empty there is nobody to bunt over or to steal, and a walk is for the
    // fielding side, which leaves the normal call.
    EXPECT_EQ(s.calls, (PlateCalls{{PlateCall::Normal}, 1}));
    EXPECT_TRUE(s.pen_odds.empty());
    ASSERT_EQ(s.bench_odds.size(), 4u);
    const Pitcher& starter = live.sides[kHome].starter;
    for (std::size_t j = 0; j < 4; ++j) {
        const Hitter& h = live.sides[kAway].bench[j];
        EXPECT_EQ(
            s.bench_odds[j],
            (PlayerOdds{h.id, expected_rates(outcome_rates(h, starter, 0.0, HomeBatting::No))}));
    }
    EXPECT_EQ(s.teams[kAway].up, 0u);
    EXPECT_EQ(s.advice, std::nullopt);
}

TEST(PlayLive, a_pinch_hitter_returns_at_the_same_plate_appearance_and_a_call_at_the_next) {
    Live live;
    live.user = kAway;
    // The queue ends after a move, which doesn't start the plate appearance, so the game pauses
    // again before the same batter with the change already made.
    const auto hit = live.step({act::PinchHit{141}}, RunMode::Pause);
    ASSERT_TRUE(hit) << hit.error();
    const LiveTeam& away = hit->state.teams[kAway];
    EXPECT_EQ(away.lineup[0], (LiveSpot{141, Position::C}));
    EXPECT_EQ(away.bench, (std::vector<std::int64_t>{140, 142, 143}));
    ASSERT_EQ(hit->state.subs.size(), 1u);
    EXPECT_EQ(hit->state.subs[0].kind, SubKind::PinchHitter);
    EXPECT_TRUE(hit->state.plays.empty());
    EXPECT_EQ(hit->state.bench_odds.size(), 3u);

    // The pinch hitter is sent again ahead of the call, because the step starts from the first
    // pitch and knows nothing of the earlier one.
    const auto call = live.step({act::PinchHit{141}, act::Call{PlateCall::Normal}}, RunMode::Pause);
    ASSERT_TRUE(call) << call.error();
    ASSERT_EQ(call->state.plays.size(), 1u);
    EXPECT_EQ(call->state.plays[0].batter, 141);
    EXPECT_EQ(call->state.teams[kAway].up, 1u);
}

TEST(PlayLive, a_refused_action_gives_only_its_message) {
    struct Row {
        std::uint8_t user;
        std::vector<Action> actions;
        const char* message;
    };
    const Row rows[] = {
        {kHome, {act::Pitcher{231}, act::Pitcher{231}}, "he's already pitched today"},
        {kHome, {act::PinchHit{240}}, "your team is in the field"},
        {kAway, {act::Call{PlateCall::Steal}}, "nobody can steal: the next base is taken"},
        {kAway, {act::Call{PlateCall::Normal}, act::Defense{140, 102}}, "your team is batting"},
    };
    for (const Row& r : rows) {
        Live live;
        live.user = r.user;
        // Running to the end must not play past a refusal: both modes give the same error and no
        // state.
        for (RunMode mode : {RunMode::Pause, RunMode::End}) {
            const auto step = live.step(r.actions, mode);
            ASSERT_FALSE(step) << r.message;
            EXPECT_EQ(step.error(), r.message);
        }
    }
}

// Whole games.

TEST(PlayLive, the_step_that_ends_the_game_shows_it_over_with_the_result) {
    for (const std::uint8_t user : {kAway, kHome}) {
        Live live;
        live.user = user;
        const auto end = live.step({}, RunMode::End);
        ASSERT_TRUE(end) << end.error();
        const LiveState& s = end->state;
        EXPECT_TRUE(s.over);
        EXPECT_TRUE(s.calls.empty());
        EXPECT_EQ(s.advice, std::nullopt);
        EXPECT_EQ(s.odds, std::nullopt);
        EXPECT_TRUE(s.bench_odds.empty());
        EXPECT_TRUE(s.pen_odds.empty());
        ASSERT_TRUE(end->result);
        EXPECT_EQ(end->result->plays, s.plays);
        EXPECT_EQ(end->result->runs[kAway], s.teams[kAway].runs);
        EXPECT_EQ(end->result->batting[kHome], s.teams[kHome].batting);
        // The final carries the win, loss and save the result stores.
        EXPECT_EQ(end->result->pitching[kAway], s.teams[kAway].pitching);
        EXPECT_EQ(end->result->pitching[kHome], s.teams[kHome].pitching);
        // A lower bound, so a game that goes on past the seventh passes too.
        EXPECT_GE(s.inning, 7u);
        // Nothing was queued, so each recorded entry is a turn the staff filled in.
        for (const Action& a : end->actions)
            EXPECT_EQ(a, Action{act::Staff{}});

        // Anything sent afterwards comes too late.
        for (const Action& late : {Action{act::Staff{}}, Action{act::Call{PlateCall::Normal}},
                                   Action{act::Pitcher{999}}}) {
            // Added behind the complete list, so it is read after the last out. Pitcher 999 isn't
            // in any bullpen, yet the answer is still that the game is over: that check comes
            // before the one on the move itself.
            std::vector<Action> actions = end->actions;
            actions.push_back(late);
            for (RunMode mode : {RunMode::Pause, RunMode::End}) {
                const auto after = live.step(actions, mode);
                ASSERT_FALSE(after);
                EXPECT_EQ(after.error(), "the game is over");
            }
        }
        // Without anything new the finished game replays to the same end.
        EXPECT_EQ(live.step(end->actions, RunMode::Pause), end);
    }
}

// A game run to its end in one step, and the same game stepped a plate
// appearance at a time, pausing at every stop, end in the same place.
TEST(PlayLive, running_to_the_end_and_pausing_at_every_stop_give_the_same_game) {
    for (const std::int64_t id : {1, 2, 3}) {
        for (const std::uint8_t user : {kAway, kHome}) {
            Live live;
            live.game_id = id;
            live.user = user;
            live.stage = id == 3 ? Stage::Conference : Stage::Regular;
            const auto end = live.step({}, RunMode::End);
            ASSERT_TRUE(end) << end.error();

            std::vector<Action> actions;
            std::expected<LiveStep, std::string> step = live.step(actions, RunMode::Pause);
            std::size_t pauses = 0;
            // The bound on the list's size keeps the index below within the recorded actions if
            // the paused game were to run longer than the other.
            while (step && !step->result && actions.size() < end->actions.size()) {
                EXPECT_EQ(step->actions, actions);
                EXPECT_FALSE(step->state.over);
                ++pauses;
                // The index is taken before the list grows: with three actions sent, this copies
                // entry 3, the fourth.
                actions.push_back(end->actions[actions.size()]);
                step = live.step(actions, RunMode::Pause);
            }
            ASSERT_TRUE(step) << step.error();
            // One pause per recorded action. Fewer would mean that the paused game ended early or
            // that a step was refused.
            EXPECT_EQ(pauses, end->actions.size()) << id;
            EXPECT_EQ(step->state, end->state) << id;
            EXPECT_EQ(step->result, end->result) << id;
        }
    }
}

// The user's own moves and calls replay exactly as well.
TEST(PlayLive, a_managed_game_replays_from_its_stored_actions) {
    for (const std::int64_t id : {4, 5}) {
        for (const std::uint8_t user : {kAway, kHome}) {
            Live live;
            live.game_id = id;
            live.user = user;
            std::vector<Action> actions;
            auto step = live.step(actions, RunMode::Pause);
            std::size_t moves = 0;
            // The limit of 1000 ends the test if a game fails to finish; the check for a result
            // after the loop then reports it.
            for (std::size_t n = 0; step && !step->result && n < 1000; ++n) {
                const LiveState& s = step->state;
                Action next = act::Staff{};
                // Advice is followed when there is any. Otherwise every third turn goes to the
                // staff and the rest take a legal call in rotation: with two calls on offer, n = 4
                // picks the first and n = 5 the second.
                if (s.advice) {
                    next = *s.advice;
                    // Counts advised moves as opposed to calls, so the check after the loop can
                    // show that the game really included substitutions.
                    moves += std::holds_alternative<act::Call>(next) ? 0 : 1;
                } else if (n % 3 != 0) {
                    next = act::Call{s.calls[n % s.calls.size()]};
                }
                actions.push_back(next);
                // s refers into step, so from here on it no longer shows the position the action
                // was chosen for.
                step = live.step(actions, RunMode::Pause);
                ASSERT_TRUE(step) << step.error();
                EXPECT_EQ(step->actions, actions);
            }
            ASSERT_TRUE(step && step->result) << id;
            EXPECT_GT(moves, 0u) << id;

            // The list already reaches the final out, so even End has nothing to add and must
            // return it unchanged.
            const auto again = live.step(actions, RunMode::End);
            ASSERT_TRUE(again) << again.error();
            EXPECT_EQ(again->actions, actions);
            EXPECT_EQ(again->state, step->state);
            EXPECT_EQ(again->result, step->result);
        }
    }
}

// "half": the staff plays out the half inning the queue ran out in.
TEST(PlayLive, half_stops_before_the_first_plate_appearance_of_the_next_half) {
    Live live;
    std::vector<Action> actions;
    // Half after half from the first pitch up to the top of the fifth.
    for (int h = 0; h < 8; ++h) {
        // Each round plays one half and stops as the next one opens. For h = 0 that is the bottom
        // of the first (1 + 1 / 2 = 1), for h = 1 the top of the second (1 + 2 / 2 = 2), for h = 7
        // the top of the fifth (1 + 8 / 2 = 5).
        const auto step = live.step(actions, RunMode::Half);
        ASSERT_TRUE(step) << step.error();
        ASSERT_FALSE(step->result);
        EXPECT_EQ(step->state.outs, 0u);
        EXPECT_EQ(step->state.top, h % 2 == 1);
        EXPECT_EQ(step->state.inning, 1 + (h + 1) / 2);
        // Keeps the staff's entries, so the next round resumes where this one stopped.
        actions = step->actions;
    }
    // One plate appearance into the fifth, so that Half is tried from the middle of a half and not
    // just from its opening.
    actions.push_back(act::Staff{});
    const auto middle = live.step(actions, RunMode::Pause);
    ASSERT_TRUE(middle) << middle.error();
    ASSERT_EQ(middle->state.inning, 5u);
    ASSERT_TRUE(middle->state.top);
    ASSERT_GT(middle->state.plays.size(), 0u);

    const auto half = live.step(actions, RunMode::Half);
    ASSERT_TRUE(half) << half.error();
    const LiveState& s = half->state;
    EXPECT_EQ(s.inning, 5u);
    EXPECT_FALSE(s.top);
    EXPECT_EQ(s.outs, 0u);
    EXPECT_EQ(s.bases, (std::array<std::optional<std::int64_t>, 3>{}));
    // One staff action for each plate appearance of the rest of the top half.
    std::size_t appearances = 0;
    for (std::size_t p = middle->state.plays.size(); p < s.plays.size(); ++p) {
        EXPECT_EQ(s.plays[p].inning, 5u);
        EXPECT_TRUE(s.plays[p].top);
        appearances += is_running_play(s.plays[p].event) ? 0 : 1;
    }
    // A plate appearance cut short by the third out on the bases used up an action but left no
    // play of its own. A strikeout, a single and a runner caught stealing to end the half are two
    // completed appearances but three staff actions.
    if (is_running_play(s.plays.back().event)) ++appearances;  // out on the bases first
    EXPECT_EQ(half->actions.size(), actions.size() + appearances);
    EXPECT_EQ(live.step(half->actions, RunMode::Pause), half);

    // The record behind it knows it stopped before the half's first plate appearance.
    Rng rng = game_rng(kSeed, live.game_id);
    GameSim game = start_game(build_side(live.sides[kAway]), build_side(live.sides[kHome]), rng,
                              MercyRule::On);
    game.user_side = kHome;
    game.actions = actions;
    game.run_mode = static_cast<std::uint8_t>(RunMode::Half);
    play_to_end(game);
    EXPECT_TRUE(game.first_pa);
    EXPECT_EQ(game.half, kHome);
    EXPECT_EQ(live_state(game), s);
}

// The staff's advice.

TEST(LiveState, bunt_advice) {
    struct Row {
        const char* name;
        std::uint8_t inning;
        std::int32_t lead;
        std::uint8_t bases;  // bits: 1 first, 2 second, 4 third
        std::uint8_t outs;
        std::array<double, 4> batting;  // contact, power, eye, speed
        bool advised;
    };
    // Several rows differ in one thing. Tied in the fifth, a 45 hitter is told to bunt and a 50
    // hitter isn't, though the 50 hitter is when one behind in the sixth. A runner on second alone
    // may legally be bunted over, but the staff doesn't advise it even for a 40 hitter.
    const Row rows[] = {
        {"late, one behind, power 50", 6, -1, 1, 0, {50, 50, 50, 50}, true},
        {"late, power 60, hitting 52", 6, -1, 1, 0, {48, 60, 50, 50}, false},
        {"fifth, tied, hitting 45", 5, 0, 1, 0, {45, 45, 45, 45}, true},
        {"fifth, tied, power 50", 5, 0, 1, 0, {50, 50, 50, 50}, false},
        {"three behind", 6, -3, 1, 0, {40, 40, 40, 40}, false},
        {"two ahead, late, power 50", 6, 2, 1, 0, {50, 50, 50, 50}, false},
        {"two ahead, weak hitter", 6, 2, 1, 0, {45, 45, 45, 45}, true},
        {"first and second", 6, -1, 3, 0, {50, 50, 50, 50}, true},
        {"second only", 6, -1, 2, 0, {40, 40, 40, 40}, false},
        {"first and third", 6, -1, 5, 0, {40, 40, 40, 40}, false},
        {"one out", 6, -1, 1, 1, {40, 40, 40, 40}, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        t.game.user_side = kHome;
        // High enough that the largest deficit keeps the home score above zero. The sum is
        // unsigned, so a negative lead wraps round to the right value: 5 with a lead of -3 gives
        // 2.
        const std::uint32_t away = 5;
        t.at_bat(kHome, r.inning, away, static_cast<std::uint32_t>(away + r.lead));
        t.game.outs = r.outs;
        // Runners come from spots 1 to 3, because spot 0 is the batter.
        for (std::size_t b = 0; b < 3; ++b)
            if (r.bases & (1u << b)) t.put(b, b + 1);
        t.game.sides[kHome].next_spot = 0;
        // Written to the fixture's side after the game is set up; the test relies on the game
        // reading its hitters from there.
        for (std::size_t i = 0; i < 4; ++i)
            t.home.lineup[0].hitter.ratings[i] = r.batting[i];
        // Sets the outer optional and leaves the message empty, which marks the game as paused,
        // the state a user would be looking at.
        t.game.stop = std::optional<std::string>();
        const LiveState s = live_state(t.game);
        const std::optional<Action> bunt = act::Call{PlateCall::Bunt};
        EXPECT_EQ(s.advice, r.advised ? bunt : std::nullopt) << r.name;
    }
}

TEST(LiveState, advice_in_the_field_and_for_a_pinch_hitter) {
    {  // A spent starter: bring in the reliever the staff would.
        TestGame t;
        t.game.user_side = kHome;
        t.at_bat(kAway, 4, 0, 0);
        current_stint(t.game.sides[kHome]).line.pitches = 200;
        t.game.stop = std::optional<std::string>();
        const std::optional<std::size_t> k = pitching_change_due(t.game, HalfOpening::No);
        ASSERT_TRUE(k);
        // pitching_change_due gives a place in the bullpen, while the advice names a player, so
        // the place is turned into an id before comparing.
        EXPECT_EQ(live_state(t.game).advice,
                  std::optional<Action>(act::Pitcher{t.home.bullpen[*k].id}));
    }
    {  // Eighth inning, one up, a far better glove on the bench: only as the half opens.
        TestGame t;
        t.game.user_side = kHome;
        t.at_bat(kAway, 8, 2, 3);
        Hitter& glove = t.home.bench[2];
        glove.listed = Position::Short;
        glove.ratings.fill(80.0);
        t.game.stop = std::optional<std::string>();
        t.game.first_pa = true;
        const LiveState opening = live_state(t.game);
        ASSERT_TRUE(opening.advice);
        const auto* defense = std::get_if<act::Defense>(&*opening.advice);
        ASSERT_NE(defense, nullptr);
        EXPECT_EQ(defense->id, 242);
        // Nothing else changes between the two calls, so the defensive advice hangs on this flag
        // alone.
        t.game.first_pa = false;
        EXPECT_EQ(live_state(t.game).advice, std::nullopt);
    }
    {  // Seventh inning, one behind, a much better bat on the bench.
        TestGame t;
        t.game.user_side = kHome;
        t.at_bat(kHome, 7, 3, 2);
        t.home.bench[1].ratings.fill(75.0);
        t.game.stop = std::optional<std::string>();
        EXPECT_EQ(live_state(t.game).advice, std::optional<Action>(act::PinchHit{241}));
    }
}

// Stored inputs are looked over before the engine sees them.

TEST(CheckLiveInputs, refuses_damaged_sides_and_actions) {
    struct Row {
        const char* name;
        void (*damage)(std::array<Side, 2>&, std::vector<Action>&);
        const char* message;
    };
    // Duplicates are caught across lists: bench hitter 103 repeats one in the lineup, and reliever
    // 220 repeats the starter. NaN has its own row because it compares false with both bounds, so
    // a test for too low or too high would let it through.
    const Row rows[] = {
        {"eight hitters", [](auto& s, auto&) { s[kHome].lineup.pop_back(); },
         "the home lineup has 8 hitters, not nine"},
        {"a pitcher's position", [](auto& s, auto&) { s[kAway].lineup[3].position = Position::RP; },
         "away hitter 104 has no fielding position"},
        {"no position at all",
         [](auto& s, auto&) { s[kAway].lineup[3].position = static_cast<Position>(40); },
         "away hitter 104 has no fielding position"},
        {"a rating out of range", [](auto& s, auto&) { s[kHome].bench[0].ratings[2] = 1e300; },
         "home hitter 240 has a rating of 1e+300"},
        {"a rating not a number",
         [](auto& s, auto&) { s[kHome].bullpen[1].ratings[2] = std::nan(""); },
         "home pitcher 231 has a rating of nan"},
        {"more than rested", [](auto& s, auto&) { s[kAway].starter.readiness.percent = 101; },
         "away pitcher 120 is 101 percent ready"},
        {"a hitter twice", [](auto& s, auto&) { s[kAway].bench[1].id = 103; },
         "away hitter 103 is listed twice"},
        {"a pitcher twice", [](auto& s, auto&) { s[kHome].bullpen[2].id = 220; },
         "home pitcher 220 is listed twice"},
        {"an unknown call",
         [](auto&, auto& a) { a.push_back(act::Call{static_cast<PlateCall>(9)}); },
         "action 2 has no such call"},
    };
    for (const Row& r : rows) {
        std::array<Side, 2> sides{testing::make_side(100), testing::make_side(200)};
        // One valid action goes first, so the unknown call added behind it is the second and the
        // message, counting from one, says action 2.
        std::vector<Action> actions{act::Staff{}};
        // The undamaged inputs must pass first, so that the refusal below can be put down to the
        // damage.
        ASSERT_TRUE(check_live_inputs(sides, kHome, actions)) << r.name;
        r.damage(sides, actions);
        const auto checked = check_live_inputs(sides, kHome, actions);
        ASSERT_FALSE(checked) << r.name;
        EXPECT_EQ(checked.error(), r.message) << r.name;
    }
    const std::array<Side, 2> sides{testing::make_side(100), testing::make_side(200)};
    EXPECT_EQ(check_live_inputs(sides, 2, {}).error(), "user side 2 is not 0 or 1");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
