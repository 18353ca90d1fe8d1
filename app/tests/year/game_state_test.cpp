// The game-state record: weeks, the phase test, the Game Day slot, the
// postseason standing, the naming and the JSON form.
#include "year/game_state.hpp"

#include <gtest/gtest.h>

#include "store/universe_json.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "world/staff.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x9a3e;
// The program set_phase makes the user's unless a test passes another id, so a game or bracket
// listing 3 involves the user and one without it does not.
constexpr std::int64_t kUser = 3;

// GoogleTest builds a new fixture object for each test, so every test edits its own db_ and leaves
// nothing behind for the next. Tests write rows with plain SQL and then call state(), which loads
// the whole record again, so each expectation sees the edits made just before it.
class GameStateTest : public ::testing::Test {
  protected:
    // The assertion returns only from this helper, so after a failed statement the test carries
    // on; the SQL is printed to show which edit did not happen.
    void exec(std::string_view sql) {
        auto r = db_.exec(sql);
        ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
    }
    // Leaving out the runs stores NULL, which is how these tests mark a game as not yet played.
    // The check inside is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::int64_t game(std::int32_t day, std::int64_t home, std::int64_t away,
                      std::optional<std::int64_t> home_runs = std::nullopt,
                      std::optional<std::int64_t> away_runs = std::nullopt,
                      std::string_view stage = "regular", bool managed = false,
                      std::optional<std::int64_t> bracket = std::nullopt) {
        // The values are bound by position, not by name: the bracket goes third, right after the
        // stage, although it is the last parameter of the function.
        auto r = db_.execute(
            "INSERT INTO games (year, day, stage, bracket_id, home_id, away_id, home_runs, "
            "away_runs, managed) VALUES (2027, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            day, stage, bracket, home, away, home_runs, away_runs, managed);
        EXPECT_TRUE(r) << r.error().text();
        return db_.last_insert_rowid();
    }
    // Seeds follow the order of the teams, starting at 1. Without a champion the column stays
    // NULL, which means the bracket is still undecided.
    std::int64_t bracket(std::string_view stage, std::string_view format,
                         std::vector<std::int64_t> teams,
                         std::optional<std::int64_t> champion = std::nullopt) {
        auto r = db_.execute(
            "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
            "VALUES (2027, ?1, 1, ?2, 120, ?3)",
            stage, format, champion);
        EXPECT_TRUE(r) << r.error().text();
        // The id has to be read before the loop, because each bracket_teams insert may change the
        // last inserted row id.
        const std::int64_t id = db_.last_insert_rowid();
        for (std::size_t i = 0; i < teams.size(); ++i)
            EXPECT_TRUE(db_.execute(
                "INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES (?1, ?2, ?3)", id,
                static_cast<std::int64_t>(i + 1), teams[i]));
        return id;
    }
    // A failed load is recorded and an empty GameState returned, so the test goes on without
    // reading a missing value. Tests that expect an error call load_game_state themselves.
    GameState state() {
        auto s = load_game_state("s", db_);
        EXPECT_TRUE(s) << s.error().text();
        return s ? *s : GameState{};
    }
    // Each call writes both columns: leaving out the second argument puts kUser back, and
    // std::nullopt takes the user's program away.
    void set_phase(std::string_view phase, std::optional<std::int64_t> user = kUser) {
        ASSERT_TRUE(db_.execute("UPDATE game SET phase = ?1, user_program_id = ?2", phase, user));
    }

    Db db_ = test::world_save(kSeed, test::twelve_universe());
};

