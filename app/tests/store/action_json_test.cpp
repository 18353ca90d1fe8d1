/*
 * Checks how a manager's actions during a game, and the choice of how far to play on, travel
 * through JSON. Actions are written singly or as a list and read back from a parsed value or from
 * stored text; tables of inputs pin down the exact output, the tolerated variants and the wording
 * of refusals. One test goes further and hands an action it has read to the live game, to show
 * that a bad base is refused there. The play mode is decoded separately, through the general JSON
 * decoder.
 */
#include "store/action_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/live.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Parses and reads in one step. A syntax error is passed on as the same kind of error that the
// reader gives, so callers have one result to check.
json::Decoded<Action> read_text(std::string_view text, json::Source source) {
    auto v = json::parse(text);
    if (!v) return std::unexpected(v.error());
    return read_action(*v, source);
}

TEST(ActionJson, every_kind_is_written_and_read_back_as_stored) {
    // Text is compared as written, so the order of the keys matters too. The last row holds the
    // smallest and largest 64-bit ids; the smallest is spelled as a subtraction because its digits
    // alone do not fit a signed literal.
    const struct {
        Action action;
        const char* text;
    } rows[] = {
        {act::Pitcher{412}, R"({"kind":"pitcher","id":412})"},
        {act::PinchHit{412}, R"({"kind":"pinch_hit","id":412})"},
        {act::PinchRun{1, 412}, R"({"kind":"pinch_run","base":1,"id":412})"},
        {act::Defense{412, 388}, R"({"kind":"defense","id":412,"out":388})"},
        {act::Switch{412, 388}, R"({"kind":"switch","a":412,"b":388})"},
        {act::Call{PlateCall::Normal}, R"({"kind":"call","call":"normal"})"},
        {act::Call{PlateCall::Bunt}, R"({"kind":"call","call":"bunt"})"},
        {act::Call{PlateCall::Steal}, R"({"kind":"call","call":"steal"})"},
        {act::Call{PlateCall::Walk}, R"({"kind":"call","call":"walk"})"},
        {act::Staff{}, R"({"kind":"staff"})"},
        {act::Defense{-9223372036854775807 - 1, 9223372036854775807},
         R"({"kind":"defense","id":-9223372036854775808,"out":9223372036854775807})"},
    };
    std::vector<Action> all;
    std::string list = "[";
    for (const auto& row : rows) {
        EXPECT_EQ(json::write(action_to_json(row.action)), row.text);
        // The source is passed to the reader, but for well-formed input both settings must give
        // the same action.
        for (const json::Source source : {json::Source::Text, json::Source::Value}) {
            const auto read = read_text(row.text, source);
            ASSERT_TRUE(read) << row.text << ": " << read.error().text();
            EXPECT_EQ(*read, row.action) << row.text;
        }
        all.push_back(row.action);
        // The text starts as a lone bracket, so a length above 1 means that an element is already
        // there and needs a comma after it.
        if (list.size() > 1) list += ",";
        list += row.text;
    }
    list += "]";

    // The list must be exactly the single texts joined by commas, without spaces, and reading it
    // must return the actions in the same order.
    EXPECT_EQ(actions_json(all), list);
    const auto read = read_actions(list);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, all);
    EXPECT_EQ(actions_json({}), "[]");
    EXPECT_EQ(read_actions("[]"), std::vector<Action>{});
}

TEST(ActionJson, the_reader_takes_what_the_screen_and_old_saves_may_send) {
    // Accepted forms beyond what the writer produces: unknown fields are ignored, the kind may
    // come after other fields, a call may be its index (1 is bunt, 3 is walk), and an array may
    // give the kind followed by the fields in order. Base 3 is read without complaint, since the
    // reader does not check whether a base exists.
    const struct {
        const char* text;
        Action expected;
    } rows[] = {
        {R"({"kind":"staff","id":5})", act::Staff{}},
        {R"({"call":1,"kind":"call"})", act::Call{PlateCall::Bunt}},
        {R"({"kind":"call","call":3})", act::Call{PlateCall::Walk}},
        {R"({"kind":"pinch_hit","id":5,"note":"late"})", act::PinchHit{5}},
        {R"({"kind":"pinch_run","base":3,"id":5})", act::PinchRun{3, 5}},
        {R"(["pinch_run",1,412])", act::PinchRun{1, 412}},
        {R"(["staff"])", act::Staff{}},
        {R"(["call","steal"])", act::Call{PlateCall::Steal}},
    };
    for (const auto& row : rows) {
        const auto read = read_text(row.text, json::Source::Text);
        ASSERT_TRUE(read) << row.text << ": " << read.error().text();
        EXPECT_EQ(*read, row.expected) << row.text;
    }
}

