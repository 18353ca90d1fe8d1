// League rules stored in the game row.
#include "universes/league_rules.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

// A missing text and an empty object both mean the defaults, and an unknown key such as tier is
// skipped. Values are checked for type only, so -3 weekends load. Error columns count to the end
// of the offending token: in the promotion case the digits of 300 fill columns 14 to 16.
TEST(LeagueRules, StoredTextReadsWithDefaultsAndWithoutValidation) {
    struct Case {
        std::optional<std::string> text;
        std::string expected;  // the rules' JSON, or the error text
    };
    const std::string defaults = rules_json(Rules{});
    const std::vector<Case> cases = {
        {std::nullopt, defaults},
        {"{}", defaults},
        {R"({"field":32})", rules_json(Rules{.field = 32})},
        {R"({"tier":3})", defaults},
        {R"({"promotion":5,"field":12})", rules_json(Rules{.field = 12, .promotion = 5})},
        {R"({"conference_tournaments":"four_team","conference_weekends":-3})",
         rules_json(Rules{.conference_tournaments = ConferenceTournaments::FourTeam,
                          .conference_weekends = -3})},
        {R"({"promotion":300})",
         "save file is damaged: league rules: invalid value: integer `300`, expected u8 at line 1 "
         "column 16"},
        {R"({"midweek_games":null})",
         "save file is damaged: league rules: invalid type: null, "
         "expected a boolean at line 1 column 21"},
        {R"({"field":8,"field":16})",
         "save file is damaged: league rules: duplicate field `field` at line 1 column 18"},
        {R"({"conference_tournaments":"all"})",
         "save file is damaged: league rules: unknown variant `all`, expected one of `standard`, "
         "`four_team`, `none` at line 1 column 31"},
        {"not json", "save file is damaged: league rules: "},
    };
    for (const Case& c : cases) {
        auto r = rules_from_text(c.text);
        const std::string got = r ? rules_json(*r) : r.error().text();
        // Only the start is compared, because the case that isn't JSON at all lists just the fixed
        // part of its message.
        EXPECT_TRUE(got.starts_with(c.expected)) << c.text.value_or("NULL") << "\n got: " << got;
    }
}

TEST(LeagueRules, LoadAndStoreThroughTheGameRow) {
    auto db = Db::open_memory();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TABLE game (id INTEGER PRIMARY KEY, rules TEXT)"));
    // No game row is an error, whereas a row whose rules are NULL reads as the defaults two lines
    // further on.
    EXPECT_EQ(load_rules(*db).error().text(), "database error: Query returned no rows");
    ASSERT_TRUE(db->exec("INSERT INTO game (id) VALUES (1)"));
    EXPECT_EQ(*load_rules(*db), Rules{});
    // Three fields move away from their defaults, so a store that dropped one would show up in the
    // comparison.
    Rules changed;
    changed.field = 16;
    changed.conference_tournaments = ConferenceTournaments::None;
    changed.promotion = 2;
    ASSERT_TRUE(store_rules(*db, changed));
    EXPECT_EQ(*load_rules(*db), changed);
}

// Both values are wrong and promotion comes first in the text, yet the error is about field:
// "field" sorts before "promotion". These messages carry no line or column, unlike those for
// stored text.
TEST(LeagueRules, ArgumentsReadKeysInByteOrder) {
    auto v = json::parse(R"({"promotion":"x","field":-1})");
    auto r = json::decode<Rules>(*v);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "invalid value: integer `-1`, expected u64");
}

}  // namespace
}  // namespace tp
