// Choosing a program: the preview of one program and the choice itself.
#include "world/programs.hpp"

#include <gtest/gtest.h>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "season/season_state.hpp"
#include "store/universe_json.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "world/roster.hpp"
#include "world/staff.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kProgram = 4;

// Builds the same world anew on each call, so a test may delete or overwrite rows without
// affecting the others.
OpenSave open_world() {
    return OpenSave{"pick", test::world_save(21, test::twelve_universe())};
}

TEST(ProgramPreview, shows_five_facilities_and_the_best_five_of_the_roster) {
    OpenSave save = open_world();
    const auto v = program_preview_command(save, kProgram);
    ASSERT_TRUE(v) << v.error().text();
    const auto& facilities = v->find("facilities")->as_array();
    ASSERT_EQ(facilities.size(), 5u);
    // Reading the label at a fixed index pins the order of the facilities as well as the wording.
    EXPECT_EQ(facilities[3].find("label")->as_string(), "Player Development Center");
    const auto& best = v->find("best")->as_array();
    ASSERT_EQ(best.size(), 5u);
    // Compares neighbours from the second entry on. Equal values pass, since ties are allowed.
    for (std::size_t i = 1; i < best.size(); ++i)
        EXPECT_GE(best[i - 1].find("ovr")->as_int(), best[i].find("ovr")->as_int());
    // The head coach must not appear in this list.
    for (const json::Value& a : v->find("assistants")->as_array())
        EXPECT_EQ(a.find("role")->as_string(), "assistant");
}

TEST(ProgramPreview, an_unknown_program_is_refused_in_words) {
    OpenSave save = open_world();
    // Zero, a negative id and one far too large get the same plain sentence, without the "save
    // file is damaged" that choose_program gives for a program it can't find.
    for (std::int64_t id : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{999999999}}) {
        const auto v = program_preview_command(save, id);
        ASSERT_FALSE(v) << id;
        EXPECT_EQ(v.error().text(), "no such program");
    }
}

TEST(ProgramPreview, a_bare_program_answers_zeros_and_an_empty_list) {
    OpenSave save = open_world();
    ASSERT_TRUE(save.conn.execute("DELETE FROM facilities WHERE program_id = ?1", kProgram));
    ASSERT_TRUE(save.conn.execute("DELETE FROM boosters WHERE program_id = ?1", kProgram));
    // The players stay in the table as departed, so the preview has to go by status and not just
    // by program.
    ASSERT_TRUE(save.conn.execute("UPDATE players SET status = 'departed' WHERE program_id = ?1",
                                  kProgram));
    const auto v = program_preview_command(save, kProgram);
    ASSERT_TRUE(v) << v.error().text();
    for (const json::Value& f : v->find("facilities")->as_array())
        EXPECT_EQ(f.find("level")->as_int(), 0);
    EXPECT_EQ(v->find("boosters")->as_int(), 0);
    // The total must be the number 0 even with no boosters to add up; a plain SQL SUM over no rows
    // would give NULL.
    EXPECT_EQ(v->find("booster_capacity")->as_int(), 0);
    EXPECT_TRUE(v->find("best")->as_array().empty());
}

TEST(ProgramPreview, equal_overalls_keep_the_roster_order) {
    OpenSave save = open_world();
    // The subquery below picks the lowest rostered id in each of three positions, which leaves one
    // pitcher, one catcher and one shortstop. The rest of the program's players become departed.
    Db& db = save.conn;
    // Three players left: a pitcher and a catcher rated alike, and a weaker shortstop.
    ASSERT_TRUE(
        db.execute("UPDATE players SET status = 'departed' WHERE program_id = ?1 AND id NOT IN "
                   "(SELECT MIN(id) FROM players WHERE program_id = ?1 AND status = 'rostered' "
                   "GROUP BY position HAVING position IN ('SP', 'C', 'SS'))",
                   kProgram));
    // With the ratings all at 500, pitcher and catcher come out with the same overall although
    // they are judged on different skills.
    ASSERT_TRUE(db.execute(
        "UPDATE players SET contact = 500, power = 500, eye = 500, speed = 500, c_glove = 500, "
        "if_glove = 500, of_glove = 500, arm = 500, stamina = 500, fastball = 500, "
        "offspeed = 500, control = 500, iq = 500 WHERE program_id = ?1 AND position <> 'SS'",
        kProgram));
    ASSERT_TRUE(db.execute(
        "UPDATE players SET contact = 200, power = 200, eye = 200, speed = 200, c_glove = 200, "
        "if_glove = 200, of_glove = 200, arm = 200 WHERE program_id = ?1 AND position = 'SS'",
        kProgram));
    const auto v = program_preview_command(save, kProgram);
    ASSERT_TRUE(v) << v.error().text();
    const auto& best = v->find("best")->as_array();
    // Three players give three entries; a short roster isn't padded to five.
    ASSERT_EQ(best.size(), 3u);
    // Catcher before pitcher is the roster order, which has to survive the sort by overall. The
    // shortstop comes last by rating alone.
    EXPECT_EQ(best[0].find("position")->as_string(), "C");
    EXPECT_EQ(best[1].find("position")->as_string(), "SP");
    EXPECT_EQ(best[2].find("position")->as_string(), "SS");
}

