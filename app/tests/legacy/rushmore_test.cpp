// Mount Rushmore in the save: the model read from the history, the
// mountains carved from a ranking with the user's picks kept, the unpick,
// the season-close step and the backfill of a save from before the
// mountains.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "history_fixture.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rushmore_model.hpp"
#include "legacy/rushmore_views.hpp"
#include "store/migrations.hpp"
#include "store/save_db.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_award;
using test::add_past_player;
using test::add_season;
using test::add_season_line;

// Returns a plain value, so a failed read is reported with EXPECT and the test goes on with an
// empty model. An ASSERT macro would need a void function.
RushmoreModel model_of(Db& db) {
    auto r = rushmore_model(db);
    EXPECT_TRUE(r) << r.error().text();
    return r ? std::move(*r) : RushmoreModel{};
}

// The 2029 line has plate appearances to spare but no season row was added for that year, so the
// model must drop it. Without a closed season there is also no year to rank as of, and ranking
// with an empty year gives an empty list rather than an error.
TEST(RushmoreModel, a_save_without_a_closed_season_has_no_lines_and_no_as_of_year) {
    Db db = test::history_save(2030, "regular_season");
    add_past_player(db, 1, 1);
    add_season_line(db, 1, 2029, 1, 200);
    const RushmoreModel model = model_of(db);
    EXPECT_TRUE(model.seasons.empty());
    EXPECT_EQ(*latest_season_year(db), std::nullopt);
    EXPECT_TRUE(rank_scope_candidates(model, std::nullopt, Scope::national()).empty());
}

// One save holds a case for each rule about which lines count and what they carry. The expected
// list is the whole set, so a line that should have been dropped fails the test just as a missing
// one does.
TEST(RushmoreModel, lines_carry_their_playing_time_awards_finish_and_conference) {
    Db db = test::history_save(2030, "postseason_wrap");
    add_season(db, 1, 2029, 1, "super", 1);
    // Program 2's row names no conference, yet player 3's line there must come out as c1, taken
    // from the program itself.
    add_season(db, 2, 2029, 2, "none");  // no conference of its own: its present one
    add_season(db, 4, 2029, 3, "champion", 2);
    for (std::int64_t id = 1; id <= 6; ++id)
        add_past_player(db, id, 1);
    add_past_player(db, 7, 1, "recruit");
    add_past_player(db, 8, 1, "unsigned");
    // The save stands in 2030, four years after class 2026 but three after 2027. Both players are
    // still rostered with the same 120 plate appearances, and only player 10's line is expected.
    add_past_player(db, 10, 1, "rostered", "C", 2026);  // his class four years past
    add_past_player(db, 11, 1, "rostered", "C", 2027);  // one year short: never counts yet
    add_season_line(db, 10, 2029, 1, 120);
    add_season_line(db, 11, 2029, 1, 120);
    add_season_line(db, 1, 2029, 1, 100);     // just enough plate appearances
    add_season_line(db, 2, 2029, 1, 99, 44);  // just short of both
    add_season_line(db, 3, 2029, 2, 0, 45);   // just enough outs
    add_season_line(db, 4, 2029, 1, 150);     // two programs in one year
    add_season_line(db, 4, 2029, 4, 120);
    add_season_line(db, 5, 2028, 1, 300);  // a season never closed
    add_season_line(db, 7, 2029, 1, 300);  // no career to count
    add_award(db, 2029, "all_conference", 1, 1, 1, 1);
    // An award without a conference is marked national, so this one reads n-all_american2, while
    // the all-conference award above reads c-all_conference1.
    add_award(db, 2029, "all_american", std::nullopt, 2, 1, 1);
    add_award(db, 2029, "coach_of_year", std::nullopt, 1, 1, 1);  // no player award
    // Player 4 has two lines in 2029, and the award names program 4. The mark must land on the p4
    // line only, so matching by player and year alone would put it on the p1 line too.
    add_award(db, 2029, "gold_glove", 2, 1, 4, 4);
    add_award(db, 2029, "gold_glove", 2, 1, 6, 4);  // no line to go with

    const RushmoreModel model = model_of(db);
    std::vector<std::string> lines;
    for (const RushmoreSeason& s : model.seasons) {
        std::string marks;
        for (const HonorMark& m : s.honors)
            marks +=
                fmt::format(" {}{}{}", m.national ? "n-" : "c-", award_kind_text(m.kind), m.team);
        lines.push_back(fmt::format("{} {} p{} c{} {} {}{}{}", s.player_id, s.year, s.program_id,
                                    s.conference_id, s.qualifying ? "q" : "-",
                                    finish_text(s.finish), s.conf_title ? " title" : "", marks));
    }
    // Sorted as text, so the check does not depend on the order the model reads its rows in. This
    // is why player 10 stands before player 2 in the expected list.
    std::sort(lines.begin(), lines.end());
    // The title follows first place in the conference, not the finish: program 1 placed first and
    // went out in the supers, and its lines have it. Program 4 won the championship from third
    // place, and its line has none.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 2029 p1 c1 q super title c-all_conference1 n-all_american2",
                         "10 2029 p1 c1 q super title",
                         "2 2029 p1 c1 - super title",
                         "3 2029 p2 c1 q none",
                         "4 2029 p1 c1 q super title",
                         "4 2029 p4 c2 q champion c-gold_glove1",
                     }));
    // Ten players were added. A career does not need a counted line: player 5 is looked up below
    // although his only line belongs to a season that was not closed.
    EXPECT_EQ(model.careers.size(), 8u);
    EXPECT_EQ(model.careers.at(4).last_year, 2029);
    // With no counted line the last year stays at the lowest integer, which compares as earlier
    // than any real season.
    EXPECT_EQ(model.careers.at(5).last_year, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(model.careers.at(1).departed);
    // Player 3 has no plate appearances and player 1 no outs, so a rate divided by either zero
    // would show up here as infinity or NaN.
    for (const RushmoreSeason& s : model.seasons)
        EXPECT_TRUE(std::isfinite(s.war));
    // The latest closed season is 2029 although the save itself stands in 2030.
    EXPECT_EQ(*latest_season_year(db), 2029);
}

