/*
 * These tests run load_league, league_json, realign and the JSON decoding of ConferenceEdit
 * against a small league in memory. A test that needs a save builds a fresh one with league_save,
 * so one test's edits can't reach another. Tests of realign mostly start from present(), which
 * lists the filled conferences of league_save with the same ids and members, so the two must
 * change together. Refusals are checked by dumping the tables before and after, and accepted edits
 * by reading both the returned view and the stored rows. The last test sends the same work as
 * script lines through the command table.
 */
#include "world/league.hpp"

#include <gtest/gtest.h>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "support/fault_sweep.hpp"
#include "support/temp_folder.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::dump_tables;
using test::error_text;
using test::exec_ok;

// Three conferences of four programs (ids 1-4 in A, 5-8 in B, 9-12 in C)
// and an empty one, D. Tiers: C is tier 1, A tier 2, B and D none.
Db league_save(std::string_view phase = "development") {
    Db db = test::memory_save();
    test::insert_game_row(db, 1, 2029, phase);
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev, tier) VALUES
  (1, 'Alpha', 'A', 2), (2, 'Beta', 'B', NULL), (3, 'Gamma', 'C', 1), (4, 'Delta', 'D', NULL);
UPDATE game SET universe = 'Tiny';
)sql");
    for (int id = 1; id <= 12; ++id) {
        // Integer division puts four ids in a row into one conference: id 4 gives 3 / 4 + 1 = 1
        // and id 5 gives 4 / 4 + 1 = 2. Ids divisible by 3 get prestige 50 and the others ten
        // times their id, so 9 and 12 tie while 11 gets 110. Many expected orders below rest on
        // these numbers.
        auto r = db.execute(
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit, primary_color, secondary_color) "
            "VALUES (?1, ?2, ?3, 'Owls', 'Town', 'ST', 0, 0, ?4, 34, '#102030', '#405060')",
            id, (id - 1) / 4 + 1, fmt::format("School {:02}", id), id % 3 == 0 ? 50 : 10 * id);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // don't compile in a function that returns a Db.
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// Keeps the order of the members, so comparing the result checks the sorting as well as who
// belongs.
std::vector<std::int64_t> member_ids(const LeagueConference& c) {
    std::vector<std::int64_t> ids;
    for (const LeagueMember& m : c.members)
        ids.push_back(m.program_id);
    return ids;
}