TEST(ActionJson, the_reader_refuses_with_its_own_messages) {
    // The rows cover missing and repeated fields, unknown names, wrong types, and numbers out of
    // range. Some sit right at a limit: call index 4 is one past the last, and 9223372036854775808
    // is one more than a signed 64-bit id can hold. A number such as 5.0 is refused although its
    // value is whole.
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {R"({"id":5})", "missing field `kind`"},
        {R"({"kind":"pinch_run","id":5})", "missing field `base`"},
        {R"({"kind":"defense","out":5})", "missing field `id`"},
        {R"({"kind":"switch","a":5})", "missing field `b`"},
        {R"({"kind":"call"})", "missing field `call`"},
        {R"({"kind":"pitcher","kind":"staff"})", "duplicate field `kind`"},
        {R"({"kind":"switch","a":1,"a":2,"b":3})", "duplicate field `a`"},
        {R"({"kind":"leave"})",
         "unknown variant `leave`, expected one of `pitcher`, `pinch_hit`, `pinch_run`, "
         "`defense`, `switch`, `call`, `staff`"},
        {R"({"kind":7})", "invalid type: integer `7`, expected variant identifier"},
        {R"({"kind":"call","call":"swing"})",
         "unknown variant `swing`, expected one of `normal`, `bunt`, `steal`, `walk`"},
        {R"({"kind":"call","call":4})",
         "invalid value: integer `4`, expected variant index 0 <= i < 4"},
        {R"({"kind":"call","call":true})",
         "invalid type: boolean `true`, expected variant identifier"},
        {R"({"kind":"pinch_run","base":-1,"id":5})", "invalid value: integer `-1`, expected u64"},
        {R"({"kind":"pitcher","id":"5"})", "invalid type: string \"5\", expected i64"},
        {R"({"kind":"pitcher","id":5.0})", "invalid type: floating point `5.0`, expected i64"},
        {R"({"kind":"defense","id":1,"out":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"(["pinch_run",1])",
         "invalid length 1, expected struct variant Action::PinchRun with 2 elements"},
        {R"(["pitcher",1,2])", "invalid length 2, expected fewer elements in array"},
        {"[]", "missing field `kind`"},
        {"5", "invalid type: integer `5`, expected internally tagged enum Action"},
        {R"("staff")", "invalid type: string \"staff\", expected internally tagged enum Action"},
        {"null", "invalid type: null, expected internally tagged enum Action"},
        {R"({"kind":"pitcher","id":null})", "invalid type: null, expected i64"},
        {R"({"kind":"pinch_hit","id":{}})", "invalid type: map, expected i64"},
    };
    for (const auto& row : rows) {
        const auto read = read_text(row.text, json::Source::Text);
        ASSERT_FALSE(read) << row.text;
        // Compares the bare message; the place in the text is covered by the stored list test.
        EXPECT_EQ(read.error().message, row.message) << row.text;
    }
}

TEST(ActionJson, a_stored_list_refuses_with_the_place_of_the_fault) {
    // Columns count from 1 and point at the character where the fault became known. A missing
    // field shows at the closing brace, column 19 of the second line, and an unknown name at its
    // closing quote, column 47. A line break in the text starts the column count again.
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"{}", "invalid type: map, expected a sequence at line 1 column 2"},
        {"[{\"kind\":\"staff\"},\n {\"kind\":\"pitcher\"}]",
         "missing field `id` at line 2 column 19"},
        {"[{\"kind\":\"staff\"},{\"kind\":\"call\",\"call\":\"swing\"}]",
         "unknown variant `swing`, expected one of `normal`, `bunt`, `steal`, `walk` at line 1 "
         "column 47"},
        {"[{\"kind\":\"staff\"}",
         "syntax error while parsing array - unexpected end of input; "
         "expected ']' at line 1 column 17"},
    };
    for (const auto& row : rows) {
        const auto read = read_actions(row.text);
        ASSERT_FALSE(read) << row.text;
        // Here text() is compared, which adds the line and column to the message.
        EXPECT_EQ(read.error().text(), row.error) << row.text;
    }
}

