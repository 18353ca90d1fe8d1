// The span and scope arguments: every accepted shape and the exact refusal
// texts, read alone and through the command table without a save open.
#include "records/record_args.hpp"

#include <gtest/gtest.h>

#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Returns a value, so it can't use ASSERT, which needs a void function. Text that doesn't parse is
// recorded as a failure and goes on as a default Value, and the caller's loop then judges that
// value too.
json::Value parsed(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value();
}

// Two shapes are read: an object, where key order is free and an unknown key is passed over, and a
// two-element array of kind then year. The array's length is checked, so `["career"]` style
// shortcuts have no row among the accepted ones.
TEST(RecordArgs, span_shapes_and_refusals) {
    // `span` picks the branch: when it is set the parse must succeed and `error` is not looked at;
    // when it is nullopt the whole message must equal `error`.
    struct Case {
        std::string_view text;
        std::optional<Span> span;
        std::string_view error;
    };
    // Null counts as no year for `career` and `best_seasons` but is a type error for `season`. The
    // duplicate rows need json::parse to keep both members, and the `2027.0` row needs it to keep
    // a float apart from an integer; a parser that merged either would turn these refusals into
    // accepted spans.
    const Case cases[] = {
        {R"({"kind":"season","year":2027})", Span::season(2027), ""},
        {R"({"year":2027,"kind":"season","other":1})", Span::season(2027), ""},
        {R"({"kind":"season","year":-5})", Span::season(-5), ""},
        {R"({"kind":"best_seasons"})", Span::best_seasons(), ""},
        {R"({"kind":"best_seasons","year":null})", Span::best_seasons(), ""},
        {R"({"kind":"career"})", Span::career(), ""},
        {R"(["season",2028])", Span::season(2028), ""},
        {R"(["career",null])", Span::career(), ""},
        {R"({"year":2027})", std::nullopt, "missing field `kind`"},
        {R"({"kind":"season"})", std::nullopt, "missing field `year`"},
        {R"({"kind":"season","year":2027,"year":2028})", std::nullopt, "duplicate field `year`"},
        {R"({"kind":"season","kind":"career","year":1})", std::nullopt, "duplicate field `kind`"},
        {R"({"kind":"Season","year":1})", std::nullopt,
         "unknown variant `Season`, expected one of `season`, `best_seasons`, `career`"},
        {R"(["season"])", std::nullopt, "invalid length 1, expected adjacently tagged enum Span"},
        {R"(["season",1,2])", std::nullopt,
         "invalid length 3, expected adjacently tagged enum Span"},
        {R"("career")", std::nullopt,
         "invalid type: string \"career\", expected adjacently tagged enum Span"},
        {R"({"kind":"season","year":"2027"})", std::nullopt,
         "invalid type: string \"2027\", expected i64"},
        {R"({"kind":"season","year":2027.0})", std::nullopt,
         "invalid type: floating point `2027.0`, expected i64"},
        {R"({"kind":"season","year":null})", std::nullopt, "invalid type: null, expected i64"},
        {R"(["season",null])", std::nullopt, "invalid type: null, expected i64"},
        {R"({"kind":"best_seasons","year":2027})", std::nullopt,
         "invalid type: integer `2027`, expected unit variant"},
        {R"(["career",0])", std::nullopt, "invalid type: integer `0`, expected unit variant"},
        {R"({"kind":7})", std::nullopt, "invalid type: integer `7`, expected variant identifier"},
    };
    for (const Case& c : cases) {
        const auto span = deserialize_span(parsed(c.text));
        if (c.span) {
            // ASSERT ends the whole test here because the next line dereferences the result; the
            // streamed text and message say which row broke and why.
            ASSERT_TRUE(span) << c.text << ": " << span.error().message;
            EXPECT_EQ(*span, *c.span) << c.text;
        } else {
            // The mirror case: error() may only be read once the result is known to hold no span.
            // A wrong message alone is an EXPECT, so the remaining rows still run.
            ASSERT_FALSE(span) << c.text;
            EXPECT_EQ(span.error().message, c.error) << c.text;
        }
    }
}

