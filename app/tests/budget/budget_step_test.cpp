// The budget phase step: on hand-set rows of the twelve-program league, and
// over the whole built-in league as the move into the budget phase runs it.
#include "budget/budget_step.hpp"

#include <gtest/gtest.h>

#include <map>

#include "budget/books_store.hpp"
#include "budget/budget_support.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::count_of;
using test::kBudgetUser;
using test::kBudgetYear;

// Maps program id to reserves, for comparing before and after a move. It returns a value, so it
// cannot use ASSERT; a failed query is reported with ADD_FAILURE and gives an empty map.
std::map<std::int64_t, std::int64_t> reserves_by_program(Db& db) {
    const auto rows =
        db.all<std::tuple<std::int64_t, std::int64_t>>("SELECT id, reserves FROM programs");
    if (!rows) {
        ADD_FAILURE() << rows.error().text();
        return {};
    }
    std::map<std::int64_t, std::int64_t> out;
    for (const auto& [id, reserves] : *rows)
        out[id] = reserves;
    return out;
}

// Returns the only books of a program. It expects exactly one year on record, so it suits tests
// that open books once. On an error or no rows it records a failure and returns default Books,
// which lets the caller's remaining checks run.
Books books_of(Db& db, std::int64_t program) {
    const auto books = load_books(db, program);
    if (!books) {
        ADD_FAILURE() << books.error().text();
        return {};
    }
    EXPECT_EQ(books->size(), 1u) << program;
    return books->empty() ? Books{} : books->back();
}

// The twelve-program league entering the budget phase, before the step.
class BudgetStep : public ::testing::Test {
  protected:
    // The shared save starts in the investment phase, which comes after the step, so the phase is
    // set back to the one the step is run from.
    void SetUp() override { test::exec_ok(db, "UPDATE game SET phase = 'postseason_wrap'"); }
    // Runs the step once with the game row as it stands now, so changes a test makes to that row
    // must come before this call.
    void run_step() {
        const auto r = test::in_transaction(db, compute_budgets, *load_game_row(db));
        ASSERT_TRUE(r) << r.error().text();
    }
    // Adds a season in the budget year. Only the record and the finish vary between calls; the
    // conference rank is 1 for everyone.
    void season(std::int64_t program, std::int64_t w, std::int64_t l, std::string_view finish) {
        auto r = db.execute(
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
            "prestige_before, prestige_after) VALUES (?1, ?2, ?3, ?4, 0, 0, 1, ?5, 0, 0)",
            program, kBudgetYear, w, l, finish);
        ASSERT_TRUE(r) << r.error().text();
    }
    // Creates a bracket and places one program in it. The default seed 1 makes that program the
    // host; another seed makes it a mere participant.
    void host(std::int64_t program, std::string_view stage, std::int64_t seed = 1) {
        // The subquery numbers brackets by how many exist, so several calls in one test get
        // different numbers.
        auto r = db.execute(
            "INSERT INTO brackets (year, stage, number, format, first_day) VALUES (?1, ?2, "
            "(SELECT COUNT(*) + 1 FROM brackets), 'double_elim', 110)",
            kBudgetYear, stage);
        ASSERT_TRUE(r) << r.error().text();
        // last_insert_rowid() is the bracket just inserted, so no other insert may come between
        // the two statements.
        r = db.execute(
            "INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES (?1, ?2, ?3)",
            db.last_insert_rowid(), seed, program);
        ASSERT_TRUE(r) << r.error().text();
    }

    Db db = test::budget_phase_save();
};

