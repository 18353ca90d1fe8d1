// The JSON form of universes and the built-in universe.
#include "store/universe_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/universe/universe_check.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// A parse failure gets its own prefix, so a row whose text is not JSON cannot pass for one the
// decoder refused. Decode errors come back as the message alone, without a place.
std::string universe_error(std::string_view text) {
    auto v = json::parse(text);
    if (!v) return "parse: " + v.error().text();
    auto u = json::decode<Universe>(*v);
    return u ? "ok" : u.error().message;
}

// The tests edit this text, so its layout matters: one drops the last brace to add a key, and
// another replaces the first `50`, which must stay the prestige.
const std::string kProgram =
    R"({"conference":"A","school":"S","nickname":"N","city":"C","state":"ST",)"
    R"("lat":35,"lon":-80.5,"prestige":50,"primary":"#aabbcc","secondary":"#FFFFFF"})";

TEST(UniverseJson, ReadsTheFormWithDefaultsAndIgnoredKeys) {
    // Puts a key the reader does not know at three levels: `x` in the conference, `rowKey` in the
    // program and `extra` at the top. The program loses its closing brace here and gets it back
    // after `rowKey`.
    auto v = json::parse(R"({"name":"U","conferences":[{"abbrev":"A","name":"Ay","x":1}],)"
                         R"("programs":[)" +
                         kProgram.substr(0, kProgram.size() - 1) + R"(,"rowKey":7}],"extra":1})");
    ASSERT_TRUE(v);
    auto u = json::decode<Universe>(*v);
    ASSERT_TRUE(u) << u.error().message;
    EXPECT_EQ(u->naming, default_naming());
    EXPECT_EQ(u->programs[0].lat, 35.0);
    EXPECT_EQ(u->programs[0].primary, "#aabbcc");  // kept as sent
    EXPECT_EQ(u->conferences[0], (Conference{"A", "Ay"}));

    auto one = json::parse(
        R"({"name":"U","naming":{"playoff":"Big Dance"},"conferences":[],"programs":[]})");
    auto partial = json::decode<Universe>(*one);
    ASSERT_TRUE(partial);
    // A naming that gives one field keeps the defaults for the other twelve.
    Naming expected = default_naming();
    expected.playoff = "Big Dance";
    EXPECT_EQ(partial->naming, expected);
    // Empty lists read; the program count is the validation's business.
    EXPECT_EQ(display_problem(validate_universe(*partial).error()),
              "0 programs; a universe needs 8 to 512");
}

TEST(UniverseJson, RefusesWithTheFirstFaultFound) {
    auto with_prestige = [](std::string p) {
        std::string prog = kProgram;
        prog.replace(prog.find("50"), 2, p);
        return R"({"name":"U","conferences":[],"programs":[)" + prog + "]}";
    };
    // Decoding holds prestige to a byte and no narrower, so 150 passes and 256 does not; `50.0` is
    // refused for its form although its value is whole. Naming, unlike the levels around it,
    // refuses unknown keys, and case counts. Arrays of values in key order are read too. There
    // `["U"]` holds one value but is reported as length 2: naming, the second, has a default, so
    // the conferences at index 2 are the first thing missing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"name":"U","naming":{"Playoff":"x"},"conferences":[],"programs":[]})",
         "unknown field `Playoff`, expected one of `playoff`, `series`, `series_short`, "
         "`series_trip`, `finals`, `player_of_year`, `pitcher_of_year`, `freshman_of_year`, "
         "`coach_of_year`, `all_american`, `all_conference`, `gold_glove`, `silver_slugger`"},
        {R"({"name":"U","naming":null,"conferences":[],"programs":[]})",
         "invalid type: null, expected struct Naming"},
        {with_prestige("150"), "ok"},
        {with_prestige("256"), "invalid value: integer `256`, expected u8"},
        {with_prestige("-1"), "invalid value: integer `-1`, expected u8"},
        {with_prestige("2.5"), "invalid type: floating point `2.5`, expected u8"},
        {with_prestige("50.0"), "invalid type: floating point `50.0`, expected u8"},
        {with_prestige("\"50\""), "invalid type: string \"50\", expected u8"},
        {R"({"name":"U","conferences":["A"],"program":[]})",
         "invalid type: string \"A\", expected struct Conference"},
        {R"({"name":"U","conferences":[]})", "missing field `programs`"},
        {R"({"conferences":[],"programs":[]})", "missing field `name`"},
        {R"("U")", "invalid type: string \"U\", expected struct Universe"},
        {R"(["U"])", "invalid length 2, expected struct Universe with 4 elements"},
        {R"(["U",[],[["A","Ay"]],[],5])", "invalid length 5, expected fewer elements in array"},
        {R"(["U",["P"],[["A"]],[]])",
         "invalid length 1, expected struct Conference with 2 elements"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string got = universe_error(text);
        EXPECT_TRUE(got.starts_with(expected)) << text << "\n got: " << got;
    }
}