// The player has no season line at all, and the read must still fail with the bad text named
// rather than skip him.
TEST(RushmoreModel, a_stored_position_that_is_no_position_damages_the_save) {
    Db db = test::history_save(2030, "postseason_wrap");
    add_past_player(db, 1, 1, "rostered", "QB");
    const auto r = rushmore_model(db);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: unknown position: QB");
}

// Candidates as the ranking hands them: qualified unless told otherwise.
RushmoreScore candidate(std::int64_t player, double score, std::uint32_t seasons = 3,
                        double war = 5.0) {
    // The defaults of three seasons and 5.0 war pass the qualifying bar. Tests that need an
    // unqualified candidate lower one or both.
    RushmoreScore s;
    s.player_id = player;
    s.score = score;
    s.seasons = seasons;
    s.war = war;
    return s;
}

// "player year picked" per face, and "year player replaced" per event.
std::vector<std::string> faces(Db& db, const Scope& scope) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>>;
    // Ordered by player, so a face list says who is on the mountain but not who ranked higher. The
    // event list below is read in insertion order for that.
    auto rows = db.all<Row>(
        "SELECT player_id, year, picked_by FROM rushmore_faces WHERE scope = ?1 AND scope_id = ?2 "
        "ORDER BY player_id",
        scope_word(scope), scope_id(scope));
    std::vector<std::string> out;
    for (const auto& [player, year, picked] : *rows)
        out.push_back(fmt::format("{} {}{}", player, year, picked ? " picked" : ""));
    return out;
}
std::vector<std::string> events(Db& db, const Scope& scope) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>>;
    // The rowid order is the order in which the events were written, which lets a test check that
    // the best newcomer comes first.
    auto rows = db.all<Row>(
        "SELECT year, player_id, replaced_id FROM rushmore_events WHERE scope = ?1 AND scope_id = "
        "?2 ORDER BY rowid",
        scope_word(scope), scope_id(scope));
    std::vector<std::string> out;
    for (const auto& [year, player, replaced] : *rows)
        out.push_back(
            fmt::format("{} {} {}", year, player, replaced ? std::to_string(*replaced) : "-"));
    return out;
}

