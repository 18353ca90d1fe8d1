// The Mount Rushmore views on small saves written directly: one mountain
// with its next in line and log, the school's candidates, a season's
// carvings and the user's pick with every refusal.
#include "legacy/rushmore_views.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "history_fixture.hpp"
#include "legacy/mountains.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_award;
using test::add_past_player;
using test::add_season;
using test::add_season_line;

// Keeps the list's order, so comparing the result with a literal list checks ranking as well as
// membership.
std::vector<std::int64_t> ids_of(const std::vector<RushmoreCandidate>& list) {
    std::vector<std::int64_t> out;
    for (const RushmoreCandidate& c : list)
        out.push_back(c.player_id);
    return out;
}

// Programs with colours, the user at School 1 with Ann Lee as head coach in
// the regular season of 2032.
Db views_save() {
    Db db = test::history_save(2032, "regular_season");
    test::exec_ok(db, "UPDATE programs SET primary_color = '#102030', secondary_color = '#f0e0d0'");
    test::exec_ok(db, "UPDATE game SET user_program_id = 1");
    // Coach 50 is the id a pick is recorded under: the tests look for picked_by = 50 in the tables
    // and for the coach's name in the views.
    test::add_head_coach(db, 50, 1);
    return db;
}

// Closed seasons 2029 to 2031. Players 1 to 10 at School 1 with two big
// seasons each, the lower the id the bigger; 11 a finished one-season
// player with little value; 12 still on the roster; 13 a lesser one at
// School 2; 20 to 29 weak hitters at School 4.
class RushmoreViews : public ::testing::Test {
  protected:
    void SetUp() override {
        // Indexed by year - 2029, so School 1 goes regional in 2029, champion in 2030 and cws in
        // 2031. The card test's titles, trips and best year follow from this order.
        const char* finishes[] = {"regional", "champion", "cws"};
        for (std::int64_t year = 2029; year <= 2031; ++year)
            for (std::int64_t p = 1; p <= 6; ++p)
                add_season(db, p, year, p <= 3 ? p : p - 3,
                           p == 1 ? finishes[year - 2029] : "conference");
        // The varying figure falls from 305 for player 1 to 170 for player 10, so ranking order is
        // id order and expected lists read in ascending ids. Player 1 alone gets a third season,
        // 2031.
        for (std::int64_t id = 1; id <= 10; ++id) {
            add_past_player(db, id, 1);
            for (std::int64_t year = 2029; year <= (id == 1 ? 2031 : 2030); ++year)
                add_season_line(db, id, year, 1, 320 - 15 * id, 0, 6);
        }
        // His one season at 40 puts him last in the school's ranking and leaves him unqualified,
        // yet he can still be picked.
        add_past_player(db, 11, 1);
        add_season_line(db, 11, 2031, 1, 40, 0, 1);
        // His season at 300 would rank near the top, so his absence from the candidates can come
        // only from his being rostered.
        add_past_player(db, 12, 1, "rostered", "SS", 2030);
        add_season_line(db, 12, 2031, 1, 300, 0, 6);
        // The league's weak hitters at School 4 set the level the others
        // are worth against.
        for (std::int64_t id = 20; id < 30; ++id) {
            add_past_player(db, id, 4);
            for (std::int64_t year = 2029; year <= 2031; ++year)
                add_season_line(db, id, year, 4, 300, 0, 1);
        }
        add_past_player(db, 13, 2);
        add_season_line(db, 13, 2030, 2, 100, 0, 6);
        add_season_line(db, 13, 2031, 2, 100, 0, 6);
        // Player 1: three All-American teams, a national and a conference
        // player of the year in one season, an all-conference selection.
        add_award(db, 2029, "all_american", std::nullopt, 1, 1, 1);
        // The three selections differ in the number after the conference argument, yet the card
        // folds them into one national count of 3.
        add_award(db, 2030, "all_american", std::nullopt, 2, 1, 1);
        add_award(db, 2031, "all_american", std::nullopt, 3, 1, 1);
        add_award(db, 2030, "player_of_year", std::nullopt, 1, 1, 1);
        // Same year and kind as the line above, but with conference 1 in place of null, so it has
        // to be counted apart from the national award.
        add_award(db, 2030, "player_of_year", 1, 1, 1, 1);
        add_award(db, 2029, "all_conference", 1, 1, 1, 1);
        // Has to come last, since the carving works from the rows present when it runs. It is the
        // fixture's one close, so each automatic face bears the year 2031 although the careers
        // began in 2029.
        close(2031);
    }