// The next day is the earliest day with an unplayed game, and the week is that day divided by 7,
// rounded down, plus 1: day 6 gives 0 + 1 = 1, day 7 gives 1 + 1 = 2.
TEST_F(GameStateTest, day_six_is_week_one_and_day_seven_week_two) {
    const std::int64_t d0 = game(0, 1, 2);
    const std::int64_t d6 = game(6, 3, 4);
    game(7, 5, 6);
    EXPECT_EQ(state().next_day, 0);
    EXPECT_EQ(state().week, 1);
    // With day 0 played the next day becomes 6, the last day of week 1, so the week must not move
    // yet.
    exec(fmt::format("UPDATE games SET home_runs = 1, away_runs = 0 WHERE id = {}", d0));
    EXPECT_EQ(state().week, 1);
    exec(fmt::format("UPDATE games SET home_runs = 1, away_runs = 0 WHERE id = {}", d6));
    EXPECT_EQ(state().next_day, 7);
    EXPECT_EQ(state().week, 2);
    // There is no WHERE, so all three games now have a score. With nothing left to play, both the
    // day and the week are empty rather than zero.
    exec("UPDATE games SET home_runs = 2, away_runs = 1");
    EXPECT_FALSE(state().next_day);
    EXPECT_FALSE(state().week);
}

// One save walks through the phases and keeps the rows of the earlier ones, so each phase also has
// to ignore what does not concern it.
TEST_F(GameStateTest, phase_test_by_phase) {
    // The preseason can only be left once the user has a program.
    set_phase("preseason", std::nullopt);
    EXPECT_FALSE(state().can_advance);
    set_phase("preseason");
    EXPECT_TRUE(state().can_advance);

    set_phase("regular_season");
    const std::int64_t g = game(1, 1, 2);
    // This conference game stays unplayed to the end of the test. It would hold the regular season
    // back if the stage were not looked at.
    game(99, 1, 2, std::nullopt, std::nullopt, "conference");
    EXPECT_FALSE(state().can_advance);
    exec(fmt::format("UPDATE games SET home_runs = 3, away_runs = 2 WHERE id = {}", g));
    EXPECT_TRUE(state().can_advance);  // only regular-season games count

    set_phase("postseason");
    // A final without a champion holds the postseason. No game rows are needed, and the champion
    // set below is not the user's program: the title only has to be decided.
    const std::int64_t final_bracket = bracket("final", "series", {1, 2});
    EXPECT_FALSE(state().can_advance);
    exec(fmt::format("UPDATE brackets SET champion_id = 2 WHERE id = {}", final_bracket));
    EXPECT_TRUE(state().can_advance);

    set_phase("recruiting");
    // Week 5 is still the signing week; week 6 is the one the next test calls done, and only then
    // may the phase end.
    exec("UPDATE game SET recruiting_week = 5");
    EXPECT_FALSE(state().can_advance);
    exec("UPDATE game SET recruiting_week = 6");
    EXPECT_TRUE(state().can_advance);

    // These phases wait for nothing, not even a user's program, hence the nullopt.
    for (const char* always :
         {"program_investment", "roster_attrition", "class_rankings", "development"}) {
        set_phase(always, std::nullopt);
        EXPECT_TRUE(state().can_advance) << always;
    }
}

// The weeks sit at the edges of each stage: 1 and 4 are the ends of pitching, 5 is signing and 6
// is done. Week 0 and the out-of-range 9 both read as closed, while recruiting_week still passes
// the stored number through unchanged.
TEST_F(GameStateTest, names_the_recruiting_stage_of_the_stored_week) {
    set_phase("recruiting");
    for (const auto& [week, word] : std::vector<std::pair<int, std::string>>{{0, "closed"},
                                                                             {1, "pitching"},
                                                                             {4, "pitching"},
                                                                             {5, "signing"},
                                                                             {6, "done"},
                                                                             {9, "closed"}}) {
        exec(fmt::format("UPDATE game SET recruiting_week = {}", week));
        const json::Value v = game_state_json(state());
        EXPECT_EQ(v.find("recruiting_stage")->as_string(), word) << week;
        EXPECT_EQ(v.find("recruiting_week")->as_int(), week);
    }
}

