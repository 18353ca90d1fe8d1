// The Home page's one read: the record tile's figures and the week's main
// series as tables, every member the same answer as its own command, and a
// failed statement anywhere either failing the read or costing only one of
// the members the page drops quietly.
#include "home/home_read.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "career/mandate_view.hpp"
#include "records/leaders_commands.hpp"
#include "results/box_score.hpp"
#include "results/play_days.hpp"
#include "results/postseason_run.hpp"
#include "roster/roster_views.hpp"
#include "season/rpi_moves.hpp"
#include "season/standings.hpp"
#include "season/week_notes.hpp"
#include "stats/team_ranks.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Checks the Home page's figures first on small tables, then its whole read on a played league.
// record_figures and series_opponent are given rows built here, while home_week_command runs on a
// save and each member is compared with the command that answers it alone. The last test makes
// statements fail one after another to see how far each failure reaches. The league is played once
// for the suite and each test works on its own copy, so a test may change the phase or inject
// failures freely.
ScheduleRow result(std::uint32_t runs_for, std::uint32_t runs_against, bool home = false) {
    ScheduleRow r;
    r.home = home;
    r.runs_for = runs_for;
    r.runs_against = runs_against;
    return r;
}

// A row with no runs set is how a game still to be played looks to record_figures.
ScheduleRow unplayed() {
    return {};
}

// A bar's height is its margin as a percentage of the largest margin, with 8 as the least. For
// 5-1, 2-3, 4-3 and 9-0 the margins are 4, 1, 1 and 9, so the bars are 44.4, 11.1, 11.1 and 100,
// and the differential is 4 - 1 + 1 + 9 = 13. After a 100-0 game a one-run win would come to 1 and
// is raised to 8. With only a tie the largest margin is 0, and the bar must still be 8.
TEST(HomeRead, record_figures_over_the_played_games) {
    struct Case {
        const char* name;
        std::vector<ScheduleRow> games;
        std::vector<RecordBar> bars;
        std::int64_t run_differential;
    };
    const std::vector<Case> cases = {
        {"before the first game", {unplayed(), unplayed()}, {}, 0},
        {"the differential sums every margin",
         {result(5, 1), result(2, 3), result(4, 3), result(9, 0)},
         {{true, 4.0 / 9 * 100}, {false, 1.0 / 9 * 100}, {true, 1.0 / 9 * 100}, {true, 100}},
         13},
        {"a negative differential", {result(1, 4)}, {{false, 100}}, -3},
        {"bars scale to the largest margin, won or lost",
         {result(1, 0), result(0, 9)},
         {{true, 100.0 / 9}, {false, 100}},
         -8},
        {"a tenth of the largest margin",
         {result(10, 0), result(1, 0)},
         {{true, 100}, {true, 10}},
         11},
        {"a small margin keeps the least bar",
         {result(100, 0), result(1, 0)},
         {{true, 100}, {true, 8}},
         101},
        // A stored tie goes to the away side, as the standings count it.
        {"a tie at home is a loss of the least bar", {result(3, 3, true)}, {{false, 8}}, 0},
        {"a tie on the road is a win", {result(3, 3)}, {{true, 8}}, 0},
        {"unplayed games are skipped",
         {result(2, 0), unplayed(), result(0, 4)},
         {{true, 50}, {false, 100}},
         -2},
    };
    for (const Case& c : cases) {
        const RecordFigures f = record_figures(c.games);
        EXPECT_EQ(f.run_differential, c.run_differential) << c.name;
        // The sizes must match before the loop below indexes both lists.
        ASSERT_EQ(f.bars.size(), c.bars.size()) << c.name;
        for (std::size_t i = 0; i < f.bars.size(); ++i) {
            EXPECT_EQ(f.bars[i].win, c.bars[i].win) << c.name << " bar " << i;
            // Heights such as 100 / 9 can differ in the last bits with the order of the
            // operations, so the comparison allows for rounding.
            EXPECT_DOUBLE_EQ(f.bars[i].height, c.bars[i].height) << c.name << " bar " << i;
        }
    }
    // Margins of 1 and 4 give 25 and 100. Whole heights are still written with a decimal, while
    // the differential is a plain integer.
    EXPECT_EQ(
        json::write(record_figures_json(record_figures(std::vector{result(2, 1), result(0, 4)}))),
        R"({"bars":[{"win":true,"height":25.0},{"win":false,"height":100.0}],)"
        R"("run_differential":-3})");
}

TEST(HomeRead, the_series_is_the_opponent_met_most_the_last_met_on_equal_counts) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> opponents;
        std::optional<std::int64_t> series;
    };
    // The count decides first, so one midweek game after three against program 9 does not take the
    // series. Only equal counts look at the order, as in 9, 9, 4, 4, where 4 was met last. No
    // games give no opponent.
    const std::vector<Case> cases = {
        {"no games", {}, std::nullopt},
        {"a weekend series and a midweek game", {4, 9, 9, 9}, 9},
        {"one game each: the last", {4, 9}, 9},
        {"two and two: the one met last", {9, 9, 4, 4}, 4},
        {"the midweek game after the series", {9, 9, 9, 4}, 9},
    };
    for (const Case& c : cases) {
        std::vector<HomeGame> games;
        for (const std::int64_t id : c.opponents) {
            HomeGame g;
            g.opponent_id = id;
            games.push_back(g);
        }
        EXPECT_EQ(series_opponent(games), c.series) << c.name;
    }
}