    // The close is run inside a transaction supplied by the test, whereas pick() calls
    // rushmore_pick directly. ASSERT needs a function returning void, and a failure here leaves
    // this helper without ending the caller.
    void close(std::int64_t year) {
        auto r = test::in_transaction(db, close_rushmore, year);
        ASSERT_TRUE(r) << r.error().text();
    }

    // Returns a value, so it can't use ASSERT. A failed read is recorded as a test failure and an
    // empty view handed back, on which a caller's at() throws instead of reading past the end.
    RushmoreView view(const Scope& scope) {
        auto r = rushmore_view(db, scope);
        EXPECT_TRUE(r) << r.error().text();
        return r ? *r : RushmoreView{};
    }

    void pick(std::int64_t player, std::optional<std::int64_t> replaced) {
        auto r = rushmore_pick(db, player, replaced);
        ASSERT_TRUE(r) << r.error().text();
    }

    // GoogleTest builds a new fixture object for each test, and this initializer runs before
    // SetUp, so a test may change the save without affecting the next.
    Db db = views_save();
    const Scope school = Scope::program(1);
};

TEST(RushmoreViewsNewSave, a_new_save_shows_empty_mountains_and_only_the_users_school_is_editable) {
    Db db = views_save();
    const auto v = rushmore_view(db, Scope::program(1));
    ASSERT_TRUE(v) << v.error().text();
    EXPECT_TRUE(v->faces.empty() && v->next.empty() && v->events.empty());
    EXPECT_EQ(v->seasons, 0u);
    EXPECT_TRUE(v->editable);
    // Program 99 and conference -1 stand for scopes with no rows behind them: the view answers
    // them with an empty, uneditable mountain and not with an error.
    for (const Scope& other : {Scope::program(2), Scope::national(), Scope::conference(1),
                               Scope::program(99), Scope::conference(-1)}) {
        const auto o = rushmore_view(db, other);
        ASSERT_TRUE(o) << o.error().text();
        EXPECT_FALSE(o->editable);
        EXPECT_TRUE(o->faces.empty() && o->next.empty() && o->events.empty());
    }
    EXPECT_TRUE(rushmore_candidates(db)->empty());
    EXPECT_TRUE(rushmore_carvings(db, 2031)->empty());

    // Editing depends on a head coach as well as on the chosen school: the user's program is still
    // 1 here, but the view is no longer editable.
    test::exec_ok(db, "DELETE FROM coaches");
    EXPECT_FALSE(rushmore_view(db, Scope::program(1))->editable);
    test::exec_ok(db, "UPDATE game SET user_program_id = NULL");
    // With no program chosen the two reads differ: candidates refuse with a message, while
    // carvings answer with an empty list.
    EXPECT_EQ(rushmore_candidates(db).error().text(), "choose a program first");
    EXPECT_TRUE(rushmore_carvings(db, 2031)->empty());
}

// What a view shows worked out afresh from the whole model: its faces in
// ranking order, then the first five qualified players off the mountain.
std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> fresh_view(Db& db,
                                                                           const Scope& scope) {
    const auto model = rushmore_model(db);
    if (!model) {
        // ASSERT can't be used in a function that returns a value, so the failure is recorded and
        // two empty lists go back.
        ADD_FAILURE() << model.error().text();
        return {};
    }
    const auto ranked = rank_scope_candidates(*model, *latest_season_year(db), scope);
    // The rows come back in no set order. They serve for membership alone, and the order of the
    // faces is taken from the ranking below.
    const auto stored = *db.all<std::int64_t>(
        "SELECT player_id FROM rushmore_faces WHERE scope = ?1 AND scope_id = ?2",
        std::string(scope_word(scope)), scope_id(scope));
    std::vector<std::int64_t> faces, next;
    // One walk down the ranking fills both lists. A stored face is listed whether or not he is
    // qualified; anyone else must be qualified and among the first five such players. A stored
    // face missing from the ranking would not appear at all.
    for (const RushmoreScore& e : ranked)
        if (std::find(stored.begin(), stored.end(), e.player_id) != stored.end())
            faces.push_back(e.player_id);
        else if (next.size() < 5 && rushmore_qualified(e))
            next.push_back(e.player_id);
    return {faces, next};
}

