/*
 * Checks the JSON form of lineup cards in both directions. Literal texts are parsed first and then
 * handed to json::decode<Card>, deserialize_field_position or slots_from_json, and the outcome is
 * compared with a hand-built value or an exact error message. The last test goes the other way: it
 * writes a fixture card, checks the order of its keys in the text, and decodes that text again to
 * the same card. Because error messages are compared word for word, rewording one in the reader
 * breaks these tests.
 */
#include "lineup/card_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// A text that is not JSON is recorded as a failure but does not stop the test: the caller gets a
// default json::Value, and its own comparison then runs on that.
json::Value parsed(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << v.error().text();
    return v ? *v : json::Value();
}

// Gives "ok" when the text decodes, so a bad card accepted by mistake shows up as a message
// mismatch instead of reading the error of a successful result.
std::string card_error(std::string_view text) {
    auto r = json::decode<Card>(parsed(text));
    return r ? std::string("ok") : r.error().message;
}

TEST(CardJson, reads_every_record_as_an_object_or_as_an_array_of_its_values) {
    // The slots give their keys in different orders, and the unknown keys `note` and `extra` are
    // passed over. The second depth entry has no `backup` and must read as none, while its
    // `rest_below` of 0 is kept as a real value.
    const Card as_objects = *json::decode<Card>(parsed(
        R"({"order":[{"player_id":101,"position":"C"},{"position":"DH","player_id":109,"note":1}],
            "rotation":[201,202],"closer":206,"setup":null,
            "depth":[{"position":"C","backup":110,"rest_below":70},{"position":"SS","rest_below":0}],
            "extra":true})"));
    // In array form the place alone decides the meaning: order, rotation, closer, setup, depth. A
    // slot is id then position, and a depth entry is position, backup, rest line, so an absent
    // backup has to be written as null to keep 0 in third place.
    const Card as_arrays = *json::decode<Card>(
        parsed(R"([[[101,"C"],[109,"DH"]],[201,202],206,null,[["C",110,70],["SS",null,0]]])"));
    // Both forms are compared with this one card, so a field read into the wrong member fails even
    // if the two forms agree with each other.
    const Card expected{{Slot{101, Position::C}, Slot{109, Position::DH}},
                        {201, 202},
                        206,
                        std::nullopt,
                        {Depth{Position::C, 110, 70}, Depth{Position::Short, std::nullopt, 0}}};
    EXPECT_EQ(as_objects, expected);
    EXPECT_EQ(as_arrays, expected);

    // Closer, setup man and depth chart may be left out of an object; only
    // the last two off the end of an array.
    EXPECT_EQ(*json::decode<Card>(parsed(R"({"order":[],"rotation":[]})")), Card{});
    // Three values are the shortest array accepted, with null for no closer. The two-value
    // `[[],[]]` is refused in the next test.
    EXPECT_EQ(*json::decode<Card>(parsed(R"([[],[],null])")), Card{});
    // With four values, 7 lands in closer and 8 in setup, and the depth chart stays empty.
    // Decoding does not ask whether those ids belong to anyone.
    EXPECT_EQ(*json::decode<Card>(parsed(R"([[],[],7,8])")), (Card{{}, {}, 7, 8, {}}));
}