// The league two weeks into its season, with the user's program.
class HomeReadSeason : public ::testing::Test {
  protected:
    static constexpr std::int64_t kProgram = 4;
    static constexpr std::int32_t kWeek = 2;

    // Playing two weeks is the costly part, so it is done once here and not for each test.
    static void SetUpTestSuite() {
        Db db = test::league_season_save(0x40e2ULL);
        test::set_user_program(db, kProgram);
        // Counting from the year's first game day, first + 13 is the fourteenth day, the end of
        // the second week, which is what kWeek stands for.
        const auto first = *db.one<std::int32_t>("SELECT MIN(day) FROM games WHERE year = 2027");
        auto played = play_days(db, first + 13);
        ASSERT_TRUE(played) << played.error().text();
        // Kept behind a pointer so that TearDownTestSuite can close the database itself and not
        // leave it to the end of the program.
        played_ = new Db(std::move(db));
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }

    // An error becomes text that no JSON answer can equal, so a failing command shows its reason
    // in the comparison.
    static std::string answer_of(Result<json::Value> r) {
        return r ? json::write(*r) : "error: " + r.error().text();
    }

    // A new copy for every test, since the fixture object is built anew each time. The played
    // original is never changed.
    OpenSave save{"home", test::copy_of(*played_)};
    static inline Db* played_ = nullptr;
};