// Gives each test its own save with twelve past players and one head coach, plus helpers that
// carve a mountain from a handmade ranking or put a user's pick on it. The handmade scores keep
// these tests apart from how real seasons are scored.
class Mountains : public ::testing::Test {
  protected:
    void SetUp() override {
        // The players are spread over programs 1 to 3: player 1 goes to program 2, player 2 to
        // program 3 and player 3 to program 1. The handmade rankings need not agree with this.
        for (std::int64_t id = 1; id <= 12; ++id)
            add_past_player(db, id, 1 + id % 3);
        // Coach 50 heads program 1, the same coach the picks below are signed with and the same
        // school whose mountain they change.
        test::add_head_coach(db, 50, 1);
    }

    void carve(std::int64_t year, const Scope& scope, const std::vector<RushmoreScore>& list) {
        RushmoreRanking ranking;
        // An empty list leaves the scope out of the ranking altogether instead of adding an empty
        // entry. The update then has to find that mountain from its stored faces.
        if (!list.empty()) ranking[scope] = list;
        auto r = test::in_transaction(db, update_mountains, year, ranking);
        ASSERT_TRUE(r) << r.error().text();
    }

    // Writes the two rows of a pick directly: the face, and the event that may name whom it
    // replaced. The replaced player's own face is not removed here, so a test that needs it gone
    // must not carve it first.
    void pick(std::int64_t player, std::optional<std::int64_t> replaced = std::nullopt) {
        test::exec_ok(db, fmt::format("INSERT INTO rushmore_faces (scope, scope_id, player_id, "
                                      "year, picked_by) VALUES ('program', 1, {}, 2030, 50)",
                                      player));
        test::exec_ok(db, fmt::format("INSERT INTO rushmore_events (year, scope, scope_id, "
                                      "player_id, replaced_id, picked_by) VALUES (2030, 'program', "
                                      "1, {}, {}, 50)",
                                      player, replaced ? std::to_string(*replaced) : "NULL"));
    }

    Db db = test::history_save(2030, "postseason_wrap");
    const Scope school = Scope::program(1);
};

// Player 7 has one season and player 2 has two with 2.9 war, so both are passed over in spite of
// their scores. That leaves 3, 5, 9 and 4 for the four places, and player 1 comes fifth. The faces
// are listed by id, the events in rank order.
TEST_F(Mountains, the_first_carving_takes_the_four_best_qualified_best_first) {
    carve(2030, Scope::national(),
          {candidate(3, 0.9), candidate(7, 0.8, 1, 9.0), candidate(5, 0.7),
           candidate(2, 0.6, 2, 2.9), candidate(9, 0.5), candidate(4, 0.4), candidate(1, 0.3)});
    EXPECT_EQ(faces(db, Scope::national()),
              (std::vector<std::string>{"3 2030", "4 2030", "5 2030", "9 2030"}));
    EXPECT_EQ(events(db, Scope::national()),
              (std::vector<std::string>{"2030 3 -", "2030 5 -", "2030 9 -", "2030 4 -"}));
}

// The mountain is a set of faces, not a ranking. A close in 2031 that finds the same three must
// neither add an event nor move their year from 2030.
TEST_F(Mountains, the_same_faces_in_another_order_write_nothing) {
    carve(2030, Scope::conference(1), {candidate(1, 0.9), candidate(2, 0.8), candidate(3, 0.7)});
    const auto before = test::dump_tables(db);
    carve(2031, Scope::conference(1), {candidate(3, 0.9), candidate(1, 0.8), candidate(2, 0.7)});
    EXPECT_EQ(test::dump_tables(db), before);
}