TEST_F(GameStateTest, a_fired_coach_blocks_the_season_review_until_he_moves) {
    set_phase("postseason_wrap");
    // The star unwraps the result of the query. What is left is an optional id, checked on the
    // next line, since a program may have no head coach.
    const auto coach = *head_coach_id(db_, kUser);
    ASSERT_TRUE(coach);
    EXPECT_TRUE(state().can_advance);  // no evaluation
    // Earlier evaluations are deleted first, so the outcome passed here is the only one the phase
    // test can find.
    const auto evaluate = [&](std::int64_t program, std::string_view outcome) {
        exec("DELETE FROM evaluations");
        auto r = db_.execute(
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, 2027, ?2, 0, 0, 0, 50, 1, ?3)",
            *coach, program, outcome);
        ASSERT_TRUE(r) << r.error().text();
    };
    evaluate(kUser, "fired");
    EXPECT_FALSE(state().can_advance);
    evaluate(kUser, "kept");
    EXPECT_TRUE(state().can_advance);
    evaluate(kUser, "retired");
    EXPECT_TRUE(state().can_advance);
    // He took the job at another program, which is now the user's.
    evaluate(kUser, "fired");
    // The coach moves first and the former head coach of program 7 is released second. The id test
    // in the second statement keeps it from releasing the man who just arrived, and program 7 ends
    // up with one head coach.
    exec(fmt::format("UPDATE coaches SET program_id = 7 WHERE id = {}", *coach));
    exec("UPDATE coaches SET program_id = NULL WHERE program_id = 7 AND role = 'head' AND id <> " +
         std::to_string(*coach));
    // The fired evaluation for program 3 is still stored, yet it no longer blocks once the coach
    // and the user are both at program 7.
    set_phase("postseason_wrap", 7);
    EXPECT_TRUE(state().can_advance);
}

TEST_F(GameStateTest, game_day_slot) {
    set_phase("regular_season");
    game(1, 1, 2);
    // Both games are on day 1, so day 1 is the next day to play and the managed game is due on it.
    const std::int64_t managed = game(1, kUser, 4, std::nullopt, std::nullopt, "regular", true);
    EXPECT_EQ(state().game_day, (GameDaySlot{managed, false}));

    // Not marked managed: nothing to show.
    exec(fmt::format("UPDATE games SET managed = 0 WHERE id = {}", managed));
    EXPECT_FALSE(state().game_day);
    // Managed, but the league still has an earlier day to play.
    exec(fmt::format("UPDATE games SET managed = 1, day = 4 WHERE id = {}", managed));
    EXPECT_FALSE(state().game_day);

    // A live game shows as started in any phase.
    set_phase("preseason");
    exec(fmt::format(
        "INSERT INTO live_games (game_id, user_side, sides, actions) VALUES ({}, 0, '', '')",
        managed));
    // The managed game is still on day 4 behind an unplayed day 1, and the phase is the preseason,
    // yet the live row alone fills the slot and sets its started flag.
    EXPECT_EQ(state().game_day, (GameDaySlot{managed, true}));
}

