// The boosters step on the twelve-program league with hand-set season rows.
#include "budget/boosters_step.hpp"

#include <gtest/gtest.h>

#include "budget/budget_support.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::count_of;

// The year the step closes. Newcomers are expected with the year after it (2028) and leavers with
// left_year 2027. The SQL texts below spell these years out, so a change here has to be made there
// too.
constexpr std::int64_t kClosing = 2027;

// Each test gets its own save, since gtest builds a new fixture object per test. SetUp gives
// programs 1 to 11 a season in the closing year, the test then bends the rows it cares about,
// run() applies the step once, and SQL counts judge the result. Most checks count the rows that
// break a rule and expect 0.
class BoostersStep : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every program but 12 had a season; 1 won it all, 2 went out early.
        for (std::int64_t p = 1; p <= 11; ++p) {
            // Program 1 is the champion, 2 to 4 finish in a regional and 5 to 11 get "none". The
            // tests rely on this split: a postseason wish can be met only by programs 1 to 4.
            const std::string_view finish = p == 1 ? "champion" : p <= 4 ? "regional" : "none";
            // Wins rise with the id over a fixed 50 games: program 1 is 21-29, program 11 is
            // 31-19. The champion's losing record is what costs its boosters 2 points in the
            // stayers test.
            auto r = db.execute(
                "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
                "prestige_before, prestige_after) VALUES (?1, ?2, ?3, ?4, 0, 0, ?5, ?6, 0, 0)",
                p, kClosing, 20 + p, 30 - p, p == 1 ? 1 : 2, finish);
            ASSERT_TRUE(r) << r.error().text();
        }
    }
    // Empty standings offer no former players. A failed ASSERT leaves only this helper, so the
    // calling test goes on to its own checks with the failure already recorded.
    void run(const AlumniStandings& standings = {}) {
        const auto r = test::in_transaction(db, update_boosters, 0x5eed, kClosing, standings);
        ASSERT_TRUE(r) << r.error().text();
    }

    Db db = test::budget_phase_save();
};

TEST_F(BoostersStep, the_same_save_and_year_give_the_same_boosters) {
    // The copy has to be taken before run(), so that both saves enter the step with the same rows.
    Db twin = test::copy_of(db);
    run();
    ASSERT_TRUE(test::in_transaction(twin, update_boosters, 0x5eed, kClosing, AlumniStandings{}));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole table dumps.
    EXPECT_TRUE(test::dump_tables(db)["boosters"] == test::dump_tables(twin)["boosters"]);
    // At least one newcomer must exist; otherwise equal tables could just mean that the step drew
    // nothing.
    EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM boosters WHERE joined_year = 2028"), 0);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM boosters WHERE joined_year NOT IN (2027, 2028)"),
              0);
}

TEST_F(BoostersStep, stayers_and_leavers_are_written_as_they_go) {
    // One wish and one enthusiasm for everybody make the outcome computable: any later difference
    // between boosters comes from their program's season or from leaving.
    test::exec_ok(db, "UPDATE boosters SET wish = 'win it all', enthusiasm = 60");
    run();
    // Program 12 had no season: untouched.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id = 12 AND "
                       "(prior_enthusiasm IS NOT NULL OR wish != 'win it all')"),
              0);
    // Unreadable wishes are the postseason: met by programs 1-4, recorded by stayers only.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id BETWEEN 1 AND 11 AND "
                       "wish = 'win it all'"),
              0);
    // The step has to record at least one met wish, or the check after this one would pass on a
    // table with none.
    EXPECT_GT(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE met_wish = 'postseason' AND "
                       "met_year = 2027 AND program_id BETWEEN 1 AND 4"),
              0);
    // Leavers have a NULL program_id, so this covers both them and the programs that missed the
    // postseason, 12 included.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE met_wish IS NOT NULL AND "
                       "(program_id IS NULL OR program_id > 4)"),
              0);
    // The champion's stayers: 60 + 15 + 20 + the reaction to 21-29 (-2), below the cap.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id = 1 AND joined_year = "
                       "2027 AND (enthusiasm != 93 OR prior_enthusiasm != 60)"),
              0);
    // Leavers keep their program in left_program and their clamped enthusiasm.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id IS NULL AND "
                       "(left_year != 2027 OR left_program IS NULL OR prior_enthusiasm != 60)"),
              0);
}