// Scope follows the same tagged shape as Span with `id` in place of `year`. A negative id is a
// valid integer here, since conference -1 is accepted; whether such a conference exists is not the
// reader's concern.
TEST(RecordArgs, scope_shapes_and_refusals) {
    struct Case {
        std::string_view text;
        std::optional<Scope> scope;
        std::string_view error;
    };
    // Zero is a value and not an absence, so national with id 0 is refused while national with id
    // null passes. A float is refused even when it is whole: 3.0 gives the same kind of message as
    // 3.5, with no rounding to 3.
    const Case cases[] = {
        {R"({"kind":"national"})", Scope::national(), ""},
        {R"({"kind":"national","id":null})", Scope::national(), ""},
        {R"({"id":null,"kind":"national"})", Scope::national(), ""},
        {R"({"id":7,"kind":"program"})", Scope::program(7), ""},
        {R"({"kind":"conference","id":-1})", Scope::conference(-1), ""},
        {R"(["conference",12])", Scope::conference(12), ""},
        {R"({"kind":"national","id":0})", std::nullopt,
         "invalid type: integer `0`, expected unit variant"},
        {R"({"kind":"program"})", std::nullopt, "missing field `id`"},
        {R"({"id":3})", std::nullopt, "missing field `kind`"},
        {R"({"kind":"Program","id":7})", std::nullopt,
         "unknown variant `Program`, expected one of `national`, `conference`, `program`"},
        {R"({"kind":"program","id":3.5})", std::nullopt,
         "invalid type: floating point `3.5`, expected i64"},
        {R"({"kind":"program","id":3.0})", std::nullopt,
         "invalid type: floating point `3.0`, expected i64"},
        {R"({"kind":"program","id":"3"})", std::nullopt,
         "invalid type: string \"3\", expected i64"},
        {R"({"kind":"program","id":null})", std::nullopt, "invalid type: null, expected i64"},
        {R"({"kind":"program","id":1,"id":2})", std::nullopt, "duplicate field `id`"},
        {R"(["program"])", std::nullopt, "invalid length 1, expected adjacently tagged enum Scope"},
        {R"(7)", std::nullopt, "invalid type: integer `7`, expected adjacently tagged enum Scope"},
    };
    for (const Case& c : cases) {
        const auto scope = deserialize_scope(parsed(c.text));
        if (c.scope) {
            // Must hold before `*scope` is read below, so a refusal here stops the test.
            ASSERT_TRUE(scope) << c.text << ": " << scope.error().message;
            EXPECT_EQ(*scope, *c.scope) << c.text;
        } else {
            ASSERT_FALSE(scope) << c.text;
            EXPECT_EQ(scope.error().message, c.error) << c.text;
        }
    }
}

// Arguments are refused before the save is asked for, so the answer is the
// same with no save open; good arguments meet "no save is open".
TEST(RecordArgs, commands_refuse_bad_arguments_before_they_need_a_save) {
    // One session serves all the rows and none of them opens a save, so the rows don't depend on
    // their order.
    Session session;
    Invoker invoker(game_commands(), session, 2);
    struct Case {
        std::string_view line;
        std::string_view answer;
    };
    // The command wraps the reader's own message: "missing field `year`" from the span reader
    // comes back behind "invalid args `span` for command `leaders`: ". In a page, `limit` is
    // required and must be at least 1, while `offset` may be left out: `{"limit":25}` gets as far
    // as the missing save. The last two commands are sent without args and reach the same answer.
    const Case cases[] = {
        {R"({"cmd":"leaders","args":{"span":{"kind":"season"},"scope":{"kind":"national"}}})",
         R"({"err":"invalid args `span` for command `leaders`: missing field `year`"})"},
        {R"({"cmd":"leaders","args":{"span":{"kind":"career"},"scope":{"kind":"nation"}}})",
         R"({"err":"invalid args `scope` for command `leaders`: unknown variant `nation`, expected one of `national`, `conference`, `program`"})"},
        {R"({"cmd":"leaderboard","args":{"span":["season"],"scope":{"kind":"national"},"stat":"HR","pitching":false}})",
         R"({"err":"invalid args `span` for command `leaderboard`: invalid length 1, expected adjacently tagged enum Span"})"},
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"page":{"offset":0,"limit":0}}})",
         R"({"err":"invalid args `page` for command `leaderboard`: invalid value: integer `0`, expected a limit of at least 1"})"},
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"page":{"offset":25}}})",
         R"({"err":"invalid args `page` for command `leaderboard`: missing field `limit`"})"},
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"page":{"offset":-1,"limit":25}}})",
         R"({"err":"invalid args `page` for command `leaderboard`: invalid value: integer `-1`, expected u64"})"},
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"page":{"limit":25}}})",
         R"({"err":"no save is open"})"},
        {R"({"cmd":"leaders","args":{"span":{"kind":"career"},"scope":{"kind":"national"}}})",
         R"({"err":"no save is open"})"},
        {R"({"cmd":"records_meta"})", R"({"err":"no save is open"})"},
        {R"({"cmd":"season_review"})", R"({"err":"no save is open"})"},
    };
    // The reply is compared as raw text, so a change in key order, spacing or quoting of the JSON
    // fails here as well as a changed message.
    for (const Case& c : cases)
        EXPECT_EQ(run_script_line(c.line, invoker), c.answer) << c.line;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
