// The roster and the league's ratings list as the interface receives them.
#include "roster/roster_views.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "commands.hpp"
#include "engine/unicode.hpp"
#include "lib/invoke.hpp"
#include "support/player_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::kUserProgram;

// A streamed answer read back as the interface reads it.
json::Value read_back(const json::Value& answer) {
    auto v = json::parse(json::write(answer));
    EXPECT_TRUE(v) << v.error().text();
    // A failed parse is recorded and an empty value returned, since the ASSERT macros can't be
    // used in a function that returns something.
    return v ? std::move(*v) : json::Value();
}

// Keeps the members in the order they are iterated, so comparing with a list checks the order of
// the keys as well as their presence.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> out;
    for (const json::Member& m : v.as_object())
        out.push_back(m.key);
    return out;
}

TEST(RosterCommand, answers_the_card_then_the_players_in_roster_order) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    // Emptied first, so that the two players added below are the whole roster and their positions
    // in the answer are known.
    test::empty_roster(db, kUserProgram);
    // The reliever goes in before the catcher but is expected after him, so insertion order can't
    // pass for roster order.
    add_player(db, {.position = "RP", .hs_class = 2026, .first = "Abe", .last = "Zorn"});
    add_player(db, {.position = "C", .hs_class = 2023, .first = "Cal", .last = "Moss"});

    const auto v = roster_command(save, kUserProgram);
    ASSERT_TRUE(v) << v.error().text();
    // Twelve characters are exactly the opening brace, the program key and the brace of its
    // object, which pins the card ahead of the players.
    EXPECT_EQ(json::write(*v).substr(0, 12), R"({"program":{)");
    const json::Value& card = *v->find("program");
    EXPECT_EQ(keys_of(card),
              (std::vector<std::string>{"id", "school", "nickname", "conference", "city", "state",
                                        "prestige", "team_ovr", "colors"}));
    EXPECT_EQ(card.find("id")->as_int(), kUserProgram);
    EXPECT_EQ(card.find("conference")->as_string(), "EA");

    const auto& players = v->find("players")->as_array();
    ASSERT_EQ(players.size(), 2u);
    // Compared as text, so key order and number format count too. The id comes from the answer
    // itself because the insert assigns it. A high school class of 2023 reads as SR, and a catcher
    // carries eight ratings.
    EXPECT_EQ(json::write(players[0]),
              R"({"id":)" + std::to_string(players[0].find("id")->as_int()) +
                  R"(,"first_name":"Cal","last_name":"Moss","position":"C","class":"SR",)"
                  R"("bats":"R","throws":"R","hometown":"Alton","home_state":"IL",)"
                  R"("potential":"B","ovr":50,"ratings":[50,50,50,50,50,50,50,50]})");
    EXPECT_EQ(players[1].find("class")->as_string(), "FR");
    // A pitcher's set has five ratings where the catcher's above has eight, so the length of the
    // array depends on the position.
    EXPECT_EQ(json::write(*players[1].find("ratings")), "[50,50,50,50,50]");
}

TEST(RosterCommand, any_program_can_be_shown_but_an_unknown_one_is_a_damaged_save) {
    OpenSave save = test::user_save();
    // With no chosen program and another phase, an answer below shows that the command relies on
    // neither.
    ASSERT_TRUE(save.conn.execute("UPDATE game SET user_program_id = NULL, phase = 'recruiting'"));
    const auto other = roster_command(save, test::kOtherProgram);
    ASSERT_TRUE(other) << other.error().text();
    EXPECT_FALSE(other->find("players")->as_array().empty());

    // An id without a program row is reported as damage to the save, with the id in the text,
    // rather than as an empty roster.
    const auto none = roster_command(save, 4321);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text(), "save file is damaged: no program 4321");
}