// The pick fills one of the four places although player 12 is not in the ranking at all. Three are
// left for 1, 2 and 3, and players 4 and 5 stay out.
TEST_F(Mountains, a_pick_keeps_its_place_and_the_best_three_join_it) {
    pick(12);
    carve(2031, school,
          {candidate(1, 0.9), candidate(2, 0.8), candidate(3, 0.7), candidate(4, 0.6),
           candidate(5, 0.5)});
    EXPECT_EQ(faces(db, school),
              (std::vector<std::string>{"1 2031", "2 2031", "3 2031", "12 2030 picked"}));
}

// The pick's event names player 1 as replaced, and that alone keeps him off, even with three
// places empty. The ban belongs to the one mountain, as the conference carving shows.
TEST_F(Mountains, a_player_the_user_replaced_is_never_carved_back) {
    pick(12, 1);
    carve(2031, school, {candidate(1, 0.9)});
    EXPECT_EQ(faces(db, school), (std::vector<std::string>{"12 2030 picked"}));
    // Other mountains may carve him.
    carve(2031, Scope::conference(1), {candidate(1, 0.9)});
    EXPECT_EQ(faces(db, Scope::conference(1)), (std::vector<std::string>{"1 2031"}));
}

// In 2031 player 3 no longer qualifies, and 4, 1, 5 and 2 are the best four. The first newcomer,
// player 4, is paired with the departed 3; player 5 fills the place that was empty and replaces
// nobody. Players 1 and 2 keep their year, 2030.
TEST_F(Mountains, a_mountain_losing_one_face_and_gaining_two_names_the_departed_once) {
    carve(2030, Scope::national(), {candidate(1, 0.9), candidate(2, 0.8), candidate(3, 0.7)});
    carve(2031, Scope::national(),
          {candidate(4, 0.95), candidate(1, 0.9), candidate(5, 0.85), candidate(2, 0.8),
           candidate(3, 0.1, 1, 1.0)});
    EXPECT_EQ(faces(db, Scope::national()),
              (std::vector<std::string>{"1 2030", "2 2030", "4 2031", "5 2031"}));
    EXPECT_EQ(
        events(db, Scope::national()),
        (std::vector<std::string>{"2030 1 -", "2030 2 -", "2030 3 -", "2031 4 3", "2031 5 -"}));
}

TEST_F(Mountains, a_mountain_without_candidates_keeps_only_its_picks) {
    pick(12);
    carve(2030, school, {candidate(1, 0.9), candidate(2, 0.8)});
    ASSERT_EQ(faces(db, school).size(), 3u);
    // The school has no entry in this ranking, so an update that walked only the ranking's scopes
    // would leave players 1 and 2 standing.
    carve(2031, school, {});
    EXPECT_EQ(faces(db, school), (std::vector<std::string>{"12 2030 picked"}));
}

// The mountain holds one picked face, 12, and one automatic face, 1. The first two cases ask for
// the real pick, so only the program check can refuse them; the last two have the right school and
// fail on the face itself.
TEST_F(Mountains, unpick_refuses_what_it_cannot_do_and_changes_nothing) {
    pick(12);
    carve(2030, school, {candidate(1, 0.9)});
    struct Case {
        const char* name;
        const char* setup;
        std::int64_t player;
        const char* error;
    };
    const Case cases[] = {
        {"no program", "UPDATE game SET user_program_id = NULL", 12, "choose a program first"},
        {"no head coach", "UPDATE game SET user_program_id = 2", 12,
         "only your current school's mountain can be edited"},
        {"an automatic face", "UPDATE game SET user_program_id = 1", 1, "that face wasn't picked"},
        {"not on the mountain", "UPDATE game SET user_program_id = 1", 7,
         "that face wasn't picked"},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, so one setup cannot reach the next. The tables are
        // dumped after the setup, which leaves the unpick as the only thing that could change
        // them.
        Db copy = test::copy_of(db);
        test::exec_ok(copy, c.setup);
        const auto before = test::dump_tables(copy);
        const auto r = rushmore_unpick(copy, c.player);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.error) << c.name;
        EXPECT_EQ(test::dump_tables(copy), before) << c.name;
    }
}

