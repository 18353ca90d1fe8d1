// League rules stored in the game row.
#include "world/league_rules.hpp"

#include <gtest/gtest.h>

#include "lib/session.hpp"
#include "store/rules.hpp"
#include "support/in_transaction.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Reading checks types but not ranges: a conference_weekends of -3 is kept, though
// set_league_rules_command takes 6 to 14. A null column or a missing key gives the defaults, and
// an unknown key such as "tier" is passed over. A known key with a null, a repeat or a number too
// big for its type is damage.
TEST(LeagueRules, StoredTextReadsWithDefaultsAndWithoutValidation) {
    struct Case {
        std::optional<std::string> text;
        std::string expected;  // the rules' JSON, or the error text
    };
    const std::string defaults = rules_json(Rules{});
    // Columns count from 1 and point at the last character of the offending token: in
    // {"promotion":300} the final 0 is the 16th.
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
        // Success and failure are both turned into text, so one comparison serves all cases. It
        // tests the start alone, which lets the "not json" case leave the parser's own wording
        // open.
        const std::string got = r ? rules_json(*r) : r.error().text();
        EXPECT_TRUE(got.starts_with(c.expected)) << c.text.value_or("NULL") << "\n got: " << got;
    }
}

TEST(LeagueRules, LoadAndStoreThroughTheGameRow) {
    auto db = Db::open_memory();
    ASSERT_TRUE(db);
    // These two columns are all that loading and storing the rules need.
    ASSERT_TRUE(db->exec("CREATE TABLE game (id INTEGER PRIMARY KEY, rules TEXT)"));
    // A missing game row is damage, while a row whose rules are null, as inserted next, reads as
    // the defaults.
    EXPECT_EQ(load_rules(*db).error().text(), "save file is damaged: missing a row of game");
    ASSERT_TRUE(db->exec("INSERT INTO game (id) VALUES (1)"));
    EXPECT_EQ(*load_rules(*db), Rules{});
    Rules changed;
    changed.field = 16;
    changed.conference_tournaments = ConferenceTournaments::None;
    changed.promotion = 2;
    ASSERT_TRUE(test::in_transaction(*db, store_rules, changed));
    EXPECT_EQ(*load_rules(*db), changed);
}

// Both values are wrong and "promotion" is written first, yet the error is about "field", which
// sorts before it. The message has no line or column, unlike the stored text's, because the value
// is already parsed when it is decoded.
TEST(LeagueRules, ArgumentsReadKeysInByteOrder) {
    auto v = json::parse(R"({"promotion":"x","field":-1})");
    auto r = json::decode<Rules>(*v);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "invalid value: integer `-1`, expected u64");
}

// Writes the phase straight into the game row, so a test can start in any phase without playing up
// to it. The checks are EXPECTs because the function returns a value.
OpenSave twelve_in(std::string_view phase, Rules stored) {
    OpenSave save{"rules", test::world_save(21, test::twelve_universe())};
    EXPECT_TRUE(test::in_transaction(save.conn, store_rules, stored));
    EXPECT_TRUE(save.conn.execute("UPDATE game SET phase = ?1 WHERE id = 1", std::string(phase)));
    return save;
}

TEST(SetLeagueRules, refusals_come_in_order_and_change_nothing) {
    struct Case {
        const char* phase;
        Rules sent;
        const char* refusal;
    };
    // The first case breaks two rules, and the phase is reported before the field. 48 is also more
    // than the save's programs, but being unsupported comes first. The later cases set the field
    // to 8, since the default of 64 would be too big for this save and hide the rule under test.
    // 5, 15 and 4 each lie one step outside their limits.
    const Case cases[] = {
        {"regular_season", Rules{.field = 48}, "the league can change in the offseason"},
        {"preseason", Rules{.field = 8}, "the league can change in the offseason"},
        {"recruiting", Rules{.field = 48}, "a field of 48 isn't supported"},
        {"recruiting", Rules{.field = 16}, "a field of 16 needs at least 16 programs"},
        {"development", Rules{.field = 8, .conference_weekends = 5},
         "conference weekends run 6–14"},
        {"class_rankings", Rules{.field = 8, .conference_weekends = 15},
         "conference weekends run 6–14"},
        {"postseason_wrap", Rules{.field = 8, .promotion = 4},
         "promotion moves at most 3 teams a tier"},
    };
    for (const Case& c : cases) {
        OpenSave save = twelve_in(c.phase, test::small_rules());
        auto answer = set_league_rules_command(save, c.sent);
        ASSERT_FALSE(answer) << c.phase;
        EXPECT_EQ(answer.error().text(), c.refusal);
        // Read back from the save, so a refusal that had already stored something would show.
        auto kept = load_rules(save.conn);
        ASSERT_TRUE(kept);
        EXPECT_EQ(rules_json(*kept), rules_json(test::small_rules())) << c.refusal;
    }
}

TEST(SetLeagueRules, takes_seven_rules_and_keeps_coach_firing_and_promotion) {
    // Stored and sent rules disagree on coach firing and promotion, so the result tells which side
    // won.
    Rules stored = test::small_rules(2);
    stored.coach_firing = true;
    OpenSave save = twelve_in("program_investment", stored);
    // Sets all nine rules, with 14 as the highest number of weekends allowed.
    Rules sent{.field = 8,
               .automatic_bids = false,
               .conference_tournaments = ConferenceTournaments::None,
               .hosting_standards = false,
               .conference_weekends = 14,
               .midweek_games = false,
               .coach_firing = false,
               .conference_invites = false,
               .promotion = 0};
    auto answer = set_league_rules_command(save, sent);
    ASSERT_TRUE(answer) << answer.error().text();
    EXPECT_NE(answer->find("conferences"), nullptr);
    // Seven values come from the request; the two below stay as stored, and the request's values
    // for them are ignored without an error.
    Rules expected = sent;
    expected.coach_firing = true;
    expected.promotion = 2;
    auto now = league_rules_command(save);
    ASSERT_TRUE(now);
    EXPECT_EQ(json::write(*now), rules_json(expected));
}

// A save whose rules column is null still answers with a full set.
TEST(SetLeagueRules, league_rules_answers_the_defaults_for_a_save_without_stored_rules) {
    OpenSave save{"rules", test::world_save(21, test::twelve_universe())};
    ASSERT_TRUE(save.conn.execute("UPDATE game SET rules = NULL WHERE id = 1"));
    auto answer = league_rules_command(save);
    ASSERT_TRUE(answer);
    // Written out instead of built from Rules{}, so a changed default or key order fails here.
    EXPECT_EQ(json::write(*answer),
              R"({"field":64,"automatic_bids":true,"conference_tournaments":"standard",)"
              R"("hosting_standards":true,"conference_weekends":10,"midweek_games":true,)"
              R"("coach_firing":true,"conference_invites":true,"promotion":0})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