TEST(PlayerRatings, lists_every_rostered_player_by_name_then_id_with_school_and_conference) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    // Two players with one name, the later id first in the table.
    const std::int64_t late =
        add_player(db, {.program = test::kOtherProgram, .first = "Al", .last = "Aaberg"});
    const std::int64_t early =
        add_player(db, {.program = kUserProgram, .first = "Al", .last = "Aaberg"});
    // He was inserted first, so his id is raised afterwards to sort him behind his namesake.
    // Insertion order and id order now disagree, and the list has to follow the id.
    ASSERT_TRUE(db.execute("UPDATE players SET id = 900001 WHERE id = ?1", late));
    // Listed by mistake, he would break the count below, which takes in rostered players alone.
    add_player(db, {.status = "departed", .first = "Bo", .last = "Aaberg"});

    // Without a view the command answers the whole list as a plain array; with one, as in the
    // paging test below, it answers an object with rows and counts.
    const auto v = player_ratings_command(save, std::nullopt);
    ASSERT_TRUE(v) << v.error().text();
    const json::Value answer = read_back(*v);
    const auto& lines = answer.as_array();
    const auto rostered =
        *db.one<std::int64_t>("SELECT COUNT(*) FROM players WHERE status = 'rostered'");
    ASSERT_EQ(static_cast<std::int64_t>(lines.size()), rostered);

    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("id")->as_int(), early);
    EXPECT_EQ(lines[1].find("id")->as_int(), 900001);
    EXPECT_EQ(lines[1].find("program_id")->as_int(), test::kOtherProgram);
    EXPECT_EQ(lines[1].find("conference")->as_string(), "WE");
    const auto school =
        *db.one<std::string>("SELECT school FROM programs WHERE id = ?1", test::kOtherProgram);
    EXPECT_EQ(lines[1].find("school")->as_string(), school);
    const std::vector<std::string> tail = {"ovr",    "ratings",       "program_id",
                                           "school", "conference_id", "conference"};
    const auto keys = keys_of(lines[0]);
    // Just the last six keys are compared: the ones that place the player in the league, following
    // his own fields.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 6, keys.end()), tail);

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto key = [](const json::Value& l) {
            return std::tuple(l.find("last_name")->as_string(), l.find("first_name")->as_string(),
                              l.find("id")->as_int());
        };
        // Strictly less, with the id as the last part of the key, so the check also rules out a
        // player listed twice.
        EXPECT_LT(key(lines[i - 1]), key(lines[i])) << i;
    }
}

TEST(PlayerRatings, needs_no_chosen_program) {
    OpenSave save = test::user_save();
    ASSERT_TRUE(save.conn.execute("UPDATE game SET user_program_id = NULL"));
    const auto v = player_ratings_command(save, std::nullopt);
    ASSERT_TRUE(v) << v.error().text();
    EXPECT_FALSE(read_back(*v).as_array().empty());
}

TEST(PlayerRatings, each_streamed_line_is_the_ratings_line_of_its_row) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    // Texts that need escaping, a pitcher's short set and a class of no year.
    add_player(db, {.position = "SP", .hs_class = 1990, .first = "Ñico \"Q\"", .last = "A\\b"});
    add_player(db, {.position = "C", .first = "Tab\tbed", .last = "O'Neil"});

    const auto v = player_ratings_command(save, std::nullopt);
    ASSERT_TRUE(v) << v.error().text();
    // The loader takes the year as an argument, so it is read from the save to match the season
    // the command answers for.
    const auto game_year = *db.one<std::int64_t>("SELECT year FROM game");
    const auto rows = load_ratings_rows(db, game_year);
    ASSERT_TRUE(rows) << rows.error().text();
    json::Array expected;
    for (const RatingsRow& r : *rows)
        expected.push_back(ratings_row_json(r));
    // The raw texts are compared without reading them back, because parsing would hide a
    // difference in escaping or spacing between the streamed line and the one built from the row.
    EXPECT_EQ(json::write(*v), json::write(json::Value(std::move(expected))));
}