// Both sides are compared as written JSON, so keys and their order must agree too. The asserts for
// games, an opponent and a played game come first, because two empty answers would match and prove
// nothing.
TEST_F(HomeReadSeason, every_member_is_its_own_commands_answer) {
    const json::Value v = *home_week_command(save, kProgram, kWeek);
    // An absent key reads as "missing", which keeps it apart from a member that is present and
    // null.
    const auto member = [&](std::string_view key) {
        const json::Value* m = v.find(key);
        return m ? json::write(*m) : "missing";
    };
    const json::Value& schedule = *v.find("schedule");
    ASSERT_GT(schedule.as_array().size(), 0u);
    const json::Value* opponent = v.find("series_opponent");
    ASSERT_TRUE(opponent && !opponent->is_null());
    const json::Value& games = *v.find("games");
    ASSERT_GT(games.as_array().size(), 0u);

    // The last played game is the one the box score answers.
    std::int64_t last = 0;
    // Later rows overwrite earlier ones, so this ends on the last row of the schedule that has
    // runs.
    for (const json::Value& g : schedule.as_array())
        if (!g.find("runs_for")->is_null()) last = g.find("id")->as_int();
    ASSERT_NE(last, 0);

    EXPECT_EQ(member("schedule"), answer_of(schedule_command(save, kProgram)));
    EXPECT_EQ(member("standings"), answer_of(standings_command(save)));
    EXPECT_EQ(member("rpi_moves"), answer_of(rpi_moves_command(save, kWeek)));
    EXPECT_EQ(member("week_notes"), answer_of(week_notes_command(save, kWeek)));
    EXPECT_EQ(member("mandate"), answer_of(mandate_command(save)));
    EXPECT_EQ(member("leaders"),
              answer_of(leaders_command(save, Span::season(2027), Scope::program(kProgram))));
    EXPECT_EQ(member("roster"), answer_of(roster_command(save, kProgram)));
    EXPECT_EQ(member("last_box"), answer_of(box_score_command(save, last)));
    EXPECT_EQ(member("postseason_run"), "null");
    const json::Value& ranks = *v.find("ranks");
    EXPECT_EQ(json::write(*ranks.find("ours")), answer_of(team_ranks_command(save, kProgram)));
    // The other side of the ranks belongs to series_opponent, so this also ties the two members to
    // the same program.
    EXPECT_EQ(json::write(*ranks.find("theirs")),
              answer_of(team_ranks_command(save, opponent->as_int())));
    EXPECT_NE(member("mandate"), "null");

    // In the postseason the run is the user's run as its command answers it.
    ASSERT_TRUE(save.conn.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
    const json::Value later = *home_week_command(save, kProgram, kWeek);
    EXPECT_EQ(json::write(*later.find("postseason_run")), answer_of(postseason_run_command(save)));
    EXPECT_NE(json::write(*later.find("postseason_run")), "null");

    // Without a week the moves and the notes answer empty.
    const json::Value bare = *home_week_command(save, kProgram, std::nullopt);
    EXPECT_EQ(json::write(*bare.find("rpi_moves")), "[]");
    EXPECT_EQ(json::write(*bare.find("week_notes")), "[]");
}

// Fails each statement of the read in turn and sorts what each failure cost:
// the whole read, or one member left empty, with its text on the list of
// errors unless it is one the page drops quietly. Answers the members dropped.
std::set<std::string> members_dropped_one_by_one(OpenSave& save, std::int64_t program,
                                                 std::int32_t week) {
    // The home week's own failure empties every member drawn from its games.
    const std::set<std::string> week_keys = {"games",           "rpi",  "streak", "last_ten",
                                             "series_opponent", "ranks"};
    // Members whose failure must leave the list of errors empty. Every other dropped member must
    // add exactly one text to it.
    const std::set<std::string> quiet = {"week_notes", "mandate"};
    // The answer without any failure is what every later answer is measured against, so it has to
    // be free of errors itself.
    const json::Value full = *home_week_command(save, program, week);
    EXPECT_EQ(json::write(*full.find("errors")), "[]");
    std::set<std::string> dropped;
    bool answered = false;
    std::uint64_t failed = 0;
    // Each pass lets the nth statement of the read fail, beginning with the first. There is no
    // count of statements to go by: if the read ran 50, pass 51 would reach none and end the loop.
    for (std::uint64_t n = 1;; ++n) {
        if (n >= 20000u) {
            ADD_FAILURE() << "the read never finished without the failure";
            break;
        }
        save.conn.fail_statement(n);
        auto r = home_week_command(save, program, week);
        // Switched off at once, so the failure cannot reach a statement outside this read.
        save.conn.fail_statement(0);
        if (!r) {
            // Only the schedule and the standings fail the read, and they are
            // read before anything else.
            EXPECT_FALSE(answered) << "statement " << n << " failed the read: " << r.error().text();
            EXPECT_FALSE(r.error().text().empty()) << n;
            ++failed;
            continue;
        }
        answered = true;
        std::set<std::string> changed;
        for (const json::Member& m : full.as_object())
            if (m.key != "errors" && json::write(*r->find(m.key)) != json::write(m.value))
                changed.insert(m.key);
        const std::string errors = json::write(*r->find("errors"));
        // An answer equal to the full one is taken as the end. A failure that left no trace would
        // therefore stop the loop early, and the members after it would be absent from the
        // returned set, which the caller would notice.
        if (changed.empty()) {
            EXPECT_EQ(errors, "[]") << n;
            break;  // the nth statement was never reached
        }
        // Changed games mean that the home week itself failed, and its dependents are gathered
        // under one name. Otherwise a single member is expected, so ranks failing alone is
        // reported as ranks.
        const std::string member = changed.contains("games") ? "home_week" : *changed.begin();
        dropped.insert(member);
        if (member == "home_week") {
            for (const std::string& key : changed)
                EXPECT_TRUE(week_keys.contains(key)) << key << " changed at statement " << n;
            EXPECT_EQ(json::write(*r->find("games")), "[]") << n;
            EXPECT_EQ(json::write(*r->find("rpi")), "[]") << n;
            EXPECT_EQ(json::write(*r->find("series_opponent")), "null") << n;
        } else {
            EXPECT_EQ(changed.size(), 1u) << member << " and more changed at statement " << n;
            // A dropped member is null or an empty list, never a part of its answer.
            const std::string got = json::write(*r->find(member));
            EXPECT_TRUE(got == "null" || got == "[]") << member << ": " << got;
        }
        if (quiet.contains(member)) {
            EXPECT_EQ(errors, "[]") << member << " failed aloud at statement " << n;
        } else {
            const json::Array& list = r->find("errors")->as_array();
            EXPECT_EQ(list.size(), 1u) << member << ": " << errors;
            EXPECT_TRUE(!list.empty() && list[0].as_string().starts_with("database error"))
                << member << ": " << errors;
        }
    }
    // At least one statement must have failed the whole read, or the check on the order above was
    // never put to use.
    EXPECT_GT(failed, 0u);
    return dropped;
}

TEST_F(HomeReadSeason, a_failed_statement_fails_the_read_or_costs_only_its_member) {
    const json::Value full = *home_week_command(save, kProgram, kWeek);
    // A member that is already empty cannot be seen to drop, and its failure would look like the
    // end of the loop. Hence these must hold something first.
    ASSERT_FALSE(json::write(*full.find("week_notes")) == "[]");
    ASSERT_FALSE(json::write(*full.find("ranks")) == "null");
    // The full set is compared, so a member that is never dropped fails the test just as an
    // unexpected one does. home_week stands for all the members drawn from the week's games.
    const std::set<std::string> season = {"home_week", "ranks",   "rpi_moves", "week_notes",
                                          "mandate",   "leaders", "roster",    "last_box"};
    EXPECT_EQ(members_dropped_one_by_one(save, kProgram, kWeek), season);

    // The postseason reads one more member, so the whole sweep runs again, and that member must
    // also fail by itself and aloud.
    ASSERT_TRUE(save.conn.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
    std::set<std::string> postseason = season;
    postseason.insert("postseason_run");
    EXPECT_EQ(members_dropped_one_by_one(save, kProgram, kWeek), postseason);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