TEST(CardJson, refuses_what_is_not_a_card_with_the_readers_texts) {
    struct Case {
        std::string name;
        std::string text;
        std::string message;
    };
    // The number cases sit just past a limit: 9223372036854775808 is one more than the largest
    // signed 64-bit value, and 256 and -1 fall on either side of the 0 to 255 a u8 holds. They are
    // refused, not wrapped or clamped.
    const std::vector<Case> cases = {
        {"card of the wrong type", "5", "invalid type: integer `5`, expected struct Card"},
        {"card array too short", "[[],[]]",
         "invalid length 2, expected struct Card with 5 elements"},
        {"card array too long", "[[],[],null,null,[],1]",
         "invalid length 6, expected fewer elements in array"},
        {"order missing", R"({"rotation":[]})", "missing field `order`"},
        {"rotation written twice", R"({"order":[],"rotation":[],"rotation":[]})",
         "duplicate field `rotation`"},
        {"order not a list", R"({"order":{},"rotation":[]})",
         "invalid type: map, expected a sequence"},
        {"slot of the wrong type", R"({"order":[7],"rotation":[]})",
         "invalid type: integer `7`, expected struct Slot"},
        {"slot array too short", R"({"order":[[101]],"rotation":[]})",
         "invalid length 1, expected struct Slot with 2 elements"},
        {"slot array too long", R"({"order":[[101,"C",1]],"rotation":[]})",
         "invalid length 3, expected fewer elements in array"},
        {"slot missing both keys: the id first", R"({"order":[{}],"rotation":[]})",
         "missing field `player_id`"},
        {"slot key twice",
         R"({"order":[{"player_id":1,"player_id":2,"position":"C"}],"rotation":[]})",
         "duplicate field `player_id`"},
        {"player id a float", R"({"order":[[101.0,"C"]],"rotation":[]})",
         "invalid type: floating point `101.0`, expected i64"},
        {"player id beyond 64 bits", R"({"order":[[9223372036854775808,"C"]],"rotation":[]})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"position in lower case", R"({"order":[[101,"cf"]],"rotation":[]})",
         "unknown variant `cf`, expected one of `C`, `1B`, `2B`, `SS`, `3B`, `LF`, `CF`, `RF`, "
         "`DH`, `SP`, `RP`"},
        {"depth of the wrong type", R"({"order":[],"rotation":[],"depth":["C"]})",
         "invalid type: string \"C\", expected struct Depth"},
        {"depth array too short", R"({"order":[],"rotation":[],"depth":[["C",null]]})",
         "invalid length 2, expected struct Depth with 3 elements"},
        {"depth without a rest line", R"({"order":[],"rotation":[],"depth":[{"position":"C"}]})",
         "missing field `rest_below`"},
        {"rest line 256", R"({"order":[],"rotation":[],"depth":[["C",null,256]]})",
         "invalid value: integer `256`, expected u8"},
        {"rest line -1", R"({"order":[],"rotation":[],"depth":[["C",null,-1]]})",
         "invalid value: integer `-1`, expected u8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(card_error(c.text), c.message) << c.name;
}

TEST(FieldPosition, reads_the_eleven_texts_and_the_enumeration_form_only) {
    // Goes through the enumeration by number and takes each text from position_text, so reader and
    // writer are held to the same spelling. The values must run from 0 to kPositionCount - 1
    // without gaps.
    for (int p = 0; p < kPositionCount; ++p) {
        const auto position = static_cast<Position>(p);
        const std::string text(position_text(position));
        EXPECT_EQ(deserialize_field_position(parsed('"' + text + '"')), position) << text;
        // The enumeration form is an object whose single key is the position and whose value is
        // null, such as {"C":null}.
        EXPECT_EQ(deserialize_field_position(parsed("{\"" + text + "\":null}")), position) << text;
    }
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"(" C")",
         "unknown variant ` C`, expected one of `C`, `1B`, `2B`, `SS`, `3B`, `LF`, "
         "`CF`, `RF`, `DH`, `SP`, `RP`"},
        {"3", "invalid type: integer `3`, expected string or map"},
        {"null", "invalid type: null, expected string or map"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"C":null,"DH":null})", "invalid value: map, expected map with a single key"},
        {R"({"C":1})", "invalid type: integer `1`, expected unit variant"},
    };
    for (const Case& c : cases) {
        auto r = deserialize_field_position(parsed(c.text));
        // Must be an ASSERT: the next line reads the error, which exists only when the read
        // failed.
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message, c.message) << c.text;
    }
}

TEST(SlotsFromJson, reads_an_order_and_stops_at_the_first_bad_slot) {
    EXPECT_EQ(slots_from_json(parsed("[]")), std::vector<Slot>{});
    // The two slot forms may be mixed in one list, and the enumeration form of a position works
    // inside a slot too.
    EXPECT_EQ(slots_from_json(parsed(R"([{"player_id":5,"position":{"SP":null}},[6,"RF"]])")),
              (std::vector<Slot>{{5, Position::SP}, {6, Position::Right}}));
    auto not_a_list = slots_from_json(parsed(R"({"player_id":5})"));
    ASSERT_FALSE(not_a_list);
    EXPECT_EQ(not_a_list.error().message, "invalid type: map, expected a sequence");
    // The third slot is also bad, being too short, but the error names `XX` from the second, which
    // shows that reading ended there.
    auto first_bad = slots_from_json(parsed(R"([[1,"C"],[2,"XX"],[3]])"));
    ASSERT_FALSE(first_bad);
    // The first 20 characters cover the text up to and including the quoted `XX`; the list of
    // valid positions after it is left out of the comparison.
    EXPECT_EQ(first_bad.error().message.substr(0, 20), "unknown variant `XX`");
}

TEST(CardJson, writes_keys_in_order_and_reads_back_the_same_card) {
    const Card card = test::fixture_card(1);
    const json::Value written = card_json(card);
    EXPECT_TRUE(json::write(written).starts_with(
        R"({"order":[{"player_id":101,"position":"C"},{"player_id":102,"position":"1B"},)"));
    // Looks at the depth chart by itself, so this check does not depend on how long the order and
    // rotation before it are.
    const std::string tail = json::write(*written.find("depth"));
    EXPECT_TRUE(tail.starts_with(R"([{"position":"C","backup":110,"rest_below":70},)")) << tail;
    EXPECT_EQ(json::decode<Card>(parsed(json::write(written))), card);

    // An absent closer, setup man or backup is written as an explicit null, not left out, so the
    // object keeps the same keys for every card.
    Card bare = card;
    bare.closer.reset();
    bare.setup.reset();
    bare.depth = {Depth{Position::DH, std::nullopt, 60}};
    const std::string text = json::write(card_json(bare));
    EXPECT_NE(
        text.find(
            R"("closer":null,"setup":null,"depth":[{"position":"DH","backup":null,"rest_below":60}])"),
        std::string::npos)
        << text;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