// The steps build on each other: rows from earlier stages stay in place, so the order of the edits
// matters.
TEST_F(GameStateTest, standing_in_the_postseason) {
    set_phase("regular_season");
    EXPECT_FALSE(state().standing);
    set_phase("postseason");
    // Only conference tournaments so far: everyone is alive, even a loser.
    const std::int64_t conf = bracket("conference", "double_elim", {kUser, 1}, 1);
    EXPECT_EQ(state().standing, Standing::Alive);

    // A national bracket without the user: out.
    const std::int64_t regional = bracket("regional", "double_elim", {1, 2, 4, 5});
    EXPECT_EQ(state().standing, Standing::Out);
    (void)conf;

    // The team rows go before the bracket they point to. After this the regional created next is
    // the only one.
    exec("DELETE FROM bracket_teams WHERE bracket_id = " + std::to_string(regional));
    exec("DELETE FROM brackets WHERE id = " + std::to_string(regional));
    const std::int64_t mine = bracket("regional", "double_elim", {kUser, 1, 2, 4});
    game(120, kUser, 1, 1, 5, "regional", false, mine);
    EXPECT_EQ(state().standing, Standing::Alive);  // one loss in double elimination
    // The user is the visitor here and loses 3 to 7, after losing 1 to 5 at home. Losses count on
    // either side, and the second one ends a double elimination.
    game(121, 2, kUser, 7, 3, "regional", false, mine);
    EXPECT_EQ(state().standing, Standing::Out);

    // Both losses are still stored, but a bracket won by the user outweighs them.
    exec(fmt::format("UPDATE brackets SET champion_id = {} WHERE id = {}", kUser, mine));
    EXPECT_EQ(state().standing, Standing::Alive);  // won it, waiting for the next stage

    const std::int64_t series = bracket("super", "series", {kUser, 5});
    // A loss in a series does not end it; the user is only out once the bracket names the other
    // team as champion.
    game(130, 5, kUser, 4, 2, "super", false, series);
    EXPECT_EQ(state().standing, Standing::Alive);
    exec(fmt::format("UPDATE brackets SET champion_id = 5 WHERE id = {}", series));
    EXPECT_EQ(state().standing, Standing::Out);

    exec(fmt::format("UPDATE brackets SET champion_id = {} WHERE id = {}", kUser, series));
    const std::int64_t final_bracket = bracket("final", "single", {kUser, 6});
    game(140, 6, kUser, 3, 1, "final", false, final_bracket);
    EXPECT_EQ(state().standing, Standing::Out);  // one loss ends a single game
    // The score becomes 0 to 1 in the user's favour, so the game agrees with the champion set
    // next. Winning the final gives Champion, where winning an earlier stage gave only Alive.
    exec(fmt::format("UPDATE games SET home_runs = 0 WHERE bracket_id = {}", final_bracket));
    exec(fmt::format("UPDATE brackets SET champion_id = {} WHERE id = {}", kUser, final_bracket));
    EXPECT_EQ(state().standing, Standing::Champion);
}

TEST_F(GameStateTest, naming_fills_real_world_gaps_only_for_the_real_world_universe) {
    const std::string real_gold = real_world_naming().find("gold_glove")->as_string();
    // The stored naming holds one key. That key must win, and the missing ones are filled
    // according to the universe's name.
    exec("UPDATE game SET universe = 'Dire Divar 2027', naming = '{\"series\":\"Ours\"}'");
    EXPECT_EQ(state().naming.gold_glove, real_gold);
    EXPECT_EQ(state().naming.series, "Ours");
    // The naming column is unchanged; only the universe differs, so the same gap is now filled
    // from the defaults.
    exec("UPDATE game SET universe = 'Elsewhere'");
    EXPECT_EQ(state().naming.gold_glove, default_naming().gold_glove);
    exec("UPDATE game SET universe = NULL, naming = NULL");
    EXPECT_EQ(state().naming, default_naming());
    // Text that cannot be parsed is an error and does not fall back to the defaults, unlike NULL
    // above.
    exec("UPDATE game SET naming = 'not json'");
    EXPECT_EQ(load_game_state("s", db_).error().kind, ErrorKind::Damaged);
}

TEST_F(GameStateTest, json_keys_in_order_and_a_missing_row_is_damage) {
    const std::string text = json::write(game_state_json(state()));
    std::vector<std::size_t> at;
    for (const char* key :
         {"\"naming\":", "\"save_id\":", "\"name\":", "\"year\":", "\"phase\":",
          "\"user_program_id\":", "\"transfers_enabled\":", "\"next_day\":", "\"week\":",
          "\"can_advance\":", "\"recruiting_week\":", "\"recruiting_stage\":", "\"signing_wave\":",
          "\"game_day\":", "\"standing\":", "\"promotion\":"}) {
        // "name" also ends other keys; look after the naming object.
        const std::size_t from = at.empty() ? 0 : at.back() + 1;
        // Each search starts one character past the previous match, so a key that appears only too
        // early is reported as missing. This is what enforces the order.
        at.push_back(text.find(key, from));
        ASSERT_NE(at.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // Empty optionals are written as null rather than left out, and the closing brace in the
    // pattern shows that promotion is the last key.
    EXPECT_NE(text.find("\"game_day\":null,\"standing\":null,\"promotion\":0}"), std::string::npos)
        << text;

    exec("DELETE FROM game");
    EXPECT_EQ(load_game_state("s", db_).error().text(), "save file is damaged: missing game row");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