TEST_F(BudgetStep, postseason_pays_by_finish_and_hosting) {
    season(1, 45, 15, "champion");
    host(1, "regional");
    host(1, "super");
    season(2, 30, 25, "super");
    host(2, "regional", 2);  // a second seed hosts nothing
    // An unknown finish pays nothing, which leaves the hosting money as this program's whole
    // amount.
    season(3, 30, 25, "bogus");
    host(3, "super");
    season(5, 30, 25, "regional");
    run_step();
    struct Case {
        std::int64_t program, postseason;
    };
    // The cases isolate each amount. Program 2 shows 200,000 for a "super" finish and program 3
    // shows 200,000 for hosting a super. Program 1 then adds up to 1,350,000: 900,000 for the
    // title, 250,000 for hosting a regional and 200,000 for the super. Program 6 has neither a
    // season nor a bracket and gets 0.
    for (const Case& c : {Case{1, 900'000 + 250'000 + 200'000}, Case{2, 200'000}, Case{3, 200'000},
                          Case{5, 75'000}, Case{6, 0}})
        EXPECT_EQ(books_of(db, c.program).postseason, c.postseason) << c.program;
}

TEST_F(BudgetStep, gifts_keep_the_one_before) {
    // The old last_gift of 7 is a marker no computed gift here equals, so finding it in prior_gift
    // proves the old value was moved before the new one was written.
    test::exec_ok(db, "UPDATE boosters SET capacity = 100000, enthusiasm = 50, last_gift = 7");
    run_step();
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM boosters WHERE program_id IS NOT NULL AND "
                       "(last_gift != 60000 OR prior_gift != 7)"),
              0);
    // The boosters line of the books has to equal the sum of the single gifts, 60,000 for each
    // booster of the program.
    const Books b = books_of(db, 3);
    EXPECT_EQ(b.boosters,
              60'000 * count_of(db, "SELECT COUNT(*) FROM boosters WHERE program_id = 3"));
}

TEST_F(BudgetStep, travel_scholarships_and_exit_fees) {
    // Program 7 moved in 2023 (its last installment) and 2024; 2022's is paid off.
    test::exec_ok(db,
                  "INSERT INTO conference_invites (year, program_id, conference_id, "
                  "from_conference_id, swap_id, exit_fee, status) VALUES "
                  "(2022, 7, 1, 2, 1, 5000000, 'accepted'), (2023, 7, 2, 1, 2, 1000003, "
                  "'accepted'), (2024, 7, 1, 2, 3, 500000, 'accepted'), "
                  "(2027, 7, 2, 1, 4, 999, 'declined'), (2028, 7, 2, 1, 5, 999, 'accepted')");
    // This year's class is not on scholarship yet.
    test::exec_ok(db,
                  "UPDATE players SET hs_class = 2027 WHERE id IN (SELECT id FROM players "
                  "WHERE program_id = 8 AND status = 'rostered' LIMIT 3)");
    // Changing hs_class leaves the status alone, so this count still includes the three players of
    // this year's class; they are taken off again in the check below.
    const std::int64_t roster =
        count_of(db, "SELECT COUNT(*) FROM players WHERE program_id = 8 AND status = 'rostered'");
    run_step();
    // A fee is paid in five yearly installments, starting in the year of the move, with the
    // fraction dropped: 1,000,003 / 5 = 200,000 and 500,000 / 5 = 100,000. The 2022 fee ended in
    // 2026, the declined invite costs nothing and the 2028 one has not begun.
    EXPECT_EQ(books_of(db, 7).exit_fee, 200'000 + 100'000);
    // In 2028 the 2023 fee is gone, the 2024 fee has its last installment, and the new one starts
    // with 999 / 5 = 199.
    EXPECT_EQ(*exit_fee_due(db, 7, 2028), 100'000 + 199);
    // The 2028 fee runs through 2032, so by 2033 nothing is left.
    EXPECT_EQ(*exit_fee_due(db, 7, 2033), 0);
    EXPECT_EQ(books_of(db, 8).scholarships, 20'000 * (roster - 3));
    // Mates are spread a degree of latitude apart: travel grows with the miles.
    EXPECT_GT(books_of(db, 1).travel, 60'000);
}

TEST_F(BudgetStep, promotion_makes_travel_flat_and_a_lone_program_travels_least) {
    test::exec_ok(db, "UPDATE programs SET conference_id = 2 WHERE id = 1");
    test::exec_ok(db, "INSERT INTO conferences (id, name, abbrev) VALUES (3, 'Solo', 'SO')");
    // Program 2 becomes the only member of the new conference and has nobody to travel to.
    test::exec_ok(db, "UPDATE programs SET conference_id = 3 WHERE id = 2");
    // Copied after the conference changes, so the two saves differ only in the rules stored next.
    Db promoted = test::copy_of(db);
    ASSERT_TRUE(test::in_transaction(promoted, store_rules, test::small_rules(1)));
    run_step();
    EXPECT_EQ(books_of(db, 2).travel, 60'000);
    ASSERT_TRUE(test::in_transaction(promoted, compute_budgets, *load_game_row(promoted)));
    // Under the promoted rules everyone pays the same 175,000, even the lone program that pays
    // 60,000 without them.
    EXPECT_EQ(count_of(promoted, "SELECT COUNT(*) FROM budgets WHERE travel != 175000"), 0);
}

TEST_F(BudgetStep, the_pool_of_free_coaches_is_refilled_alike_for_a_seed_and_year) {
    // Compares names and ratings in id order, so two pools with the same coaches in another order
    // would differ. The id itself is left out.
    const auto free_coaches = [](Db& d) {
        return *d.all<
            std::tuple<std::string, std::string, std::int64_t, std::int64_t, std::int64_t>>(
            "SELECT first_name, last_name, recruiting, scouting, development FROM coaches WHERE "
            "program_id IS NULL AND retired = 0 ORDER BY id");
    };
    // Leave 143 free coaches.
    test::exec_ok(db,
                  "DELETE FROM coaches WHERE program_id IS NULL AND id NOT IN (SELECT id FROM "
                  "coaches WHERE program_id IS NULL ORDER BY id LIMIT 143)");
    // Read after the delete and before the step, so any higher id belongs to a coach the step
    // created.
    const std::int64_t max_id = count_of(db, "SELECT MAX(id) FROM coaches");
    Db twin = test::copy_of(db);
    run_step();
    ASSERT_TRUE(test::in_transaction(twin, compute_budgets, *load_game_row(twin)));
    // The pool is filled up to 150: 143 left plus 7 new. The last check of this part finds those 7
    // as unpaid assistants.
    EXPECT_EQ(free_coaches(db).size(), 150u);
    EXPECT_EQ(free_coaches(db), free_coaches(twin));
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM coaches WHERE id > " + std::to_string(max_id) +
                               " AND program_id IS NULL AND role = 'assistant' AND salary = 0"),
              7);

    // Full already: none.
    test::exec_ok(db, "DELETE FROM budgets");
    // Removing the budgets rows above allows the step to run again for the same year. The pool is
    // now at 150, so the total number of coaches must not move.
    const std::int64_t coaches = count_of(db, "SELECT COUNT(*) FROM coaches");
    run_step();
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM coaches"), coaches);
}

TEST_F(BudgetStep, the_user_gets_books_but_no_allocation_and_a_second_opening_fails) {
    run_step();
    const Books user = books_of(db, kBudgetUser);
    // The user's allocation is left at zero for the player to decide, while the other lines of the
    // books are opened as for everybody else.
    EXPECT_EQ(user.development, 0);
    EXPECT_EQ(user.recruiting, 0);
    EXPECT_EQ(user.projects, 0);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM budgets"), 12);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM programs WHERE university_grant IS NULL"), 0);
    // The year's books exist now, so running the step again must return an error instead of paying
    // everyone twice.
    EXPECT_FALSE(test::in_transaction(db, compute_budgets, *load_game_row(db)));
}

TEST_F(BudgetStep, a_computer_program_never_starts_a_second_project_on_a_kind) {
    // Every program rich, with a project already under way on each kind but the field.
    test::exec_ok(db, "UPDATE programs SET reserves = 90000000");
    test::exec_ok(db, "UPDATE facilities SET level = 1, opened_year = 2000");
    // These projects are ready in 2028, so they are still open when the step runs for 2027. Only
    // the field is left free for each program.
    for (std::string_view kind : {"stadium", "clubhouse", "indoor", "dev_center"})
        ASSERT_TRUE(db.execute(
            "INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year) "
            "SELECT id, ?1, 2, 1, 2026, 2028 FROM programs",
            kind));
    run_step();
    // Groups the open projects by program and kind; a group with more than one row would be a
    // second project on the same kind.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM (SELECT 1 FROM projects WHERE done = 0 "
                       "GROUP BY program_id, kind HAVING COUNT(*) > 1)"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM projects WHERE started_year = 2027 AND kind != "
                       "'field'"),
              0);
    // Program 4 is the user's, and the step must not start projects on the user's behalf.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM projects WHERE started_year = 2027 AND "
                       "program_id = 4"),
              0);
    // Some program has to build, or the three checks above would hold without the step choosing
    // anything.
    EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM projects WHERE started_year = 2027"), 0);
}