// Departed players 1 to 6 with closed seasons at program 1: 1 and 2 with
// two big seasons, 3 with one, the others small.
void write_careers(Db& db, std::int64_t first_year, std::int64_t last_year) {
    // Programs 1 to 3 and 4 to 6 each take places one to three, every year. Odd years give all six
    // a regional finish and even years a championship, which is enough for ranking but no real
    // bracket.
    for (std::int64_t year = first_year; year <= last_year; ++year)
        for (std::int64_t p = 1; p <= 6; ++p)
            add_season(db, p, year, p <= 3 ? p : p - 3, year % 2 ? "regional" : "champion");
    for (std::int64_t id = 1; id <= 9; ++id) {
        // Starts are staggered over three years and a career lasts two seasons, cut off at the
        // last year. From 2028 to 2031, player 1 plays 2028 and 2029, player 2 plays 2029 and
        // 2030, and player 3 plays 2030 and 2031.
        const std::int64_t start = first_year + (id - 1) % 3;
        // Odd ids play for program 1 and even ids for program 2. Plate appearances run from 280
        // for player 1 down to 180 for player 6. Players 7 to 9 get 40, below the 100 that a
        // qualifying line needs.
        for (std::int64_t year = start; year <= std::min(last_year, start + 1); ++year)
            add_season_line(db, id, year, 1 + (id - 1) % 2, id <= 6 ? 300 - 20 * id : 40, 0,
                            id <= 3 ? 6 : 1);
    }
    add_award(db, first_year, "player_of_year", std::nullopt, 1, 2, 2);
}

TEST_F(Mountains, unpicking_carves_the_mountain_again_with_the_current_year) {
    test::exec_ok(db, "DELETE FROM players WHERE id > 9");
    // The save stands in 2035 while the last closed season is 2031. The gap lets the test tell the
    // year written on a new face from the year the ranking is taken as of.
    test::exec_ok(db, "UPDATE game SET year = 2035, user_program_id = 1");
    write_careers(db, 2028, 2031);
    const auto ranked = rank_scope_candidates(model_of(db), 2031, school);
    ASSERT_FALSE(ranked.empty());

    // An unqualified leader would not be carved, and the event check at the end would then expect
    // the wrong player.
    ASSERT_TRUE(rushmore_qualified(ranked[0]));
    // The user's pick holds a weak player's place.
    test::exec_ok(db,
                  "INSERT INTO rushmore_faces (scope, scope_id, player_id, year, picked_by) "
                  "VALUES ('program', 1, 9, 2032, 50)");
    ASSERT_TRUE(rushmore_unpick(db, 9));
    const auto now = faces(db, school);
    EXPECT_EQ(std::count(now.begin(), now.end(), "9 2032"), 0);
    EXPECT_FALSE(now.empty());
    // The only earlier face was the one just unpicked, so every face left was carved by this call
    // and bears the current year.
    for (const std::string& f : now)
        EXPECT_TRUE(f.ends_with(" 2035")) << f;
    // The best newcomer took the unpicked face's place.
    EXPECT_EQ(events(db, school).at(0), fmt::format("2035 {} 9", ranked[0].player_id));
}

