/*
 * Checks how texts are parsed into values, decoded into records, lists and numbers, and written
 * out again, mostly through tables of inputs with the exact expected text or message. Record tests
 * go through one path: a text is parsed, the value is read into a small struct, and the outcome
 * becomes a single string to compare. The source given to the reader decides how keys are treated:
 * as a text they are taken in written order and a repeat is refused, as a value they are taken in
 * byte order and the last repeat counts. Writer tests compare exact bytes and often parse the
 * result back.
 */
#include "lib/json.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace tp::json {
namespace TP_TEST_SCOPE {

// A small record standing in for the areas' records: two required texts, a
// defaulted number and a byte-sized integer.
struct Team {
    std::string school;
    std::string nickname;
    double lat = 0;
    // Stays at 40 when the input has no such key, or when an array stops after three elements.
    std::uint8_t prestige = 40;
};

// Binds the struct's members to their keys and returns an error, or nothing when the record was
// read. The order of the table matters: the array form fills the members by position, and the list
// of known keys in a refusal follows the same order.
std::optional<Error> read_team(const Value& v, Source source, Team& t,
                               UnknownKeys unknown = UnknownKeys::Ignore) {
    const Field fields[] = {
        {"school", Presence::Required, into(t.school)},
        {"nickname", Presence::Required, into(t.nickname)},
        {"lat", Presence::Required, into(t.lat)},
        {"prestige", Presence::Defaulted, into(t.prestige)},
    };
    return read_record(v, source, "struct Team", fields, unknown);
}

// Runs parse and read and folds both outcomes into one string. A parse failure gets the prefix
// "parse: ", so that a table can tell a syntax fault from a refusal of the record.
std::string team_error(std::string_view text, Source source = Source::Text,
                       UnknownKeys unknown = UnknownKeys::Ignore) {
    auto v = parse(text);
    if (!v) return "parse: " + v.error().text();
    Team t;
    auto e = read_team(*v, source, t, unknown);
    return e ? e->text() : "ok";
}

TEST(JsonReader, records_refusals_name_the_fault_and_its_place) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A place is the last character of the offending token, counted from 1. In the case of 256 the
    // digits fill columns 56 to 58, so column 58 is named; a repeated key is named at its closing
    // quote. A missing field is known only once the object ends, so the first case points at the
    // closing brace in column 32. An array of the wrong length is likewise refused at its closing
    // bracket.
    const Case cases[] = {
        {R"({"school": "A", "nickname": "B"})", "missing field `lat` at line 1 column 32"},
        {"{\n  \"school\": 5,\n  \"nickname\": \"B\"}",
         "invalid type: integer `5`, expected a string at line 2 column 13"},
        {R"({"school": "A", "school": "B", "nickname": "C", "lat": 1})",
         "duplicate field `school` at line 1 column 24"},
        {R"({"school": "A", "nickname": "C", "lat": 1, "prestige": 256})",
         "invalid value: integer `256`, expected u8 at line 1 column 58"},
        {R"({"school": "A", "nickname": "C", "lat": 1, "prestige": -1})",
         "invalid value: integer `-1`, expected u8 at line 1 column 57"},
        {R"({"school": "A", "nickname": "C", "lat": 1, "prestige": 50.0})",
         "invalid type: floating point `50.0`, expected u8 at line 1 column 59"},
        {R"({"school": "A", "nickname": "C", "lat": "x"})",
         "invalid type: string \"x\", expected f64 at line 1 column 43"},
        {R"({"school": null, "nickname": "C", "lat": 1})",
         "invalid type: null, expected a string at line 1 column 15"},
        {R"("Team")", "invalid type: string \"Team\", expected struct Team at line 1 column 6"},
        {R"(["A"])", "invalid length 1, expected struct Team with 4 elements at line 1 column 5"},
        {R"(["A", "B", 1, 2, 3])",
         "invalid length 5, expected fewer elements in array at line 1 column 19"},
        {R"({"school": "A", "nickname": "C", "lat": 1} x)",
         "parse: syntax error while parsing value - invalid literal; last read: '1} x'; "
         "expected end of input at line 1 column 44"},
        {"{\"school\": \"A\",\n \"nickname\": tru}",
         "parse: syntax error while parsing value - invalid literal; last read: '\"nickname\": "
         "tru}' at line "
         "2 column 17"},
        {"",
         "parse: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal at line 1 column 1"},
        {"\xEF\xBB\xBF{}", "parse: expected value at line 1 column 1"},
        {R"({"school": "A", "nickname": "C", "lat": 1e400})",
         "parse: number overflow parsing '1e400' at line 1 column 45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(team_error(c.text), c.expected) << c.text;
}

TEST(JsonReader, records_read_in_object_and_array_form) {
    // The object has its keys out of order and an unknown key with a nested value, which must be
    // skipped whole. The array has no fourth element, which is allowed because only the last field
    // has a default.
    for (const char* text :
         {R"({"nickname": "Owls", "extra": [1, {"x": 2}], "school": "Ashby", "lat": 35})",
          R"(["Ashby", "Owls", 35])"}) {
        auto v = parse(text);
        ASSERT_TRUE(v) << text;
        Team t;
        EXPECT_FALSE(read_team(*v, Source::Text, t)) << text;
        EXPECT_EQ(t.school, "Ashby");
        EXPECT_EQ(t.nickname, "Owls");
        EXPECT_EQ(t.lat, 35.0);
        EXPECT_EQ(t.prestige, 40);  // defaulted
    }
}

TEST(JsonReader, a_value_keeps_the_last_of_repeated_keys_and_visits_keys_in_byte_order) {
    // The first "school" is a number and would be refused if it were decoded. Only the later "A"
    // reaches the record, so the result is "ok".
    EXPECT_EQ(
        team_error(R"({"school": 1, "school": "A", "nickname": "B", "lat": 1})", Source::Value),
        "ok");
    // "lat" sorts before "school", so its fault is found first as a value;
    // as a text "school" comes first.
    const char* text = R"({"school": 1, "lat": "x"})";
    EXPECT_EQ(team_error(text, Source::Value),
              "invalid type: string \"x\", expected f64 at line 1 column 24");
    EXPECT_EQ(team_error(text, Source::Text),
              "invalid type: integer `1`, expected a string at line 1 column 12");
}

// Guards both the speed of finding repeated keys in a large object and the choice among the
// repeats. The object gets 320,004 additions, so comparing them pair by pair would take about 51
// billion steps.
TEST(JsonReader, a_value_with_very_many_keys_decodes_as_a_record_in_time) {
    // Keys out of order, each repeated once with the later value kept: the
    // sort that finds repeats must keep the last of each, not the first.
    constexpr int kKeys = 160'000;
    Value v = Object{};
    // Added from the highest number down and, further below, from the lowest up, so neither the
    // whole list nor its repeats arrive already sorted.
    for (int i = kKeys - 1; i >= 0; --i)
        v.add(fmt::format("k{}", i), i);
    // A number where a text is required: if the sort kept this one instead of the later "Ashby",
    // the read would fail.
    v.add("school", 1);
    v.add("nickname", "Owls");
    v.add("lat", 35);
    for (int i = 0; i < kKeys; ++i)
        v.add(fmt::format("k{}", i), -i);
    v.add("school", "Ashby");
    Team t;
    const auto start = std::chrono::steady_clock::now();
    const auto e = read_team(v, Source::Value, t);
    // A generous bound: comparing every key with every other is far slower.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(e) << e->text();
    EXPECT_EQ(t.school, "Ashby");
    EXPECT_EQ(t.nickname, "Owls");
    // Refusing unknown keys names the first one in byte order.
    EXPECT_EQ(read_team(v, Source::Value, t, UnknownKeys::Refuse)->message,
              "unknown field `k0`, expected one of `school`, `nickname`, `lat`, `prestige`");
}

TEST(JsonReader, unknown_keys_are_refused_with_the_list_of_known_ones_when_asked) {
    EXPECT_EQ(team_error(R"({"School": "A"})", Source::Text, UnknownKeys::Refuse),
              "unknown field `School`, expected one of `school`, `nickname`, `lat`, "
              "`prestige` at line 1 column 9");
    // As a value, whichever comes first in byte order is refused first: an
    // unknown key, or a known one whose value is wrong.
    const std::string known = "expected one of `school`, `nickname`, `lat`, `prestige`";
    struct Case {
        const char* text;
        std::string expected;
    };
    // In the first case "lat" sorts before "zzz", so the wrong type is reported although the
    // unknown key is written first. In the second "aaa" sorts before "lat" and is refused instead.
    // In the third the place is that of the later "zzz", ending in column 58, because the last
    // repeat is the one kept.
    const Case cases[] = {
        {R"({"zzz": 1, "lat": "x"})",
         "invalid type: string \"x\", expected f64 at line 1 column 21"},
        {R"({"aaa": 1, "lat": "x"})", "unknown field `aaa`, " + known + " at line 1 column 6"},
        {R"({"school": "A", "nickname": "B", "lat": 1, "zzz": 1, "zzz": 2})",
         "unknown field `zzz`, " + known + " at line 1 column 58"},
        {R"({"school": "A", "nickname": "B", "lat": 1})", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(team_error(c.text, Source::Value, UnknownKeys::Refuse), c.expected) << c.text;
}

TEST(JsonReader, a_refusal_quotes_only_the_start_of_a_long_text) {
    // 64 bytes kept; a character straddling the cut is left out whole.
    const std::string long_text = std::string(63, 'a') + "\xC3\xA9" + std::string(2'000'000, 'b');
    const std::string kept = std::string(63, 'a') + "…";
    const std::string as_lat = fmt::format(R"({{"lat": "{}"}})", long_text);
    // The closing quote of the long text is the last character but one, before the brace, hence
    // the size less 1. The size is in bytes, so the column counts bytes too, not letters.
    EXPECT_EQ(team_error(as_lat, Source::Value, UnknownKeys::Refuse),
              fmt::format("invalid type: string \"{}\", expected f64 at line 1 column {}", kept,
                          as_lat.size() - 1));
    const std::string as_key = fmt::format(R"({{"{}": 1}})", long_text);
    const std::string refused = team_error(as_key, Source::Text, UnknownKeys::Refuse);
    // The text holds no comma, so everything before the first one is the quoted key. The size
    // check after it makes sure that the rest of the message does not carry the long key either.
    EXPECT_EQ(refused.substr(0, refused.find(',')), fmt::format("unknown field `{}`", kept));
    EXPECT_LT(refused.size(), 200u);
}

TEST(JsonReader, integers_are_told_apart_from_reals_and_range_checked) {
    struct Case {
        const char* text;
        const char* i64;
        const char* i32;
        const char* u64;
    };
    // The rows sit on both sides of each type's limits: 2147483648 is one past i32,
    // 9223372036854775808 one past i64. 18446744073709551616 is one past u64, fits no integer and
    // is held as a real, so it is refused for its type and not its range. A point or an exponent
    // makes a number a real even when its value is whole, as in 1e3.
    const Case cases[] = {
        {"5", "ok", "ok", "ok"},
        {"1.0", "invalid type: floating point `1.0`, expected i64",
         "invalid type: floating point `1.0`, expected i32",
         "invalid type: floating point `1.0`, expected u64"},
        {"1e3", "invalid type: floating point `1000.0`, expected i64",
         "invalid type: floating point `1000.0`, expected i32",
         "invalid type: floating point `1000.0`, expected u64"},
        {"-1", "ok", "ok", "invalid value: integer `-1`, expected u64"},
        {"2147483648", "ok", "invalid value: integer `2147483648`, expected i32", "ok"},
        {"-2147483649", "ok", "invalid value: integer `-2147483649`, expected i32",
         "invalid value: integer `-2147483649`, expected u64"},
        {"9223372036854775807", "ok", "invalid value: integer `9223372036854775807`, expected i32",
         "ok"},
        {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64",
         "invalid value: integer `9223372036854775808`, expected i32", "ok"},
        {"18446744073709551615", "invalid value: integer `18446744073709551615`, expected i64",
         "invalid value: integer `18446744073709551615`, expected i32", "ok"},
        {"18446744073709551616",
         "invalid type: floating point `1.8446744073709552e+19`, expected i64",
         "invalid type: floating point `1.8446744073709552e+19`, expected i32",
         "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
        {"\"7\"", "invalid type: string \"7\", expected i64",
         "invalid type: string \"7\", expected i32", "invalid type: string \"7\", expected u64"},
        {"true", "invalid type: boolean `true`, expected i64",
         "invalid type: boolean `true`, expected i32",
         "invalid type: boolean `true`, expected u64"},
        {"[]", "invalid type: sequence, expected i64", "invalid type: sequence, expected i32",
         "invalid type: sequence, expected u64"},
    };
    // Takes the message without the place, so that the table need not repeat a column for every
    // type.
    auto show = [](const auto& r) { return r ? std::string("ok") : r.error().message; };
    for (const Case& c : cases) {
        auto v = parse(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(show(decode<std::int64_t>(*v)), c.i64) << c.text;
        EXPECT_EQ(show(decode<std::int32_t>(*v)), c.i32) << c.text;
        EXPECT_EQ(show(decode<std::uint64_t>(*v)), c.u64) << c.text;
    }
}

TEST(JsonReader, lists_and_optionals_decode_their_elements) {
    auto v = parse(R"([1, 2, null])");
    ASSERT_TRUE(v);
    auto ids = decode<std::vector<std::optional<std::int64_t>>>(*v);
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<std::optional<std::int64_t>>{1, 2, std::nullopt}));
    // The same value is decoded again with elements that may not be null. One bad element fails
    // the whole list, and the place is that of the element, here the end of null in column 11.
    auto strict = decode<std::vector<std::int64_t>>(*v);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().text(), "invalid type: null, expected i64 at line 1 column 11");
    // This value was built in code and not parsed, so only the message is compared.
    EXPECT_EQ(decode<std::vector<std::int64_t>>(Value("x")).error().message,
              "invalid type: string \"x\", expected a sequence");
}

TEST(JsonReader, deep_nesting_is_refused_not_overflowed) {
    // A parser that calls itself for each level could run out of stack here, which would end the
    // test program instead of failing one check. The limit must be met before the missing brackets
    // are noticed, or the message would be about the end of input.
    std::string deep(100000, '[');
    auto v = parse(deep);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().message, "recursion limit exceeded");
    // The limit must still leave room for 100 levels.
    EXPECT_TRUE(parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(JsonWriter, doubles_read_back_bit_exact_and_integral_ones_keep_a_point) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts are the shortest that read back as the same double: 0.1 needs one digit, while 0.1
    // + 0.2 needs 17 to stay apart from 0.3. 5e-324 is the smallest positive double. JSON has no
    // infinity, so it is written as null and left out of the reading back.
    const Case cases[] = {
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {35.0, "35.0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        std::string text = write(Value(c.value));
        EXPECT_EQ(text, c.text);
        if (std::isfinite(c.value)) {
            auto back = parse(text);
            ASSERT_TRUE(back) << text;
            double d = back->as_double();
            // Compares the bytes, because == holds between -0.0 and 0.0 and would miss a lost
            // sign.
            EXPECT_EQ(std::memcmp(&d, &c.value, sizeof d), 0) << text;
        }
    }
}

TEST(JsonWriter, keeps_key_order_and_writes_absent_optionals_as_null) {
    Value v;
    // "zeta" goes in before "alpha", so a writer that sorted its keys would fail here.
    v.add("zeta", 1);
    v.add("alpha", std::optional<int>{});
    v.add("list", Array{Value(true), Value("a\"b\n\x01")});
    // The largest u64 fits neither a signed integer nor, exactly, a double, so it shows that
    // unsigned numbers are written as such.
    v.add("big", std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(write(v),
              R"({"zeta":1,"alpha":null,"list":[true,"a\"b\n\u0001"],"big":18446744073709551615})");
}

TEST(JsonWriter, every_control_character_is_escaped_in_texts_and_keys) {
    // The five with a short form use it; the rest, up to 0x1F, take \u00XX.
    auto expected = [](unsigned c) -> std::string {
        switch (c) {
            case '\b':
                return "\\b";
            case '\f':
                return "\\f";
            case '\n':
                return "\\n";
            case '\r':
                return "\\r";
            case '\t':
                return "\\t";
        }
        return fmt::format("\\u{:04x}", c);
    };
    std::string all;
    for (unsigned c = 0; c < 0x20; ++c) {
        // Built with an explicit length, since byte 0 would end a C string and leave the text
        // empty.
        const std::string text(1, static_cast<char>(c));
        all += text;
        EXPECT_EQ(write(Value(text)), fmt::format("\"{}\"", expected(c))) << "byte " << c;
        Value keyed;
        keyed.add(text, 1);
        EXPECT_EQ(write(keyed), fmt::format("{{\"{}\":1}}", expected(c))) << "byte " << c;
        EXPECT_EQ(write_pretty(Value(text)), fmt::format("\"{}\"\n", expected(c))) << "byte " << c;
    }
    // Written out by hand, so the highest control character is also checked without the helper
    // above, which could share a mistake with the writer.
    EXPECT_EQ(write(Value("\x1f")), R"("\u001f")");
    EXPECT_EQ(write(Value("\"\\/\x7f")), "\"\\\"\\\\/\x7f\"");  // DEL and the solidus stay
    // Puts the quote, the backslash and plain letters after the 32 control characters, so that one
    // text holding them together must survive writing and parsing.
    all += "\"\\/\x7f end";
    auto back = parse(write(Value(all)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->as_string(), all);
}

TEST(JsonWriter, a_streamed_text_equals_the_written_values_and_is_copied_into_answers_as_is) {
    // Each case writes the same thing twice: as values, and member by member.
    struct Case {
        std::string_view name;
        Value value;
        // Makes the calls that should give the same text as the value. The caller names no commas
        // or colons: the writer must place them from the order of the calls.
        std::function<void(Writer&)> stream;
    };
    Value nested;
    nested.add("id", std::int64_t{-7});
    nested.add("name", "Ño \"Q\"\n");
    nested.add("list", Array{Value(1), Value(2.5), Value(Array{}), Value(Object{})});
    nested.add("big", std::numeric_limits<std::uint64_t>::max());
    nested.add("flag", false);
    nested.add("none", nullptr);
    const Case cases[] = {
        {"empty array", Value(Array{}), [](Writer& w) { w.begin_array().end_array(); }},
        {"empty object", Value(Object{}), [](Writer& w) { w.begin_object().end_object(); }},
        {"array of arrays", Value(Array{Value(Array{}), Value(Array{Value(0.1)})}),
         [](Writer& w) {
             w.begin_array()
                 .begin_array()
                 .end_array()
                 .begin_array()
                 .value(0.1)
                 .end_array()
                 .end_array();
         }},
        {"object with every kind", nested,
         [](Writer& w) {
             // Must follow the order in which the members were added to the nested value above, as
             // both forms keep the order they are given.
             w.begin_object().member("id", std::int64_t{-7}).member("name", "Ño \"Q\"\n");
             w.key("list").begin_array().value(std::int64_t{1}).value(2.5);
             w.begin_array().end_array().begin_object().end_object().end_array();
             w.member("big", std::numeric_limits<std::uint64_t>::max()).member("flag", false);
             w.key("none").null().end_object();
         }},
        {"integral double", Value(Array{Value(3.0), Value(-0.0)}),
         [](Writer& w) { w.begin_array().value(3.0).value(-0.0).end_array(); }},
    };
    for (const Case& c : cases) {
        std::string text;
        // The writer puts its output into this string, which is complete only once the case has
        // closed every array and object it began.
        Writer w(text);
        c.stream(w);
        EXPECT_EQ(text, write(c.value)) << c.name;
        // Inside a larger answer the written text stands where a value would.
        Value outer;
        outer.add("a", 1);
        // Wraps the finished text so that it is copied in without being parsed or escaped again.
        // The outer object must come out the same as one holding the value itself.
        outer.add("b", Value(Written{text}));
        Value plain;
        plain.add("a", 1);
        plain.add("b", c.value);
        EXPECT_EQ(write(outer), write(plain)) << c.name;
        // The pretty form does not indent such a text anew; it only adds the final line feed.
        EXPECT_EQ(write_pretty(Value(Written{text})), text + "\n") << c.name;
    }
}

TEST(JsonWriter, pretty_form_indents_two_blanks_a_level_and_ends_with_a_line_feed) {
    Value naming;
    naming.add("playoff", "College World Series");
    naming.add("series", "Series");
    Value v;
    v.add("name", "Ünïverse");
    v.add("naming", naming);
    v.add("empty", Array{});
    // An empty object inside a list shows that empty containers stay on one line at a deeper level
    // too.
    v.add("list", Array{Value(1), Value(Object{})});
    EXPECT_EQ(write_pretty(v),
              "{\n"
              "  \"name\": \"Ünïverse\",\n"
              "  \"naming\": {\n"
              "    \"playoff\": \"College World Series\",\n"
              "    \"series\": \"Series\"\n"
              "  },\n"
              "  \"empty\": [],\n"
              "  \"list\": [\n"
              "    1,\n"
              "    {}\n"
              "  ]\n"
              "}\n");
    auto back = parse(write_pretty(v));
    ASSERT_TRUE(back);
    // The added blanks and line feeds must not change the content, and equality covers the nested
    // values as well.
    EXPECT_EQ(*back, v);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp::json