// A base past third must stay past third: were a large number to wrap round
// to a real base, a stored action could send a pinch runner for a man on first.
TEST(ActionJson, a_base_past_a_byte_is_never_read_as_a_real_base) {
    // 256 is the first number that does not fit a byte; cut down to one it would become 0, the
    // index of first base.
    const auto read = read_text(R"({"kind":"pinch_run","base":256,"id":140})", json::Source::Text);
    ASSERT_TRUE(read) << read.error().text();
    const auto* run = std::get_if<act::PinchRun>(&*read);
    ASSERT_NE(run, nullptr);
    // Bases count from 0, so 3 is the first value past third. The exact value is left open, since
    // anything from there up is refused by the game.
    EXPECT_GE(run->base, 3);

    // With a man on first and the user at bat, the game refuses it.
    const std::array<Side, 2> sides = gameday_test::varied_sides();
    std::vector<Action> actions;
    bool man_on_first = false;
    // Plays on with normal calls until the visitors, the user's side, have a man on first. The
    // limit of 60 rounds keeps the loop finite if that never happens.
    for (int pa = 0; pa < 60 && !man_on_first; ++pa) {
        // Every round passes the same arguments and a longer list of actions, so the game is
        // played again from the start and stops at the next decision.
        const auto step = play_live(77, 3, Stage::Regular, sides, kAway, actions, RunMode::Pause);
        ASSERT_TRUE(step) << step.error();
        // The returned list replaces the local one before another call is added, so the next round
        // builds on what the game has recorded.
        actions = step->actions;
        man_on_first = step->state.top && step->state.bases[0];
        if (!man_on_first) actions.push_back(act::Call{PlateCall::Normal});
    }
    // Without a man on first the refusal below would prove nothing, as an empty base would be
    // refused in any case.
    ASSERT_TRUE(man_on_first);
    actions.push_back(*read);
    // With first occupied, a base wrapped round to 0 would be accepted. The refusal shows that the
    // large number was kept apart from it.
    const auto step = play_live(77, 3, Stage::Regular, sides, kAway, actions, RunMode::Pause);
    ASSERT_FALSE(step);
    EXPECT_EQ(step.error(), "nobody's on that base");
}

TEST(RunModeJson, how_far_to_play_is_a_name_or_a_map_of_one_name) {
    // A row with a mode must decode to it; a row without one must fail with the message given. A
    // map needs a single key with null as its value. The same key twice still counts as one, so a
    // doubled end is read as End, while pause together with end is refused.
    const struct {
        const char* text;
        std::optional<RunMode> mode;
        const char* message;
    } rows[] = {
        {R"("pause")", RunMode::Pause, ""},
        {R"("half")", RunMode::Half, ""},
        {R"("end")", RunMode::End, ""},
        {R"({"half":null})", RunMode::Half, ""},
        {R"({"end":null,"end":null})", RunMode::End, ""},
        {R"("later")", std::nullopt,
         "unknown variant `later`, expected one of `pause`, `half`, `end`"},
        {"3", std::nullopt, "invalid type: integer `3`, expected string or map"},
        {"null", std::nullopt, "invalid type: null, expected string or map"},
        {R"({"pause":null,"end":null})", std::nullopt,
         "invalid value: map, expected map with a single key"},
        {"{}", std::nullopt, "invalid value: map, expected map with a single key"},
        {R"({"soon":null})", std::nullopt,
         "unknown variant `soon`, expected one of `pause`, `half`, `end`"},
        {R"({"pause":1})", std::nullopt, "invalid type: integer `1`, expected unit variant"},
    };
    for (const auto& row : rows) {
        const auto v = json::parse(row.text);
        // All the rows are valid JSON, so a failure after this point comes from decoding the mode.
        ASSERT_TRUE(v) << row.text;
        const auto mode = json::decode<RunMode>(*v);
        if (row.mode) {
            ASSERT_TRUE(mode) << row.text << ": " << mode.error().message;
            EXPECT_EQ(*mode, *row.mode) << row.text;
        } else {
            ASSERT_FALSE(mode) << row.text;
            EXPECT_EQ(mode.error().message, row.message) << row.text;
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
