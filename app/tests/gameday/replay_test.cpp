/*
 * Checks that a live game can be rebuilt from what is stored for it: the user's side, the text of
 * both teams and the list of actions. Games are played in memory, written as text, read back with
 * `read_live_game` and run again with `replay_live_game`, without a database. The seed, game id
 * and stage are not part of that text, so the caller must pass the same ones to get the same game.
 * Further tests spoil the stored parts to separate a damaged save from an action the user may not
 * take.
 */
#include "gameday/replay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "gameday/view_json.hpp"
#include "store/action_json.hpp"
#include "store/side_json.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5eed;
constexpr std::int64_t kGameId = 44;

// Replaces the first match only. A missing `from` fails the test, because the unchanged text would
// still be valid and the row using it would no longer test any damage.
std::string with(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(LiveReplay, a_game_read_back_from_its_text_replays_the_same_game) {
    const std::array<Side, 2> sides = gameday_test::varied_sides();
    // Play a few innings by hand as the user would, then store.
    auto first = play_live(kSeed, kGameId, Stage::Regular, sides, kHome, {}, RunMode::Half);
    ASSERT_TRUE(first) << first.error();
    // The new actions go after those already returned, and the game is then played again from the
    // start with the whole list, just as a stored game is.
    std::vector<Action> actions = first->actions;
    actions.push_back(act::Call{PlateCall::Normal});
    actions.push_back(act::Staff{});
    auto stored = play_live(kSeed, kGameId, Stage::Regular, sides, kHome, actions, RunMode::Half);
    ASSERT_TRUE(stored) << stored.error();

    const auto live = read_live_game(kHome, sides_json(sides), actions_json(stored->actions));
    ASSERT_TRUE(live) << live.error().text();
    EXPECT_EQ(live->sides, sides);
    EXPECT_EQ(live->actions, stored->actions);

    // `Pause` adds no play of its own, so reaching the same state shows that the stored actions
    // alone carry the game through the half that was simulated.
    const auto again =
        replay_live_game(kSeed, kGameId, Stage::Regular, *live, std::nullopt, RunMode::Pause);
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_EQ(again->state, stored->state);
    EXPECT_EQ(again->actions, stored->actions);
    EXPECT_EQ(live_state_to_json(again->state), live_state_to_json(stored->state));
}

TEST(LiveReplay, unreadable_or_unplayable_columns_are_a_damaged_save) {
    const std::array<Side, 2> sides = gameday_test::varied_sides();
    const std::string good = sides_json(sides);
    // The away side, index 0, loses its last hitter. Below, the first home bench player takes the
    // id of the fourth home hitter, so the check for repeats has to cover lineup and bench
    // together.
    std::array<Side, 2> eight = sides;
    eight[0].lineup.pop_back();
    std::array<Side, 2> twice = sides;
    twice[1].bench[0].id = twice[1].lineup[3].hitter.id;

    // The `condition` row turns `"condition":N` into `"condition":300,"x":N`, which keeps the JSON
    // well formed while putting 300 where at most 255 fits. Its expected column depends on how
    // `sides_json` lays out the text, so a change in field order moves it.
    const struct {
        const char* name;
        std::int64_t user_side;
        std::string sides, actions;
        const char* error;
    } rows[] = {
        {"a user side that is neither team", 2, good, "[]",
         "save file is damaged: user side 2 is not 0 or 1"},
        {"a condition past a byte", kHome, with(good, R"("condition":)", R"("condition":300,"x":)"),
         "[]",
         "save file is damaged: invalid value: integer `300`, expected u8 at line 1 column 114"},
        {"actions that are not a list", kHome, good, R"({"kind":"staff"})",
         "save file is damaged: invalid type: map, expected a sequence at line 1 column 16"},
        {"an action of no kind", kHome, good, R"([{"kind":"staff"},{"id":3}])",
         "save file is damaged: missing field `kind` at line 1 column 26"},
        {"a lineup of eight", kHome, sides_json(eight), "[]",
         "save file is damaged: the away lineup has 8 hitters, not nine"},
        {"a hitter listed twice", kAway, sides_json(twice), "[]",
         "save file is damaged: home hitter 204 is listed twice"},
        {"an empty text", kHome, "", "[]",
         "save file is damaged: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal at line 1 column 1"},
    };
    for (const auto& row : rows) {
        const auto live = read_live_game(row.user_side, row.sides, row.actions);
        ASSERT_FALSE(live) << row.name;
        EXPECT_EQ(live.error().kind, ErrorKind::Damaged) << row.name;
        // The columns mark where reading stopped. `{"kind":"staff"}` is 16 characters long, so a
        // map in place of a list is reported at 16. In the two-item list, the object without a
        // kind closes at column 26.
        EXPECT_EQ(live.error().text(), row.error) << row.name;
    }
}

TEST(LiveReplay, a_refused_new_action_is_the_users_message_but_a_refused_stored_one_is_damage) {
    const std::array<Side, 2> sides = gameday_test::varied_sides();
    const auto start = play_live(kSeed, kGameId, Stage::Regular, sides, kHome, {}, RunMode::Pause);
    ASSERT_TRUE(start) << start.error();
    LiveGame live{kHome, sides, start->actions};

    // The user fields first: a pinch hitter is refused and nothing is stored.
    const auto refused =
        replay_live_game(kSeed, kGameId, Stage::Regular, live, act::PinchHit{240}, RunMode::Pause);
    ASSERT_FALSE(refused);
    // The same refusal has two meanings: for a new action it is an ordinary message to the user,
    // not a fault, while for a stored one it is damage.
    EXPECT_FALSE(refused.error().is_fault());
    EXPECT_EQ(refused.error().text(), "your team is in the field");

    // The same action already in the stored list means the save no longer replays.
    live.actions.push_back(act::PinchHit{240});
    const auto damaged =
        replay_live_game(kSeed, kGameId, Stage::Regular, live, std::nullopt, RunMode::Pause);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().kind, ErrorKind::Damaged);
    EXPECT_EQ(damaged.error().text(),
              "save file is damaged: a stored action is refused: your team is in the field");

    // So do stored actions left over after the last out.
    const auto end = play_live(kSeed, kGameId, Stage::Regular, sides, kHome, {}, RunMode::End);
    ASSERT_TRUE(end) << end.error();
    // Playing to the end returns the actions that lead there, so the replay reaches the last out
    // before it comes to the extra one.
    live.actions = end->actions;
    live.actions.push_back(act::Staff{});
    const auto over =
        replay_live_game(kSeed, kGameId, Stage::Regular, live, std::nullopt, RunMode::Pause);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().text(),
              "save file is damaged: a stored action is refused: the game is over");
}