TEST_F(BoostersStep, newcomers_stay_within_the_limit_and_over_it_none_join) {
    // Program 5 (prestige 20, limit 4) far over its limit; program 3 (limit 3) empty.
    for (int i = 0; i < 9; ++i)
        test::exec_ok(db,
                      "INSERT INTO boosters (program_id, first_name, last_name, background, "
                      "capacity, enthusiasm, wish, joined_year) VALUES (5, 'A', 'B', 'C', "
                      "1000, 100, 'cws', 2020)");
    // With no boosters left, program 3 has room for its full limit, which brings the cap on
    // newcomers per year into play.
    test::exec_ok(db, "DELETE FROM boosters WHERE program_id = 3");
    // Holds db by reference, so the same lambda reads the table before and after the step. Leavers
    // drop out of the count because their program_id is NULL.
    const auto counts = [&] {
        std::map<std::int64_t, std::int64_t> out;
        for (std::int64_t p = 1; p <= 11; ++p)
            out[p] = count_of(
                db, "SELECT COUNT(*) FROM boosters WHERE program_id = " + std::to_string(p));
        return out;
    };
    const auto before = counts();
    run();
    const auto after = counts();
    for (std::int64_t p = 1; p <= 11; ++p) {
        // Integer division on the prestige (p - 1) * 5: program 1 gives 0 / 8 + 2 = 2, program 3
        // gives 10 / 8 + 2 = 3, program 5 gives 20 / 8 + 2 = 4 and program 11 gives 50 / 8 + 2 =
        // 8.
        const std::int64_t limit = std::max<std::int64_t>((p - 1) * 5, 0) / 8 + 2;
        // A program already over its limit may keep the boosters it has but not grow, hence the
        // larger of the two bounds.
        EXPECT_LE(after.at(p), std::max(before.at(p), limit)) << p;
        // However much room there is, no program takes more than two newcomers in one close.
        EXPECT_LE(count_of(db,
                           "SELECT COUNT(*) FROM boosters WHERE joined_year = 2028 AND "
                           "program_id = " +
                               std::to_string(p)),
                  2)
            << p;
    }
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id = 5 AND joined_year = "
                       "2028"),
              0);
    // The limit of 3 would allow three, so it is the yearly cap of two that binds here.
    EXPECT_LE(after.at(3), 2);
}

TEST_F(BoostersStep, former_players_join_once_at_most) {
    // The same two standouts offered to every program, all with room for
    // newcomers: each joins one at most.
    test::exec_ok(db, "DELETE FROM boosters");
    // Taking a + 1 for the second player needs the two lowest player ids to be consecutive.
    const std::int64_t a = *db.one<std::int64_t>("SELECT MIN(id) FROM players");
    const std::int64_t b = a + 1;
    AlumniStandings standings;
    for (std::int64_t p = 1; p <= 11; ++p) {
        // The last season inserted for each player, 2016 and 2020, matches the year given in the
        // standings below. OR IGNORE lets the loop carry on where a row with the same key already
        // exists.
        test::exec_ok(db, fmt::format("INSERT OR IGNORE INTO player_seasons (player_id, year, "
                                      "program_id) VALUES ({0}, 2015, {2}), ({0}, 2016, {2}), "
                                      "({1}, 2016, {2}), ({1}, 2020, {2})",
                                      a, b, p));
        standings[p] = {{a, 9.0, 2016, 1.0, 2}, {b, 9.0, 2020, 0.9, 2}};
    }
    run(standings);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM (SELECT player_id FROM boosters WHERE "
                       "player_id IS NOT NULL GROUP BY player_id HAVING COUNT(*) > 1)"),
              0);
    // Without this, a step that never picked a former player would satisfy the duplicate check.
    EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM boosters WHERE player_id IS NOT NULL"), 0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE player_id IS NOT NULL AND "
                       "joined_year != 2028"),
              0);
}

TEST_F(BoostersStep, a_failure_anywhere_rolls_the_season_close_back) {
    // The fixture's save is already in the budget phase, so it is moved back for advance_phase to
    // run the season close.
    test::exec_ok(db, "UPDATE game SET phase = 'postseason'");
    test::exec_ok(db,
                  "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                  "VALUES (2027, 'final', 1, 'series', 140, 1)");
    // The season close writes the year's rows itself.
    test::exec_ok(db, "DELETE FROM seasons WHERE year = 2027");
    const auto n = test::sweep_faults(db, [](Db& d) { return advance_phase(d); }, "season close",
                                      {.next = test::next_fault_statement});
    // A floor on the count the sweep returns, so that a close which ends after a handful of
    // statements fails the test.
    EXPECT_GT(n, 60u);
    // After the sweep the close must still succeed on this save and move it on to the wrap phase.
    ASSERT_TRUE(advance_phase(db));
    EXPECT_EQ(load_game_row(db)->phase, Phase::PostseasonWrap);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