TEST_F(Mountains, the_remembered_history_ranks_as_the_model_does_and_follows_every_change) {
    test::exec_ok(db, "DELETE FROM players WHERE id > 9");
    write_careers(db, 2028, 2031);
    const auto first = rushmore_history(db);
    ASSERT_TRUE(first) << first.error().text();
    EXPECT_EQ((*first)->as_of(), *latest_season_year(db));

    // Every scope, as of every year, as the model ranks it alone.
    const RushmoreModel model = model_of(db);
    // Scopes are collected from the model's own lines, so each conference and program that has a
    // line is compared along with the nation.
    std::set<Scope> scopes = {Scope::national()};
    for (const RushmoreSeason& s : model.seasons) {
        scopes.insert(Scope::conference(s.conference_id));
        scopes.insert(Scope::program(s.program_id));
    }
    for (const std::int64_t year : {2029, 2030, 2031})
        for (const Scope& scope : scopes)
            EXPECT_EQ(*(*first)->ranked(db, year, scope), rank_scope_candidates(model, year, scope))
                << year << " " << scope_word(scope) << " " << scope_id(scope);
    EXPECT_TRUE((*first)->ranked(db, std::nullopt, Scope::national())->empty());

    // Unchanged, the same history; after a change, the change.
    EXPECT_EQ(rushmore_history(db)->get(), first->get());
    test::exec_ok(db, "UPDATE player_seasons SET h = 0 WHERE player_id = 1");
    const auto second = rushmore_history(db);
    ASSERT_TRUE(second);
    // The first history is still held here, so a rebuilt one cannot turn up at its address and
    // pass for the old.
    EXPECT_NE(second->get(), first->get());
    const auto national = *(*second)->ranked(db, 2031, Scope::national());
    EXPECT_NE(national, *(*first)->ranked(db, 2031, Scope::national()));
    EXPECT_EQ(national, rank_scope_candidates(model_of(db), 2031, Scope::national()));

    // Inside a transaction it is built afresh, and nothing rolled back stays.
    test::exec_ok(db, "BEGIN; UPDATE player_seasons SET h = 0 WHERE player_id = 2");
    EXPECT_NE(*(*rushmore_history(db))->ranked(db, 2031, Scope::national()), national);
    test::exec_ok(db, "ROLLBACK");
    EXPECT_EQ(*(*rushmore_history(db))->ranked(db, 2031, Scope::national()), national);
}

// The nation's view from the head its close kept, and from every kept
// career (the head dropped, rolled back afterwards): the same answer.
void expect_nation_view_from_head(Db& db, std::int64_t year) {
    test::exec_ok(db, "UPDATE programs SET primary_color = '#102030', secondary_color = '#FFFFFF'");
    const auto history = rushmore_history(db);
    ASSERT_TRUE(history);
    // The head must exist before the views are compared. Without it both calls would work from all
    // the careers, and their agreement would prove nothing.
    const auto head = (*history)->nation_head(db, {});
    ASSERT_TRUE(head && head->has_value()) << "no kept head as of " << year;
    const auto kept = rushmore_view(db, Scope::national());
    ASSERT_TRUE(kept) << kept.error().text();
    // The transaction is not committed, so the deletion lasts only until this function ends. The
    // second view is asked through the transaction itself and so reads the tables without the kept
    // head.
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(tx->writes().execute("DELETE FROM rushmore_nation_best"));
    const auto whole = rushmore_view(tx->writes(), Scope::national());
    ASSERT_TRUE(whole) << whole.error().text();
    EXPECT_EQ(json::write(rushmore_view_json(*kept)), json::write(rushmore_view_json(*whole)))
        << year;
}