TEST(League, view_orders_tiers_then_names_and_members_by_prestige) {
    Db db = league_save();
    auto view = load_league(db);
    ASSERT_TRUE(view) << view.error().text();
    EXPECT_EQ(view->universe, "Tiny");
    EXPECT_TRUE(view->editable);
    // Fatal on purpose: the lines below index up to 3 and would read past the end of a shorter
    // list.
    ASSERT_EQ(view->conferences.size(), 4u);
    // Tier 1, tier 2, then untiered by name; the empty one last.
    EXPECT_EQ(view->conferences[0].abbrev, "C");
    EXPECT_EQ(view->conferences[1].abbrev, "A");
    EXPECT_EQ(view->conferences[2].abbrev, "B");
    EXPECT_EQ(view->conferences[3].abbrev, "D");
    EXPECT_TRUE(view->conferences[3].members.empty());
    // Prestige: 1→10, 2→20, 3→50, 4→40; 9→50, 12→50 tie, by school.
    EXPECT_EQ(member_ids(view->conferences[1]), (std::vector<std::int64_t>{3, 4, 2, 1}));
    // Programs 11 and 10 lead with 110 and 100. The tie between 9 and 12 goes by the text "School
    // 09" before "School 12"; without the padding to two digits, "School 9" would sort last.
    EXPECT_EQ(member_ids(view->conferences[0]), (std::vector<std::int64_t>{11, 10, 9, 12}));

    const std::string text = json::write(league_json(*view));
    // Fourteen characters reach just into the value, which pins universe as the first key and the
    // output as free of blanks.
    EXPECT_EQ(text.substr(0, 14), R"({"universe":"T)");
    EXPECT_NE(
        text.find(
            R"("editable":true,"conferences":[{"id":3,"abbrev":"C","name":"Gamma","tier":1,"members":[{"program_id":11,"school":"School 11","nickname":"Owls","prestige":110,"primary":"#102030","secondary":"#405060"})"),
        std::string::npos)
        << text;
    // A conference without a tier writes null and one without members writes an empty array;
    // neither key is dropped.
    EXPECT_NE(text.find(R"({"id":4,"abbrev":"D","name":"Delta","tier":null,"members":[]})"),
              std::string::npos)
        << text;
    // The match stops after the first rule, so keys that follow it can change without breaking
    // this test.
    EXPECT_NE(text.find(R"("rules":{"field":64,)"), std::string::npos) << text;
}

TEST(League, editable_only_in_the_offseason_and_universe_may_be_null) {
    struct Case {
        const char* phase;
        bool editable;
    };
    // A new save per phase keeps the cases apart. The three phases from preseason to postseason
    // are locked, and editing opens with postseason_wrap.
    for (const Case& c :
         {Case{"preseason", false}, Case{"regular_season", false}, Case{"postseason", false},
          Case{"postseason_wrap", true}, Case{"program_investment", true},
          Case{"roster_attrition", true}, Case{"recruiting", true}, Case{"class_rankings", true},
          Case{"development", true}}) {
        Db db = league_save(c.phase);
        exec_ok(db, "UPDATE game SET universe = NULL");
        auto view = load_league(db);
        ASSERT_TRUE(view) << view.error().text();
        EXPECT_EQ(view->editable, c.editable) << c.phase;
        // A NULL universe must arrive as an empty optional, not as an empty string.
        EXPECT_EQ(view->universe, std::nullopt);
    }
}

TEST(League, damaged_rules_or_phase_fail_the_view) {
    Db db = league_save();
    exec_ok(db, "UPDATE game SET rules = '{oops'");
    EXPECT_EQ(load_league(db).error().kind, ErrorKind::Damaged);
    // A second save with its rules untouched, so that the unknown phase is the one thing that can
    // fail here.
    Db db2 = league_save("winter");
    EXPECT_EQ(error_text(load_league(db2)), "save file is damaged: unknown phase 'winter'");
}

// The present alignment, as edits.
std::vector<ConferenceEdit> present() {
    // Fields are id, abbreviation, name and members. Conference 4 isn't listed: it has no members,
    // and realign accepts edits that leave such a conference out, as the ladder rename below
    // shows.
    return {{1, "A", "Alpha", {1, 2, 3, 4}},
            {2, "B", "Beta", {5, 6, 7, 8}},
            {3, "C", "Gamma", {9, 10, 11, 12}}};
}

TEST(Realign, refusals_leave_the_save_unchanged) {
    // A promotion of 0 leaves the conferences free to edit, while 1, 2 and 3 make the league a
    // ladder whose membership is fixed.
    struct Case {
        const char* name;
        std::string phase;
        std::uint8_t promotion;
        std::vector<ConferenceEdit> edits;
        std::string error;
    };
    // Changes a copy of the present alignment, so a case spells out just what it breaks. The
    // parameter is auto because each lambda passed in has a type of its own.
    auto with = [](auto change) {
        auto e = present();
        change(e);
        return e;
    };
    const std::string one_each = "every program belongs to exactly one conference";
    const std::string ladder = "promotion and relegation set the conferences";
    // Some cases break two rules at once and so fix the order of the checks. An empty list in
    // preseason answers with the offseason message, and an empty list on a ladder answers with the
    // ladder message, so phase comes before ladder and ladder before membership.
    const Case cases[] = {
        {"in season", "regular_season", 0, present(), "the league can change in the offseason"},
        {"preseason", "preseason", 0, {}, "the league can change in the offseason"},
        {"no edits", "development", 0, {}, one_each},
        {"no edits on a ladder", "development", 1, {}, ladder},
        {"ladder: a program moves", "development", 2,
         with([](auto& e) { std::swap(e[0].members[0], e[1].members[0]); }), ladder},
        {"ladder: a new conference", "development", 1, with([](auto& e) {
             // Even a conference without members counts as a change to a ladder.
             e.push_back({std::nullopt, "N", "New", {}});
         }),
         ladder},
        {"ladder: a program left out", "development", 3,
         with([](auto& e) { e[2].members.pop_back(); }), ladder},
        {"empty name", "development", 0, with([](auto& e) { e[1].name = "  "; }),
         "every conference needs an abbreviation and a name"},
        {"new and empty but nameless", "development", 0, with([](auto& e) {
             // An empty new conference would be dropped by an accepted realign, but it still has
             // to carry a name.
             e.push_back({std::nullopt, "N", "", {}});
         }),
         "every conference needs an abbreviation and a name"},
        {"eleven characters", "development", 0, with([](auto& e) { e[0].abbrev = "ABCDEFGHIJK"; }),
         "ABCDEFGHIJK: abbreviations are 10 characters at most"},
        {"unknown id", "development", 0, with([](auto& e) { e[0].id = 99; }),
         "A isn't in this league"},
        {"same conference twice", "development", 0, with([](auto& e) {
             // The second entry for id 2 calls itself Q, yet the message names B.
             e.push_back({2, "Q", "Again", {}});
         }),
         "B is listed twice"},
        {"case and blanks", "development", 0, with([](auto& e) { e[1].abbrev = " a "; }),
         "two conferences use a"},
        {"abbreviation of an unlisted conference", "development", 0,
         with([](auto& e) { e[0].abbrev = "d"; }), "two conferences use d"},
        {"three members", "development", 0, with([](auto& e) {
             // Program 4 moves from A to B, so the programs are still placed once each and the
             // size of A, three, is the sole fault.
             e[0].members.pop_back();
             e[1].members.push_back(4);
         }),
         "A needs at least 4 programs"},
        {"three members in a new one", "development", 0, with([](auto& e) {
             // Both C with one member and N with three are too small. N is inserted at the front,
             // and the message names the first one in the list.
             e[2].members = {9};
             e.insert(e.begin(), {std::nullopt, "N", "New", {10, 11, 12}});
         }),
         "N needs at least 4 programs"},
        {"a program twice", "development", 0, with([](auto& e) { e[1].members.push_back(1); }),
         one_each},
        {"a program twice in one edit", "development", 0, with([](auto& e) {
             // Five entries pass the minimum of four, so it is the repeated 7 that gets refused.
             e[1].members = {5, 6, 7, 7, 8};
         }),
         one_each},
        {"an unknown program", "development", 0, with([](auto& e) { e[1].members.push_back(40); }),
         one_each},
        {"a program left out", "development", 0, with([](auto& e) {
             // A takes seven programs and B is emptied, both of which are allowed; program 8 is
             // then in no conference.
             e[0].members = {1, 2, 3, 4, 5, 6, 7};
             e[1].members.clear();
         }),
         one_each},
    };
    for (const Case& c : cases) {
        Db db = league_save(c.phase);
        // Doubled braces are fmt's escape for single ones, so a promotion of 1 stores
        // {"promotion":1}. This has to run before the dump below, or the rules themselves would
        // show up as a difference.
        exec_ok(db, fmt::format("UPDATE game SET rules = '{{\"promotion\":{}}}'", c.promotion));
        const auto before = dump_tables(db);
        auto r = realign(db, c.edits);
        EXPECT_EQ(error_text(r), c.error) << c.name;
        // A refusal must also close what it began, since an open transaction would take in later
        // writes on this connection.
        EXPECT_FALSE(db.in_transaction());
        EXPECT_EQ(dump_tables(db), before) << c.name;
    }
}

TEST(Realign, renames_moves_and_opens_conferences_in_one_step) {
    Db db = league_save();
    // B takes A's old abbreviation while A is renamed; C is emptied into a new
    // conference with 4 members; a new empty conference vanishes.
    std::vector<ConferenceEdit> edits = {
        {1, " X ", " Xi ", {1, 2, 3, 4}},
        {2, "a", "Beta", {5, 6, 7, 8}},
        {3, "C", "Gamma", {}},
        {std::nullopt, "NEWÉ", "New East", {12, 11, 10, 9}},
        {std::nullopt, "GHOST", "Ghost", {}},
    };
    // Abbreviations are compared as they stand after the edit, so "a" is free for conference 2
    // once conference 1 has become X. Blanks around " X " and " Xi " are trimmed before storing.
    auto view = realign(db, edits);
    ASSERT_TRUE(view) << view.error().text();
    EXPECT_EQ(*db.one<std::string>("SELECT abbrev || '/' || name FROM conferences WHERE id = 1"),
              "X/Xi");
    EXPECT_EQ(*db.one<std::string>("SELECT abbrev FROM conferences WHERE id = 2"), "a");
    // Four stored conferences plus NEWÉ make five. Delta stays although no edit lists it.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM conferences"), 5);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM conferences WHERE abbrev = 'GHOST'"), 0);
    // The new conference has no tier; the emptied one keeps its tier and its row.
    ASSERT_EQ(view->conferences.size(), 5u);
    EXPECT_EQ(view->conferences[0].abbrev, "X");  // tier 2 comes first among the filled
    EXPECT_EQ(view->conferences[1].abbrev, "a");
    EXPECT_EQ(view->conferences[2].abbrev, "NEWÉ");
    EXPECT_EQ(view->conferences[2].tier, std::nullopt);
    // The members were sent as 12, 11, 10, 9 but come back by prestige and then school.
    EXPECT_EQ(member_ids(view->conferences[2]), (std::vector<std::int64_t>{11, 10, 9, 12}));
    EXPECT_EQ(view->conferences[3].abbrev, "C");
    // Tier 1 would normally lead, but conferences without members sort after the filled ones
    // whatever their tier.
    EXPECT_EQ(view->conferences[3].tier, 1);
    EXPECT_TRUE(view->conferences[3].members.empty());
    EXPECT_EQ(view->conferences[4].abbrev, "D");
}

TEST(Realign, ten_characters_pass_and_a_ladder_may_rename) {
    Db db = league_save();
    exec_ok(db, "UPDATE game SET rules = '{\"promotion\":1}'");
    auto edits = present();
    // Eleven bytes but ten characters, so the limit has to count characters and not bytes.
    edits[0].abbrev = "ÀBCDEFGHIJ";  // ten characters, one of them two bytes
    edits[1].name = "Beta Renamed";
    auto view = realign(db, edits);
    ASSERT_TRUE(view) << view.error().text();
    EXPECT_EQ(*db.one<std::string>("SELECT abbrev FROM conferences WHERE id = 1"), "ÀBCDEFGHIJ");
    EXPECT_EQ(*db.one<std::string>("SELECT name FROM conferences WHERE id = 2"), "Beta Renamed");
}

TEST(Realign, a_failed_write_rolls_everything_back) {
    const Db db = league_save();
    auto edits = present();
    // Swapping whole lists keeps the edit valid, four programs on each side, while eight programs
    // change conference.
    std::swap(edits[0].members, edits[1].members);
    test::sweep_faults(
        db, [&](Db& d) { return realign(d, edits); }, "realign");
}

TEST(Realign, edits_decode_from_json) {
    auto good = json::parse(
        R"([{"abbrev":"A","name":"N","members":[1,2],"extra":true},{"id":null,"abbrev":"B","name":"M","members":[]},{"id":3,"abbrev":"C","name":"O","members":[4]}])");
    ASSERT_TRUE(good);
    auto edits = json::decode<std::vector<ConferenceEdit>>(*good);
    ASSERT_TRUE(edits) << edits.error().message;
    ASSERT_EQ(edits->size(), 3u);
    // A missing id and a null id decode alike and mean a new conference. The unknown key "extra"
    // is ignored.
    EXPECT_EQ((*edits)[0].id, std::nullopt);
    EXPECT_EQ((*edits)[0].members, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ((*edits)[1].id, std::nullopt);
    EXPECT_EQ((*edits)[2].id, 3);
    // Unlike id, members has no default: a conference meant to be empty must send an empty array.
    auto missing = json::parse(R"([{"abbrev":"A","name":"N"}])");
    EXPECT_EQ(json::decode<std::vector<ConferenceEdit>>(*missing).error().message,
              "missing field `members`");
}

// TEST_F uses the class name as the suite name, so this empty class gives the folder fixture a
// suite of its own.
class LeagueCommands : public testing::DataFolderTest {};

TEST_F(LeagueCommands, league_and_realign_answer_through_the_command_table) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    EXPECT_EQ(run_script_line(R"({"cmd":"league"})", invoker), R"({"err":"no save is open"})");
    // The invoker holds the same session, so the save installed here is seen by the next script
    // line. Recruiting is one of the phases that allow edits.
    session.hold().install(OpenSave{"test", league_save("recruiting")});
    const std::string league = run_script_line(R"({"cmd":"league"})", invoker);
    EXPECT_EQ(league.substr(0, 24), R"({"ok":{"universe":"Tiny")") << league;
    EXPECT_EQ(run_script_line(R"({"cmd":"realign","args":{"conferences":[]}})", invoker),
              R"({"err":"every program belongs to exactly one conference"})");
    // Moves the whole of B into A. B is still listed with no members, and the answer shows it kept
    // with a null tier.
    const std::string moved = run_script_line(
        R"({"cmd":"realign","args":{"conferences":[{"id":1,"abbrev":"A","name":"Alpha","members":[1,2,3,4,5,6,7,8]},{"id":2,"abbrev":"B","name":"Beta","members":[]},{"id":3,"abbrev":"C","name":"Gamma","members":[9,10,11,12]}]}})",
        invoker);
    EXPECT_NE(moved.find(R"({"id":2,"abbrev":"B","name":"Beta","tier":null,"members":[]})"),
              std::string::npos)
        << moved;
    // The refusal above is an ordinary answer to the caller, so its text must not turn up in the
    // log.
    EXPECT_EQ(read(logs() / "app.log").find("every program"), std::string::npos);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