TEST(ChooseProgram, writes_the_trimmed_coach_and_the_game_row) {
    OpenSave save = open_world();
    Db& db = save.conn;
    // The first star unwraps the result and the second the optional inside it. The id is read
    // before the choice, so the query below proves that this very row was rewritten and not
    // replaced.
    const auto coach = **head_coach_id(db, kProgram);
    ASSERT_TRUE(choose_program(db, {kProgram, " \tAnn ", " Lee\n", 50, 49, 1}));
    using Row = std::tuple<std::string, std::string, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t, std::int64_t, std::int64_t>;
    // The names lose their blanks, tab and line break, and the salary is 0 because the user's
    // coach draws none. Hired year and hire prestige aren't part of the choice.
    EXPECT_EQ(*db.one<Row>("SELECT first_name, last_name, salary, hired_year, hire_prestige, "
                           "recruiting, scouting, development FROM coaches WHERE id = ?1",
                           coach),
              (Row{"Ann", "Lee", 0, 2027, 15, 50, 49, 1}));
    EXPECT_EQ(*head_coach_id(db, kProgram), coach);  // the same row, now the user's
    EXPECT_EQ(*db.one<std::int64_t>("SELECT user_program_id FROM game"), kProgram);
}

TEST(ChooseProgram, refusals_change_nothing) {
    OpenSave save = open_world();
    Db& db = save.conn;
    const auto before = test::dump_tables(db);
    struct Case {
        CoachChoice choice;
        std::string error;
    };
    const std::string split = "split all 100 points, 50 at most on any one rating";
    // The first four cases break the split in different ways: 50 + 50 + 0 makes 100 but leaves a
    // rating at zero, 34 + 33 + 34 makes 101, 51 is over the limit, and -1 + 100 + 1 makes 100
    // with values out of range. The fourth also has empty names, which shows that the ratings are
    // checked before the names.
    const Case cases[] = {
        {{kProgram, "Ann", "Lee", 50, 50, 0}, split},
        {{kProgram, "Ann", "Lee", 34, 33, 34}, split},
        {{kProgram, "Ann", "Lee", 51, 48, 1}, split},
        {{kProgram, "", "", -1, 100, 1}, split},
        {{kProgram, "  ", "Lee", 34, 33, 33}, "enter a first and last name"},
        {{99, "Ann", "Lee", 34, 33, 33}, "save file is damaged: program 99 has no head coach"},
    };
    // The cases share one save, so the dump after the loop covers them together.
    for (const Case& c : cases)
        EXPECT_EQ(choose_program(db, c.choice).error().text(), c.error);
    EXPECT_EQ(test::dump_tables(db), before);

    ASSERT_TRUE(choose_program(db, {kProgram, "Ann", "Lee", 34, 33, 33}));
    const auto chosen = test::dump_tables(db);
    // The split and the names are valid and the program is a different one, so the refusal comes
    // from the earlier choice: a save takes one program for good.
    EXPECT_EQ(choose_program(db, {5, "Bo", "Day", 34, 33, 33}).error().text(),
              "this save already has a program");
    EXPECT_EQ(test::dump_tables(db), chosen);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

TEST(TierUniverseCommand, answers_the_tiers_with_programs_in_the_order_sent) {
    // No save is installed here. The command works on the universe in its arguments, so it must
    // answer before a save is open.
    Session session;
    Invoker invoker(game_commands(), session, 2);
    json::Value args = json::Object{};
    args.add("universe", serialize_universe(test::twelve_universe()));
    const Answer answer = invoker.call("tier_universe", std::move(args));
    ASSERT_TRUE(answer) << answer.error();
    const auto& conferences = answer->find("conferences")->as_array();
    ASSERT_EQ(conferences.size(), 2u);
    EXPECT_EQ(json::write(conferences[1]), R"({"abbrev":"T2","name":"Tier 2"})");
    const auto& programs = answer->find("programs")->as_array();
    ASSERT_EQ(programs.size(), 12u);
    EXPECT_EQ(programs[0].find("school")->as_string(), "School 00");
    // The first program sent lands in the second tier and the last one in the first, so the list
    // isn't regrouped by tier.
    EXPECT_EQ(programs[0].find("conference")->as_string(), "T2");
    EXPECT_EQ(programs[11].find("conference")->as_string(), "T1");

    // An empty object is a valid call without the key, and the message names both the command and
    // what it lacks.
    EXPECT_EQ(invoker.call("tier_universe", json::Object{}).error(),
              "command tier_universe missing required key universe");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
