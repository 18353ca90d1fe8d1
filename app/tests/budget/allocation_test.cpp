/*
 * Checks how a program's money moves between its reserves and its development and recruiting
 * budgets, at two levels. The first tests call apply_allocation directly in a transaction and
 * compare the refusal text, the reserves and the stored amounts. The fixture tests go through an
 * Invoker to the set_allocation and allocation_forecast commands, which act on the save held by a
 * shared Session. There a save has to be installed before the database can be touched, and books
 * and reserves are set up before an allocation can succeed.
 */
#include "budget/allocation.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "budget/budget_support.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/in_transaction.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::kBudgetUser;
using test::kBudgetYear;

// Success becomes the empty string, so one comparison with the expected text covers both outcomes
// and prints the actual refusal on a mismatch.
std::string refusal(const Result<void>& r) {
    return r ? "" : r.error().text();
}

// Reserves pay just the change in the two amounts' sum. Going from 600,000 to 700,000 costs
// 100,000 and empties reserves of 100,000, while setting both to zero returns 600,000 and leaves
// 700,000.
TEST(Allocation, charges_and_refunds_the_difference) {
    Db db = test::budget_phase_save();
    struct Case {
        const char* name;
        std::int64_t reserves;
        std::int64_t development, recruiting;
        std::string refusal;
        std::int64_t reserves_after;
    };
    // The books hold 400,000 and 200,000.
    const Case cases[] = {
        {"the reserves exactly", 100'000, 500'000, 200'000, "", 0},
        {"a dollar more", 100'000, 500'000, 201'000, "not enough in reserves", 100'000},
        {"a refund", 100'000, 0, 0, "", 700'000},
        {"the same amounts with negative reserves", -50, 400'000, 200'000, "", -50},
        {"a cut with negative reserves", -50, 300'000, 200'000, "", 99'950},
        {"any increase with negative reserves", -50, 400'001, 200'000, "not enough in reserves",
         -50},
        {"negative development", 100'000, -1, 0, "amounts can't be negative", 100'000},
        {"negative recruiting", 100'000, 0, -1, "amounts can't be negative", 100'000},
        {"amounts whose sum leaves the integer's range", std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max(), 999'999'999, "not enough in reserves",
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the books are deleted and reopened; otherwise an
        // accepted case would change the amounts the next one starts from.
        test::exec_ok(db, "DELETE FROM budgets");
        test::open_books(db, kBudgetUser, 400'000, 200'000);
        test::set_reserves(db, kBudgetUser, c.reserves);
        const auto r = test::in_transaction(db, apply_allocation, kBudgetUser, kBudgetYear,
                                            c.development, c.recruiting);
        EXPECT_EQ(refusal(r), c.refusal) << c.name;
        EXPECT_EQ(test::reserves_of(db, kBudgetUser), c.reserves_after) << c.name;
        const auto [d, rec] = *db.one<std::tuple<std::int64_t, std::int64_t>>(
            "SELECT development, recruiting FROM budgets WHERE program_id = ?1", kBudgetUser);
        // A refused call must leave the opening amounts in place, so the expected value depends on
        // the outcome, which the refusal check above has already pinned.
        EXPECT_EQ(d, r ? c.development : 400'000) << c.name;
        EXPECT_EQ(rec, r ? c.recruiting : 200'000) << c.name;
    }
}

// The user's program has no books here, so the negative amount in the second call has two reasons
// to be refused, and the text shows which is tested first.
TEST(Allocation, needs_open_books_but_checks_the_amounts_first) {
    Db db = test::budget_phase_save();
    EXPECT_EQ(refusal(test::in_transaction(db, apply_allocation, kBudgetUser, kBudgetYear, 1, 1)),
              "the books aren't open");
    EXPECT_EQ(refusal(test::in_transaction(db, apply_allocation, kBudgetUser, kBudgetYear, -1, 1)),
              "amounts can't be negative");
}

class AllocationCommands : public ::testing::Test {
  protected:
    // ASSERT_TRUE returns from this helper alone, not from the test, and then no save is
    // installed. The database is moved into the session, so later access goes through db().
    void open(std::string_view phase, bool chosen) {
        Db db = test::budget_phase_save();
        auto r = db.execute(
            "UPDATE game SET phase = ?1, user_program_id = ?2 WHERE id = 1", phase,
            chosen ? std::optional<std::int64_t>(kBudgetUser) : std::optional<std::int64_t>());
        ASSERT_TRUE(r) << r.error().text();
        session.hold().install(OpenSave{"budget", std::move(db)});
    }
    // Needs an installed save. It looks the connection up on each call, so it follows a save that
    // has been replaced.
    Db& db() { return session.hold().save()->conn; }
    std::string refused(std::int64_t development, std::int64_t recruiting) {
        const Answer a = invoker.call("set_allocation", amounts(development, recruiting));
        return a ? "" : a.error();
    }
    static json::Value amounts(std::int64_t development, std::int64_t recruiting) {
        json::Value v = json::Object{};
        v.add("development", development);
        v.add("recruiting", recruiting);
        return v;
    }

    // The session is declared before the invoker because members are initialised in declaration
    // order and the invoker takes the session.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

// Each step removes the current cause of refusal and leaves later ones standing, so the texts
// prove the order of the checks. The -1 stays in place until the phase and the program are right.
TEST_F(AllocationCommands, refusals_in_their_order) {
    EXPECT_EQ(refused(1, 1), "no save is open");
    open("recruiting", false);
    EXPECT_EQ(refused(-1, 1), "budget decisions are made in the budget phase");
    session.hold().install(OpenSave{"b", test::budget_phase_save()});
    ASSERT_TRUE(db().execute("UPDATE game SET user_program_id = NULL"));
    EXPECT_EQ(refused(-1, 1), "choose a program first");
    ASSERT_TRUE(db().execute("UPDATE game SET user_program_id = ?1", kBudgetUser));
    EXPECT_EQ(refused(-1, 1), "amounts can't be negative");
    EXPECT_EQ(refused(1, 1), "the books aren't open");
    test::open_books(db(), kBudgetUser);
    test::set_reserves(db(), kBudgetUser, 1);
    EXPECT_EQ(refused(1, 1), "not enough in reserves");
}

TEST_F(AllocationCommands, set_allocation_answers_with_the_view) {
    open("program_investment", true);
    test::open_books(db(), kBudgetUser);
    test::set_reserves(db(), kBudgetUser, 1'000'000);
    const Answer a = invoker.call("set_allocation", amounts(300'000, 350'000));
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->find("reserves")->as_int(), 350'000);
    EXPECT_EQ(a->find("development_input")->as_int(), 58);
    EXPECT_EQ(a->find("bonus_pitches")->as_int(), 3);
    EXPECT_EQ(a->find("bonus_scouts")->as_int(), 2);
    EXPECT_EQ(a->find("current")->find("recruiting")->as_int(), 350'000);
}

// Fails statement 1, then 2 and so on until the command gets through. After each failure no
// transaction may be open and the tables must equal the first dump, which is therefore never taken
// again.
TEST_F(AllocationCommands, a_failure_at_any_statement_changes_nothing) {
    open("program_investment", true);
    test::open_books(db(), kBudgetUser, 100, 100);
    test::set_reserves(db(), kBudgetUser, 1'000'000);
    const auto before = test::dump_tables(db());
    std::uint64_t n = 1;
    for (;; ++n) {
        db().fail_statement(n);
        const Answer a = invoker.call("set_allocation", amounts(300'000, 350'000));
        // Disarmed before the checks, so that a failure still pending can't hit the statements
        // they run themselves.
        db().fail_statement(0);
        if (a) break;
        ASSERT_FALSE(db().in_transaction()) << n;
        ASSERT_TRUE(test::dump_tables(db()) == before) << "statement " << n;
    }
    // At least the first four statements must have been failed in turn, or the sweep proved too
    // little.
    EXPECT_GT(n, 4u);
    // The new total of 650,000 less the 200 already in the books is charged once, despite all the
    // failed attempts.
    EXPECT_EQ(test::reserves_of(db(), kBudgetUser), 1'000'000 - 649'800);
}

// No save is installed, so the answer can depend on the amounts alone. Negative amounts are
// answered like zero here, where set_allocation refuses them.
TEST_F(AllocationCommands, the_forecast_needs_no_save) {
    struct Case {
        std::int64_t development, recruiting;
        std::string answer;
    };
    const Case cases[] = {
        {0, 0, R"({"development_input":20,"bonus_pitches":0,"bonus_scouts":0})"},
        {300'000, 300'000, R"({"development_input":58,"bonus_pitches":3,"bonus_scouts":2})"},
        {10'000'000, 10'000'000, R"({"development_input":80,"bonus_pitches":10,"bonus_scouts":6})"},
        {-5, -5, R"({"development_input":20,"bonus_pitches":0,"bonus_scouts":0})"},
    };
    for (const Case& c : cases) {
        const Answer a = invoker.call("allocation_forecast", amounts(c.development, c.recruiting));
        ASSERT_TRUE(a) << a.error();
        EXPECT_EQ(json::write(*a), c.answer);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