// All six seasons are in the save from the start, so each close must count only what lies at or
// before its own year. Each is compared with a ranking made from the whole model, which keeps no
// sums between years.
TEST_F(Mountains, each_close_ranks_as_the_whole_history_does_with_the_ended_careers_kept) {
    test::exec_ok(db, "DELETE FROM players WHERE id > 9");
    write_careers(db, 2026, 2031);
    // Seniors still on the roster whose classes end in turn.
    test::exec_ok(db, "UPDATE players SET status = 'rostered', hs_class = 2015 + id WHERE id >= 7");
    test::exec_ok(db, "UPDATE game SET year = 2032");
    for (std::int64_t year = 2026; year <= 2031; ++year) {
        // Between closes: a senior departs, and a kept career gets a later
        // line at another school.
        if (year == 2029) {
            // Both changes touch what earlier closes may have kept: player 8 changes status, and
            // player 1, whose career had ended in 2027, gets a third season at program 2. Sums
            // kept without noticing this would rank him on two seasons.
            test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id = 8");
            add_season_line(db, 1, 2029, 2, 250);
        }
        // Read again each year because of the 2029 changes; a model taken before the loop would
        // lack them.
        const RushmoreModel whole = model_of(db);
        const RushmoreRanking expected = select_rushmore(whole.seasons, year, whole.careers);
        const auto closed = test::in_transaction(db, close_rushmore, year);
        ASSERT_TRUE(closed) << closed.error().text();
        EXPECT_EQ(*closed, expected) << year;
        // The views' ranking of the same season.
        EXPECT_EQ(rushmore_ranking(db, year), expected) << year;
    }
    expect_nation_view_from_head(db, 2031);
    // Player 1, kept after 2027, was summed again with his later line, his
    // two schools apart.
    EXPECT_EQ(db.one<std::int64_t>("SELECT seasons FROM rushmore_career_sums WHERE player_id = 1 "
                                   "AND scope = 'national' AND program_id IS NULL"),
              3);
    // Player 1's 2026 and 2027 lines are at program 1 and the added 2029 line at program 2: three
    // seasons in the national sum above, and one row here for each of the two schools.
    EXPECT_EQ(db.one<std::int64_t>("SELECT COUNT(*) FROM rushmore_career_sums WHERE player_id = 1 "
                                   "AND scope = 'program'"),
              2);
    // The views rank each scope alone as they rank all of them.
    const RushmoreRanking all = *rushmore_ranking(db, 2031);
    for (const auto& [scope, list] : all)
        EXPECT_EQ(rushmore_scope_ranking(db, 2031, scope), list)
            << scope_word(scope) << scope_id(scope);

    // A save from before the nation's head was kept gets the same one on
    // opening: its tables come with the upgrade, the head with the repair.
    {
        const auto script = std::ranges::find(
            migration_scripts(), std::string_view("rushmore_nation_head"), &MigrationScript::name);
        ASSERT_NE(script, migration_scripts().end());
        // Declared before the connection that opens a file in it, so it is destroyed after that
        // connection has closed.
        test::ScratchDir dir;
        const auto path = dir.file("head.sqlite");
        Db old = test::copy_of(db);
        // With both tables dropped and the version set to one below the script's number, opening
        // the file runs that script again. VACUUM INTO writes the altered copy, version included,
        // to the path that the open needs.
        test::exec_ok(old, fmt::format("DROP TABLE rushmore_nation_head; DROP TABLE "
                                       "rushmore_nation_best; PRAGMA user_version = {}; "
                                       "VACUUM INTO '{}'",
                                       script->number - 1, path.string()));
        auto opened = open_save_connection(path);
        ASSERT_TRUE(opened) << opened.error().text();
        // The query would fail if the table were missing, so a false answer shows that the upgrade
        // made the table and left it empty for the repair.
        EXPECT_FALSE(*opened->one<bool>("SELECT EXISTS (SELECT 1 FROM rushmore_nation_head)"));
        ASSERT_TRUE(fill_rushmore_nation_head(*opened));
        EXPECT_EQ(test::dump_tables(*opened), test::dump_tables(db));
    }

    // What the closes kept is what one settling of the whole history keeps.
    Db fresh = test::copy_of(db);
    // Both tables go together: the settled marks say what has been summed, and leaving them would
    // let the settling skip careers whose sums are gone.
    test::exec_ok(fresh, "DELETE FROM rushmore_settled; DELETE FROM rushmore_career_sums");
    ASSERT_TRUE(settle_rushmore_careers(fresh));
    EXPECT_EQ(test::dump_tables(fresh), test::dump_tables(db));
    // Kept once: the next open writes nothing.
    ASSERT_TRUE(settle_rushmore_careers(fresh));
    EXPECT_EQ(test::dump_tables(fresh), test::dump_tables(db));
}