// The whole built-in league moving into the budget phase.
class BuiltinBudgetStep : public ::testing::Test {
  protected:
    // The full league is built once for the suite and each test works on a copy, so one test's
    // changes never reach another. The phase and the user's program are set on the shared save
    // before any copy is taken.
    static void SetUpTestSuite() {
        league_ = new Db(test::world_save(0x5eed0b0d));
        test::exec_ok(
            *league_,
            "UPDATE game SET phase = 'postseason_wrap', user_program_id = 17 WHERE id = 1");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }
    static Db* league_;
    Db db = test::copy_of(*league_);
};
Db* BuiltinBudgetStep::league_ = nullptr;

TEST_F(BuiltinBudgetStep, reserves_move_by_the_books_of_every_program) {
    const auto before = reserves_by_program(db);
    const auto r = advance_phase(db);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(load_game_row(db)->phase, Phase::ProgramInvestment);
    const auto after = reserves_by_program(db);
    ASSERT_EQ(before.size(), 310u);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM budgets WHERE year = 2027"), 310);
    for (const auto& [program, reserves] : before) {
        const Books b = books_of(db, program);
        // Ties the two records together: the change in a program's reserves must equal the income
        // less the spending in its new books, with nothing moved off the books.
        EXPECT_EQ(after.at(program), reserves + books_income(b) - books_spending(b)) << program;
        // No program may be allocated or build its way into debt.
        EXPECT_GE(after.at(program), 0) << program;
    }
    EXPECT_EQ(books_of(db, 17).development + books_of(db, 17).recruiting, 0);
    // More than 300 of the 310 programs must fund development; the user's never does here, so 309
    // is the most possible.
    EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM budgets WHERE development > 0"), 300);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM coaches WHERE program_id IS NULL AND retired = 0"),
              150);
}

TEST_F(BuiltinBudgetStep, a_failure_anywhere_in_the_move_leaves_nothing_of_it) {
    // Every 97th statement, to keep the sweep short: books, gifts, reserves,
    // coaches, allocations and projects are all reached.
    const auto n = test::sweep_faults(db, [](Db& d) { return advance_phase(d); }, "budget move",
                                      {.next = [](std::uint64_t at) { return at + 97; }});
    // A floor on the count the sweep returns, so a move that stops early cannot pass as covered.
    EXPECT_GT(n, 3000u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