// After the first close nobody has two seasons but a player who played for
// two schools in it, and a face the user picked stays a face.
TEST(RushmoreViewsFirstClose, the_view_answers_as_the_whole_ranking_does) {
    struct Case {
        const char* what;
        bool two_schools, picked;
        std::vector<std::int64_t> national_next, school_faces;
    };
    const Case cases[] = {
        {"one season each", false, false, {}, {}},
        {"a season at two schools", true, false, {5}, {}},
        {"a picked one-season player", false, true, {}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db db = views_save();
        for (std::int64_t program : {1, 2, 4})
            add_season(db, program, 2031, program, "regional");
        for (std::int64_t id = 1; id <= 5; ++id) {
            add_past_player(db, id, 1);
            add_season_line(db, id, 2031, 1, 320, 0, 6);
        }
        // A second line for the same year at another school. It gives player 5 the two seasons he
        // needs, so he alone is next in line nationally, while the view still counts one season
        // played.
        if (c.two_schools) add_season_line(db, 5, 2031, 2, 320, 0, 6);
        for (std::int64_t id = 20; id < 30; ++id) {
            add_past_player(db, id, 4);
            add_season_line(db, id, 2031, 4, 300, 0, 1);
        }
        // Written straight into the table. The test never calls close_rushmore, so player 3 is the
        // school's one face, shown although a single season doesn't qualify him.
        if (c.picked)
            test::exec_ok(db,
                          "INSERT INTO rushmore_faces (scope, scope_id, player_id, year, "
                          "picked_by) VALUES ('program', 1, 3, 2032, 50)");
        for (const Scope& scope : {Scope::national(), Scope::program(1), Scope::conference(1)}) {
            const auto v = rushmore_view(db, scope);
            ASSERT_TRUE(v) << v.error().text();
            const auto [faces, next] = fresh_view(db, scope);
            EXPECT_EQ(ids_of(v->faces), faces);
            EXPECT_EQ(ids_of(v->next), next);
            EXPECT_EQ(v->seasons, 1u);
        }
        // The literal lists guard against the view and fresh_view agreeing on the same wrong
        // answer, such as both being empty.
        EXPECT_EQ(ids_of(rushmore_view(db, Scope::national())->next), c.national_next);
        EXPECT_EQ(ids_of(rushmore_view(db, Scope::program(1))->faces), c.school_faces);
    }
}

TEST_F(RushmoreViews, faces_show_in_ranking_order_and_the_next_five_best_qualified_follow) {
    // The three scopes give the same lists because School 1's players outrank player 13, whose
    // seasons stand at 100 against player 10's 170. Player 10 has two seasons as well but is sixth
    // in line, past the limit of five.
    for (const Scope& scope : {school, Scope::national(), Scope::conference(1)}) {
        const RushmoreView v = view(scope);
        EXPECT_EQ(ids_of(v.faces), (std::vector<std::int64_t>{1, 2, 3, 4}));
        EXPECT_EQ(ids_of(v.next), (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
        for (const RushmoreCandidate& f : v.faces) {
            EXPECT_EQ(f.carved, 2031);
            EXPECT_EQ(f.picked_by, std::nullopt);
        }
        for (const RushmoreCandidate& n : v.next)
            EXPECT_EQ(n.carved, std::nullopt);
        EXPECT_EQ(v.seasons, 3u);
        EXPECT_EQ(v.editable, scope == school);
    }
}

TEST_F(RushmoreViews, a_card_counts_honours_titles_and_the_best_finish_in_its_scope) {
    const RushmoreCandidate one = view(school).faces.at(0);
    EXPECT_EQ(one.face_key, "1|Pat Player1|Town, ST");
    EXPECT_EQ(one.name, "Pat Player1");
    EXPECT_EQ(one.school, "School 1");
    EXPECT_EQ(one.primary_color, "#102030");
    // National honours come before conference ones, and player of the year leads each group. The
    // order is part of the check, and the JSON check below relies on it by taking index 1.
    EXPECT_EQ(one.honors, (std::vector<HonorCount>{{AwardKind::PlayerOfYear, true, 1},
                                                   {AwardKind::AllAmerican, true, 3},
                                                   {AwardKind::PlayerOfYear, false, 1},
                                                   {AwardKind::AllConference, false, 1}}));
    EXPECT_EQ(one.titles, 1u);
    EXPECT_EQ(one.omaha, 2u);  // the title and the trip of 2031
    EXPECT_EQ(one.best_finish, Finish::Champion);
    EXPECT_EQ(one.best_year, 2030);
    EXPECT_EQ(one.first, 2029);
    EXPECT_EQ(one.last, 2031);
    EXPECT_EQ(one.seasons, 3u);
    EXPECT_TRUE(one.qualified);

    // His team's title counts for him too; a conference finish at best
    // names no year.
    const RushmoreCandidate two = view(school).faces.at(1);
    // Player 2 has lines for 2029 and 2030 only, so he gets the 2030 title and its trip but not
    // the 2031 one: one trip against player 1's two.
    EXPECT_TRUE(two.honors.empty());
    EXPECT_EQ(std::tuple(two.titles, two.omaha, two.best_finish, two.best_year),
              std::tuple(1u, 1u, Finish::Champion, std::optional<std::int64_t>(2030)));
    const RushmoreView other = view(Scope::program(2));
    // Must stop the test here, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(other.faces.empty());
    const RushmoreCandidate& thirteen = other.faces.front();
    EXPECT_EQ(
        std::tuple(thirteen.player_id, thirteen.titles, thirteen.best_finish, thirteen.best_year),
        std::tuple(std::int64_t{13}, 0u, Finish::Conference, std::optional<std::int64_t>()));
    EXPECT_FALSE(other.editable);

    const json::Value v = candidate_json(one);
    EXPECT_EQ(json::write(v.find("honors")->as_array().at(1)),
              R"({"kind":"all_american","national":true,"count":3})");
    EXPECT_EQ(json::write(*v.find("colors")), R"({"primary":"#102030","secondary":"#f0e0d0"})");
    EXPECT_EQ(json::write(*v.find("best_finish")), R"("champion")");
    EXPECT_EQ(json::write(*v.find("position")), R"("SS")");
}

TEST_F(RushmoreViews, a_value_the_sums_could_not_make_is_null_and_never_qualified) {
    const auto model = rushmore_model(db);
    ASSERT_TRUE(model);
    // Built by hand, as the fixture's own figures don't produce a NaN. Three seasons are set, more
    // than the two that suffice for players 5 to 9, so a short career can't explain the refusal to
    // qualify him.
    RushmoreScore entry;
    entry.player_id = 1;
    entry.last_program_id = 1;
    entry.seasons = 3;
    entry.war = std::numeric_limits<double>::quiet_NaN();
    const auto c = build_candidate(db, school, *model, entry, std::nullopt, std::nullopt);
    ASSERT_TRUE(c) << c.error().text();
    EXPECT_FALSE(c->qualified);
    // JSON has no way to write NaN as a number, so the field is kept and written as null.
    EXPECT_EQ(json::write(*candidate_json(*c).find("war")), "null");

    // A ranked player without his row is a damaged save.
    entry.player_id = 999;
    const auto missing = build_candidate(db, school, *model, entry, std::nullopt, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Damaged);
}

TEST_F(RushmoreViews, a_pick_shows_with_its_coach_and_the_replaced_player_stays_out_of_line) {
    pick(11, 2);
    RushmoreView v = view(school);
    // Faces follow ranking order and not the slot that was freed: 11 took the place of 2 but
    // stands last, being worth the least.
    EXPECT_EQ(ids_of(v.faces), (std::vector<std::int64_t>{1, 3, 4, 11}));
    EXPECT_EQ(v.faces.back().picked_by, "Ann Lee");
    EXPECT_EQ(v.faces.back().carved, 2032);  // the game's year, not the last closed season
    // Player 2 still outranks 5, so without the rule for replaced players the line would read 2,
    // 5, 6, 7, 8.
    EXPECT_EQ(ids_of(v.next), (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
    // Four carvings from the 2031 close plus this pick. Newest first, the players are 11, 4, 3, 2,
    // 1.
    ASSERT_EQ(v.events.size(), 5u);
    const RushmoreLogEntry& newest = v.events.front();
    EXPECT_EQ(newest.year, 2032);
    EXPECT_EQ(newest.name, "Pat Player11");
    EXPECT_EQ(newest.school, "School 1");
    EXPECT_EQ(newest.replaced_id, 2);
    EXPECT_EQ(newest.replaced, "Pat Player2");
    EXPECT_EQ(newest.picked_by, "Ann Lee");
    // Within a year the latest written first; a carving into an open slot
    // names nobody.
    EXPECT_EQ(v.events.at(1).player_id, 4);
    EXPECT_EQ(v.events.at(4).player_id, 1);
    EXPECT_EQ(v.events.at(1).replaced_id, std::nullopt);
    EXPECT_EQ(v.events.at(1).picked_by, std::nullopt);

    // Other mountains still carry him; put back, he is a face again.
    EXPECT_EQ(ids_of(view(Scope::national()).faces), (std::vector<std::int64_t>{1, 2, 3, 4}));
    // Being kept out of the line doesn't bar a player from being picked again.
    pick(2, 11);
    v = view(school);
    EXPECT_EQ(ids_of(v.faces), (std::vector<std::int64_t>{1, 2, 3, 4}));
    // His return is recorded as the coach's pick, though his first place on the mountain came from
    // the automatic carving.
    EXPECT_EQ(v.faces.at(1).picked_by, "Ann Lee");
}

TEST_F(RushmoreViews, candidates_are_every_ranked_player_of_the_school_faces_included) {
    // Player 12 is missing because he is still rostered and 13 because he finished at School 2.
    // Player 2's rank and the faces' places don't affect the list.
    const auto list = rushmore_candidates(db);
    ASSERT_TRUE(list) << list.error().text();
    EXPECT_EQ(ids_of(*list), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The list doesn't mark who is on the mountain: even players 1 to 4, who are faces, come
    // without a carving year.
    for (const RushmoreCandidate& c : *list)
        EXPECT_EQ(c.carved, std::nullopt);
    EXPECT_FALSE(list->back().qualified);
}

TEST_F(RushmoreViews, every_refusal_of_a_pick_comes_in_order_and_changes_nothing) {
    struct Case {
        const char* setup;
        std::int64_t player;
        std::optional<std::int64_t> replaced;
        const char* error;
    };
    // Several cases break more than one rule, which fixes the order of the checks. Player 12
    // without any coach gets the school message, not the career one; player 1 with 6 to replace is
    // told he is already on the mountain, though 6 isn't a face either.
    const Case cases[] = {
        {"UPDATE game SET user_program_id = NULL", 1, 2, "choose a program first"},
        {"DELETE FROM coaches", 12, std::nullopt,
         "only your current school's mountain can be edited"},
        {"UPDATE coaches SET program_id = 2", 5, 1,
         "only your current school's mountain can be edited"},
        {"", 12, 1, "he didn't finish a career here"},
        {"", 13, 1, "he didn't finish a career here"},  // finished elsewhere
        {"", 1, std::nullopt, "he's already on the mountain"},
        {"", 1, 6, "he's already on the mountain"},
        {"", 5, 6, "that player isn't on the mountain"},
        {"", 5, std::nullopt, "choose a face to replace"},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, so a setup such as deleting the coaches doesn't reach
        // the cases after it.
        Db copy = test::copy_of(db);
        if (*c.setup) test::exec_ok(copy, c.setup);
        // Taken after the setup statement, so that the comparison sees changes made by the pick
        // alone.
        const auto before = test::dump_tables(copy);
        const auto r = rushmore_pick(copy, c.player, c.replaced);
        ASSERT_FALSE(r) << c.player;
        EXPECT_EQ(r.error().text(), c.error) << c.player << " " << c.setup;
        EXPECT_EQ(test::dump_tables(copy), before) << c.player;
    }
}

TEST_F(RushmoreViews, a_pick_fills_an_open_slot_or_swaps_a_face_below_four) {
    // Leaves the school with faces 1 and 2, hence two open slots.
    test::exec_ok(db, "DELETE FROM rushmore_faces WHERE scope = 'program' AND player_id IN (3, 4)");
    pick(9, 1);  // a swap keeps two faces
    EXPECT_EQ(ids_of(view(school).faces), (std::vector<std::int64_t>{2, 9}));
    pick(11, std::nullopt);
    // Player 1 was swapped out above and comes back into an open slot. That makes four faces, so
    // the next pick without a replacement is refused.
    pick(1, std::nullopt);
    EXPECT_EQ(ids_of(view(school).faces), (std::vector<std::int64_t>{1, 2, 9, 11}));
    EXPECT_EQ(rushmore_pick(db, 5, std::nullopt).error().text(), "choose a face to replace");
    // One event each for 9, 11 and 1. The refused pick of player 5 must not have logged a fourth.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM rushmore_events WHERE picked_by = 50 "
                                    "AND year = 2032 AND scope = 'program' AND scope_id = 1"),
              3);
}

TEST_F(RushmoreViews, a_failure_inside_a_pick_leaves_faces_and_events_as_they_were) {
    // Swapping 5 in for 1 is an allowed pick, so it gets past the refusals and reaches its writes.
    // The result has to exceed five, so a sweep that ended at once would not pass.
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return rushmore_pick(d, 5, 1); }, "pick"),
              5u);
}

TEST_F(RushmoreViews, carvings_list_the_automatic_faces_of_a_year_with_their_place_today) {
    // Made after the close, so that the places today differ from those at the carving: 2 has none,
    // and 3 and 4 each move up by one.
    pick(11, 2);
    const auto carvings = rushmore_carvings(db, 2031);
    ASSERT_TRUE(carvings) << carvings.error().text();
    std::vector<std::string> lines;
    for (const Carving& c : *carvings)
        lines.push_back(fmt::format("{} {} {} {} {}", scope_word(c.scope), c.title,
                                    c.face.player_id, c.rank ? std::to_string(*c.rank) : "-",
                                    c.replaced_id ? std::to_string(*c.replaced_id) : "-"));
    // Each line holds scope, title, player, place today and replaced player. School 2 also has a
    // mountain with player 13 on it, but the list covers the nation, the user's conference and the
    // user's school, in that order.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "national National 1 1 -", "national National 2 2 -", "national National 3 3 -",
                  "national National 4 4 -", "conference Conference 1 1 1 -",
                  "conference Conference 1 2 2 -", "conference Conference 1 3 3 -",
                  "conference Conference 1 4 4 -", "program School 1 1 1 -",
                  "program School 1 2 - -", "program School 1 3 2 -", "program School 1 4 3 -"}));
    EXPECT_EQ(carvings->front().face.carved, 2031);
    // The national scope has no id of its own and is written as 0.
    EXPECT_EQ(json::write(*carving_json(carvings->front()).find("scope_id")), "0");

    // The pick's year lists nothing; neither does a year without carvings.
    EXPECT_TRUE(rushmore_carvings(db, 2032)->empty());
    EXPECT_TRUE(rushmore_carvings(db, 2030)->empty());

    // A school in no conference cannot say which mountains are its own.
    test::exec_ok(db, "PRAGMA foreign_keys = OFF");
    // Programs still refer to this conference, so enforcement of foreign keys is switched off
    // first; otherwise the delete could be refused and the save would not reach the damaged state.
    test::exec_ok(db, "DELETE FROM conferences WHERE id = 1");
    const auto orphan = rushmore_carvings(db, 2031);
    ASSERT_FALSE(orphan);
    EXPECT_EQ(orphan.error().kind, ErrorKind::Damaged);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