// A page of the list holds the lines of the whole list that the panel's
// scope, filters and column keep, in the column's order, equal lines in the
// list's order; the counts are the matching lines and every line.
TEST(PlayerRatings, a_page_is_the_slice_of_the_whole_list_the_panel_shows) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    // These two names differ in letter case alone, so the search case must find both and still put
    // them in a definite order.
    add_player(db, {.position = "SS", .first = "Ada", .last = "McLane"});
    add_player(db, {.position = "SS", .first = "ada", .last = "Mclane"});
    add_player(db, {.position = "RP", .first = "Bo", .last = "Zane"});
    const auto year = *db.one<std::int64_t>("SELECT year FROM game");
    const std::vector<RatingsRow> all = load_ratings_rows(db, year).value();
    // Makes sure there is something to page through: at 7 lines a page, 61 lines already fill nine
    // pages.
    ASSERT_GT(all.size(), 60u);
    const std::int64_t conference = all[3].conference_id;
    // Each case states the view twice: once as the request sent to the command, and once as plain
    // C++ functions that filter and order the full list. The two must lead to the same page.
    struct Case {
        const char* name;
        RatingsView view;
        std::function<bool(const RatingsRow&)> keeps;
        std::function<bool(const RatingsRow&, const RatingsRow&)> before;  // none: list order
    };
    const auto by_ovr_desc = [](const RatingsRow& a, const RatingsRow& b) {
        return a.player.ovr > b.player.ovr;
    };
    const Case cases[] = {
        {"the panel's first look", {}, [](const RatingsRow&) { return true; }, by_ovr_desc},
        {"a conference's shortstops",
         {.conference_id = conference, .position = Position::Short},
         [&](const RatingsRow& r) {
             return r.conference_id == conference && r.player.position == Position::Short;
         },
         by_ovr_desc},
        {"a search ignores case and trims",
         {.search = "  MCLANE ", .sort = "player", .desc = false},
         [](const RatingsRow& r) { return ascii_lower(r.player.last_name) == "mclane"; },
         [](const RatingsRow& a, const RatingsRow& b) {
             // Lower case first where the names are otherwise equal.
             return a.player.last_name > b.player.last_name;
         }},
        {"a hitting rating puts the pitchers last",
         {.program_id = kUserProgram, .sort = "hitting-0", .desc = true, .limit = 500},
         [](const RatingsRow& r) { return r.program_id == kUserProgram; },
         [](const RatingsRow& a, const RatingsRow& b) {
             // A pitcher's first rating belongs to his own shorter set and can't be compared with
             // a hitter's. The -1 puts pitchers below the hitters when descending and makes them
             // equal to each other, so they stay in list order.
             const auto contact = [](const RatingsRow& r) {
                 return is_pitcher(r.player.position) ? -1 : r.player.ratings[0];
             };
             return contact(a) > contact(b);
         }},
        {"a page past the end is the last one",
         {.offset = 100000, .limit = 7},
         [](const RatingsRow&) { return true; },
         by_ovr_desc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RatingsRow> shown;
        for (const RatingsRow& r : all)
            if (c.keeps(r)) shown.push_back(r);
        // The sort must be stable: shown is still in list order here, and that is the order equal
        // lines have to keep.
        std::ranges::stable_sort(shown, c.before);
        const std::size_t limit = c.view.limit;
        const std::size_t start =
            c.view.offset < shown.size() ? c.view.offset : (shown.size() - 1) / limit * limit;
        json::Array rows;
        for (std::size_t i = start; i < std::min(shown.size(), start + limit); ++i)
            rows.push_back(ratings_row_json(shown[i]));
        const auto v = player_ratings_command(save, c.view);
        ASSERT_TRUE(v) << v.error().text();
        const json::Value page = read_back(*v);
        EXPECT_EQ(page.find("rows")->as_array(), rows);
        // total is counted before the page is cut, so it doesn't depend on the limit.
        EXPECT_EQ(page.find("total")->as_int(), static_cast<std::int64_t>(shown.size()));
        EXPECT_EQ(page.find("all")->as_int(), static_cast<std::int64_t>(all.size()));
        // The answer carries the offset really used, so a request for 100000 comes back with the
        // start of the last page.
        EXPECT_EQ(page.find("offset")->as_int(), static_cast<std::int64_t>(start));
    }
}

TEST(RosterCommands, each_is_in_the_table_with_its_keys_and_needs_an_open_save) {
    // No save is ever opened in this session, so a call that gets through the lookup and the
    // argument checks must end in the error expected below.
    Session session;
    Invoker invoker(game_commands(), session, 2);
    struct Case {
        std::string_view name;
        std::string_view args;
    };
    const Case cases[] = {
        {"roster", R"({"programId":1})"},
        {"player_ratings", "{}"},
        {"position_board", "{}"},
        {"relist_player", R"({"playerId":1,"position":"C"})"},
        {"release_player", R"({"playerId":1})"},
    };
    for (const Case& c : cases) {
        const Answer a = invoker.call(c.name, *json::parse(c.args));
        ASSERT_FALSE(a) << c.name;
        EXPECT_EQ(a.error(), "no save is open") << c.name;
    }
    // The missing key is reported although no save is open either, so arguments are checked before
    // the save.
    EXPECT_EQ(invoker.call("relist_player", *json::parse(R"({"playerId":1})")).error(),
              "command relist_player missing required key position");
    // A fraction is no player id. Only the start of the message is compared, which leaves the
    // wording of the reason free.
    const Answer fraction = invoker.call("release_player", *json::parse(R"({"playerId":1.5})"));
    EXPECT_TRUE(
        fraction.error().starts_with("invalid args `playerId` for command `release_player`: "))
        << fraction.error();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