TEST(LiveReplay, a_game_that_ends_in_the_replay_hands_back_its_result) {
    const LiveGame live{kAway, gameday_test::varied_sides(), {}};
    const auto end =
        replay_live_game(kSeed, kGameId, Stage::Final, live, std::nullopt, RunMode::End);
    ASSERT_TRUE(end) << end.error().text();
    // The result is optional, and a replay that ends the game must fill it in, since it is what
    // gets stored.
    ASSERT_TRUE(end->result);
    EXPECT_TRUE(end->state.over);
    EXPECT_EQ(end->result->plays, end->state.plays);
    EXPECT_NE(end->result->runs[0], end->result->runs[1]);
    // The final's pitching lines carry the decisions the stored result has.
    for (std::size_t s = 0; s < 2; ++s) {
        // The sizes are asserted first because the loop uses one index for both lists. Pitchers
        // must be in the same order in each for the decisions to match.
        ASSERT_EQ(end->state.teams[s].pitching.size(), end->result->pitching[s].size());
        for (std::size_t i = 0; i < end->result->pitching[s].size(); ++i)
            EXPECT_EQ(end->state.teams[s].pitching[i].decision,
                      end->result->pitching[s][i].decision);
    }
    // Looks through both teams, since the win and the loss belong to pitchers on opposite sides
    // and the test doesn't fix which side wins.
    const auto has = [&](Decision d) {
        for (const auto& team : end->state.teams)
            for (const PitchingLine& line : team.pitching)
                if (line.decision == d) return true;
        return false;
    };
    EXPECT_TRUE(has(Decision::W));
    EXPECT_TRUE(has(Decision::L));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