TEST_F(Mountains, the_backfill_replays_the_closes_year_by_year) {
    test::exec_ok(db, "DELETE FROM players WHERE id > 9");
    write_careers(db, 2026, 2031);
    // Copied once the careers are written and before any close, so both saves start from the same
    // history and differ only in how the mountains are made.
    Db closed = test::copy_of(db);
    for (std::int64_t year = 2026; year <= 2031; ++year) {
        auto r = test::in_transaction(closed, close_rushmore, year);
        ASSERT_TRUE(r) << r.error().text();
    }
    ASSERT_FALSE(faces(closed, Scope::national()).empty());

    Db rebuilt = test::copy_of(db);
    ASSERT_TRUE(backfill_rushmore(rebuilt));
    EXPECT_EQ(events(rebuilt, Scope::national()), events(closed, Scope::national()));
    EXPECT_EQ(test::dump_tables(rebuilt), test::dump_tables(closed));
    expect_nation_view_from_head(rebuilt, 2031);

    // Either table holding a row, or a single closed season: nothing.
    Db one = test::history_save(2030, "postseason_wrap");
    add_past_player(one, 1, 1);
    add_season(one, 1, 2029, 1);
    // The line has 300 plate appearances, so it is the single closed season that stops the
    // backfill and not a lack of candidates.
    add_season_line(one, 1, 2029, 1, 300);
    const auto before = test::dump_tables(one);
    ASSERT_TRUE(backfill_rushmore(one));
    EXPECT_EQ(test::dump_tables(one), before);

    // The faces are gone but the events remain. A backfill that looked only at the faces would
    // replay the closes and write those events a second time.
    test::exec_ok(rebuilt, "DELETE FROM rushmore_faces");
    const auto events_only = test::dump_tables(rebuilt);
    ASSERT_TRUE(backfill_rushmore(rebuilt));
    EXPECT_EQ(test::dump_tables(rebuilt), events_only);
}

TEST_F(Mountains, a_failure_anywhere_in_the_backfill_or_an_unpick_changes_nothing) {
    test::exec_ok(db, "DELETE FROM players WHERE id > 9");
    write_careers(db, 2026, 2030);
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return backfill_rushmore(d); }, "backfill"),
              5u);

    test::exec_ok(db, "UPDATE game SET user_program_id = 1");
    // The pick and the user's program must both be in place, or the unpick would be refused early
    // and the sweep would not reach its writes. The floor of five statements guards against such a
    // short run.
    test::exec_ok(db,
                  "INSERT INTO rushmore_faces (scope, scope_id, player_id, year, picked_by) "
                  "VALUES ('program', 1, 9, 2032, 50)");
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return rushmore_unpick(d, 9); }, "unpick"),
              5u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

// The close as the only step of the move out of the postseason.
Result<RushmoreChanges> carve_step(Tx& tx, const Move& move) {
    // The year comes from the move, so the step closes the season that the save is leaving.
    return close_rushmore(tx, move.year());
}
// This step returns its changes, so it takes the third slot and leaves the second null. The array
// must come before the move below, which refers to it.
constexpr MoveStep kCarveOnly[] = {{"close_rushmore", nullptr, carve_step}};
constexpr PhaseMove kCarveMove[] = {{Phase::Postseason, {}, kCarveOnly}};

TEST(RushmoreClose, a_failure_at_any_statement_rolls_the_move_back) {
    Db db = test::history_save(2031, "postseason");
    for (std::int64_t id = 1; id <= 9; ++id)
        add_past_player(db, id, 1);
    write_careers(db, 2026, 2031);
    // Only 2031 is left for the move to close. The five closes before it give the save faces,
    // events and kept sums that a failed close could damage, so the rollback has something to
    // protect.
    for (std::int64_t year = 2026; year <= 2030; ++year)
        ASSERT_TRUE(test::in_transaction(db, close_rushmore, year));
    // The final names a champion, so the move sets out from a postseason that has been decided.
    test::exec_ok(db,
                  "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                  "VALUES (2031, 'final', 1, 'series', 90, 1)");
    // Each fault must undo the whole move, the phase change as well as the carving. The floor of
    // ten shows that the sweep went well into the close and did not stop at its first reads.
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return advance_phase(d, kCarveMove); }, "close"),
              10u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