TEST(UniverseJson, MetaReadsNameAndNamingFromText) {
    auto meta = read_universe_meta(R"({"name":"Only"})");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->name, "Only");
    EXPECT_EQ(meta->naming, default_naming());
    // Read straight from text, these errors carry a place, and the column is that of the fault's
    // last character: `{"name":"A",` takes 12 characters and the second `"name"` six more, which
    // gives 18. An empty naming is accepted, so the first row fails at the closing brace for want
    // of a name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\n  \"naming\": {}\n}", "missing field `name` at line 3 column 1"},
        {R"({"name":"A","naming":{"finals":"F","finals":"G"}})",
         "duplicate field `finals` at line 1 column 43"},
        {R"({"name":"A","name":"B"})", "duplicate field `name` at line 1 column 18"},
        {"5", "invalid type: integer `5`, expected struct Meta at line 1 column 1"},
        {"\xEF\xBB\xBF{\"name\":\"A\"}", ""},
    };
    for (const auto& [text, expected] : cases) {
        auto m = read_universe_meta(text);
        ASSERT_FALSE(m) << text;
        if (!expected.empty()) {
            EXPECT_EQ(m.error().text(), expected);
        }
    }
}

TEST(UniverseJson, SerializersKeepKeyOrder) {
    // The whole text is compared, so moving, adding or dropping a field fails here, as does a
    // changed default.
    EXPECT_EQ(
        json::write(serialize_naming(default_naming())),
        R"({"playoff":"National Tournament","series":"Championship Series",)"
        R"("series_short":"Championship Series","series_trip":"Championship Series",)"
        R"("finals":"National Finals","player_of_year":"Player of the Year",)"
        R"("pitcher_of_year":"Pitcher of the Year","freshman_of_year":"Freshman of the Year",)"
        R"("coach_of_year":"Coach of the Year","all_american":"All-National",)"
        R"("all_conference":"All-Conference","gold_glove":"Fielding Award",)"
        R"("silver_slugger":"Hitting Award"})");
    Universe u;
    u.name = "E";
    u.naming = default_naming();
    const std::string text = json::write(serialize_universe(u));
    EXPECT_TRUE(text.starts_with(R"({"name":"E","naming":{"playoff")"));
    // Empty lists have to be written out, since the decoder refuses a universe without `programs`.
    EXPECT_TRUE(text.ends_with(R"("conferences":[],"programs":[]})"));
}

TEST(UniverseJson, SerializedUniverseDecodesBackEqual) {
    Universe u = default_universe();
    auto back = json::decode<Universe>(*json::parse(json::write(serialize_universe(u))));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, u);
}

TEST(BuiltinUniverse, IsTheFictionalLeagueWithTheDefaultNaming) {
    const Universe u = default_universe();
    EXPECT_EQ(u.name, "Fictional D1");
    EXPECT_EQ(u.conferences.size(), 31u);
    // Stops the test when the count is off, as the next line takes a program by index.
    ASSERT_EQ(u.programs.size(), 310u);
    EXPECT_EQ(u.programs[0].school, "Bay Colony College");
    EXPECT_EQ(u.naming, default_naming());
    EXPECT_TRUE(validate_universe(u));
}

TEST(BuiltinUniverse, RealWorldNamingReadsAsANaming) {
    // Since naming refuses keys it does not know, a misspelt key in the real-world words would
    // fail here.
    auto n = json::decode<Naming>(real_world_naming());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->series_short, "CWS");
    EXPECT_EQ(n->series_trip, "Omaha");
    EXPECT_EQ(n->gold_glove, "Gold Glove");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
