/*
 * Writes pairs of sides as JSON text and reads them back, checking that nothing is lost and that
 * bad input is refused at an exact place. The tests start from generated sides and, where a fault
 * or a looser form is wanted, edit the written text with `with` before it goes to the reader.
 * Tables of rows run through one loop, with the row's name added to failures. A result is asserted
 * before its sides are used, as a failed read has none.
 */
#include "store/side_json.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using gameday_test::varied_side;
using gameday_test::varied_sides;

// Replaces the first occurrence of `from`, which the test expects to be there.
std::string with(std::string text, std::string_view from, std::string_view to) {
    // Nested calls work from the inside out, each editing the result of the one before. When both
    // sides hold the same piece of text, the edit lands in the first side. A missing `from` fails
    // the test but still gives the text back unchanged.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The missing-key row further down relies on one bench hitter per side: it cuts out the bench as a
// single hitter between brackets, and would not find that text if there were more.
std::array<Side, 2> small_sides() {
    return {varied_side(100, 1, 1), varied_side(200, 1, 1)};
}

TEST(SidesJson, write_then_read_gives_the_same_sides_and_the_same_text) {
    std::array<Side, 2> empty_pens = small_sides();
    empty_pens[0].bullpen.clear();
    empty_pens[1].bench.clear();

    std::array<Side, 2> extremes = small_sides();
    extremes[0].lineup[0].hitter.id = std::numeric_limits<std::int64_t>::min();
    extremes[0].lineup[1].hitter.id = std::numeric_limits<std::int64_t>::max();
    extremes[0].lineup[2].hitter.condition = 0;
    // As a double, 0.1 + 0.2 is 0.30000000000000004 and needs all 17 digits to come back the same.
    // -0.0 compares equal to 0.0, so a lost sign would pass an equality check; that is why the
    // sign bits are compared on their own below.
    extremes[0].lineup[3].hitter.ratings = {
        0.1 + 0.2, 1e-7, 100.0, 0.0, 64.3, 33.333333333333336, -0.0, 99.99999999999999};
    extremes[1].starter.throws = Hand::S;
    // 4294967295 is the largest 32-bit unsigned value and 255 the largest byte, so a narrower type
    // on the way would change them.
    extremes[1].starter.readiness = Readiness{0, 4294967295u, 255, true, false, false, 7, 7};

    const struct {
        const char* name;
        std::array<Side, 2> sides;
    } rows[] = {
        {"full sides", varied_sides()},
        {"an empty bullpen and an empty bench", empty_pens},
        {"extreme ids, conditions, ratings and readiness", extremes},
    };
    for (const auto& row : rows) {
        const std::string text = sides_json(row.sides);
        const auto read = read_sides(text);
        ASSERT_TRUE(read) << row.name << ": " << read.error().text();
        EXPECT_EQ(*read, row.sides) << row.name;
        EXPECT_EQ(sides_json(*read), text) << row.name;
        // Bit for bit, so a replay from the text draws exactly as the first game.
        for (std::size_t s = 0; s < 2; ++s)
            for (std::size_t i = 0; i < 9; ++i)
                for (std::size_t r = 0; r < 8; ++r)
                    EXPECT_EQ(std::signbit((*read)[s].lineup[i].hitter.ratings[r]),
                              std::signbit(row.sides[s].lineup[i].hitter.ratings[r]))
                        << row.name;
    }
}

TEST(SidesJson, a_lineup_pair_is_the_hitter_then_where_he_fields) {
    Hitter h;
    h.id = 412;
    h.listed = Position::Short;
    h.bats = Hand::R;
    h.ratings = {61.0, 48.5, 55.0, 70.5, 40.0, 66.0, 52.0, 58.5};
    h.condition = 100;
    Side side = varied_side(100, 0, 0);
    // He is listed at short but fields at second, so a mix-up of the two positions would show in
    // the text.
    side.lineup[0] = LineupEntry{h, Position::Second};

    const std::string text = json::write(side_to_json(side));
    EXPECT_TRUE(text.starts_with(
        R"({"lineup":[[{"id":412,"listed":"SS","bats":"R","ratings":[61.0,48.5,55.0,70.5,40.0,66.0,52.0,58.5],"condition":100},"2B"],)"))
        << text;
    EXPECT_TRUE(text.ends_with(R"(,"bullpen":[],"bench":[]})")) << text;
}

TEST(SidesJson, the_reader_takes_bare_integers_arrays_of_values_and_unknown_keys) {
    const std::string text = sides_json(small_sides());
    const struct {
        const char* name;
        std::string from, to;
    } rows[] = {
        {"an unknown key", R"({"lineup")", R"({"note":[1,2],"lineup")"},
        {"a switch-hitting pitcher", R"("throws":"R")", R"("throws":"S")"},
    };
    for (const auto& row : rows) {
        const auto read = read_sides(with(text, row.from, row.to));
        EXPECT_TRUE(read) << row.name << ": " << read.error().text();
    }

    Side side = varied_side(100, 0, 0);
    side.lineup[0].hitter.ratings[0] = 60.0;
    // The same side stands twice, so the edit below changes the first copy and the second keeps
    // `60.0`.
    std::string sixty = sides_json({side, side});
    sixty = with(sixty, "[60.0,", "[60,");
    const auto read = read_sides(sixty);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ((*read)[0].lineup[0].hitter.ratings[0], 60.0);
    // The bare 60 is written as `60.0` again, so the output matches text that was never edited.
    EXPECT_EQ(sides_json(*read), sides_json({side, side}));

    // A record given as its values in key order.
    const std::string hitter = json::write(hitter_to_json(side.lineup[1].hitter));
    // Strips the five keys and leaves their values in order, so `{"id":412,"listed":"SS"` becomes
    // `{412,"SS"`.
    const std::string values =
        with(with(with(with(with(hitter, R"("id":)", ""), R"("listed":)", ""), R"("bats":)", ""),
                  R"("ratings":)", ""),
             R"("condition":)", "");
    // Drops the first and last characters, the outer braces, and puts brackets in their place.
    const std::string as_array = fmt::format("[{}]", values.substr(1, values.size() - 2));
    const auto from_array = read_sides(with(sixty, hitter, as_array));
    ASSERT_TRUE(from_array) << from_array.error().text();
    EXPECT_EQ((*from_array)[0].lineup[1].hitter, side.lineup[1].hitter);
}

TEST(SidesJson, the_reader_refuses_with_the_fault_and_its_place) {
    const std::string text = sides_json(small_sides());
    const std::string hitter = json::write(hitter_to_json(small_sides()[0].lineup[0].hitter));
    const std::string pair = "[" + hitter + ",\"C\"]";
    const std::string bench_hitter = json::write(hitter_to_json(small_sides()[0].bench[0]));
    const std::string side = json::write(side_to_json(small_sides()[0]));

    // Several rows add a key `x` after the bad value to take over the old one: `"condition":90`
    // becomes `"condition":256,"x":90`, which is still well-formed and has one fault, since
    // unknown keys are skipped. Where two faults could apply, the row settles which is met first:
    // text put before eight ratings makes nine values, yet the text is reported and not the
    // length.
    const struct {
        const char* name;
        std::string text;
        std::string message;
        std::string place_ends_with;  // the text up to the reported column ends so
    } rows[] = {
        {"not an array", "{}", "invalid type: map, expected an array of length 2", "{}"},
        {"one side", "[" + side + "]", "invalid length 1, expected an array of length 2", "}]"},
        {"three sides", "[" + side + "," + side + "," + side + "]",
         "invalid length 3, expected an array of length 2", "}]"},
        {"a side that is not a record", "[5," + side + "]",
         "invalid type: integer `5`, expected struct Side", "[5"},
        {"a missing key", with(text, R"(,"bench":[)" + bench_hitter + "]", ""),
         "missing field `bench`", "}"},
        {"a repeated key", with(text, R"("bullpen":)", R"("starter":1,"bullpen":)"),
         "duplicate field `starter`", R"("starter")"},
        {"a pair with the position first", with(text, pair, "[\"C\"," + hitter + "]"),
         "invalid type: string \"C\", expected struct Hitter", "[[\"C\""},
        {"a pair of three", with(text, pair, "[" + hitter + ",\"C\",\"C\"]"),
         "invalid length 3, expected a tuple of size 2", "\"C\"]"},
        {"a pair that is a hitter alone", with(text, pair, hitter),
         "invalid type: map, expected a tuple of size 2", "}"},
        {"seven hitting ratings",
         with(text, R"("ratings":[)",
              R"("ratings":[)"
              "1,2,3,4,5,6,7],\"x\":["),
         "invalid length 7, expected an array of length 8", "7]"},
        {"six pitching ratings",
         with(text, R"("throws":"R","ratings":[)", R"("throws":"R","ratings":[1,)"),
         "invalid length 6, expected an array of length 5", "]"},
        {"a rating that is text", with(text, R"("ratings":[)", R"("ratings":["x",)"),
         "invalid type: string \"x\", expected f64", "\"x\""},
        {"an unknown hand", with(text, R"("bats":"R")", R"("bats":"X")"), "unknown hand: X",
         "\"X\""},
        {"an unknown position", with(text, R"("listed":"C")", R"("listed":"P")"),
         "unknown position: P", "\"P\""},
        {"a condition past a byte", with(text, R"("condition":)", R"("condition":256,"x":)"),
         "invalid value: integer `256`, expected u8", "256"},
        {"a negative percent", with(text, R"("percent":100)", R"("percent":-1)"),
         "invalid value: integer `-1`, expected u8", "-1"},
        {"a fractional id", with(text, R"({"id":)", R"({"id":1.5,"x":)"),
         "invalid type: floating point `1.5`, expected i64", "1.5"},
        {"a readiness that is not a record",
         with(text, R"("readiness":{)", R"("readiness":7,"x":{)"),
         "invalid type: integer `7`, expected struct Readiness", "7"},
        {"a starter that is not a record", with(text, R"("starter":{)", R"("starter":true,"x":{)"),
         "invalid type: boolean `true`, expected struct Pitcher", "true"},
        {"a bench hitter that is not a record", with(text, R"("bench":[{)", R"("bench":[null,{)"),
         "invalid type: null, expected struct Hitter", "null"},
        {"a broken text", text.substr(0, 40), "", ""},
    };
    for (const auto& row : rows) {
        const auto read = read_sides(row.text);
        ASSERT_FALSE(read) << row.name;
        const json::Error& e = read.error();
        if (!row.message.empty()) {
            EXPECT_EQ(e.message, row.message) << row.name;
        }
        // The rows hold no line breaks, so the column counts from the start of the whole text.
        ASSERT_EQ(e.at.line, 1u) << row.name << ": " << e.text();
        // substr quietly shortens a count past the end, so a column that is too large has to be
        // caught here.
        ASSERT_LE(e.at.column, row.text.size()) << row.name;
        // Columns start at 1 and point to the last character of the fault, so the column doubles
        // as a length: in `[5,` the 5 is at column 2, and the first two characters are `[5`.
        EXPECT_TRUE(row.text.substr(0, e.at.column).ends_with(row.place_ends_with))
            << row.name << ": " << e.text();
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
