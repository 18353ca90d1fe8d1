/*
 * Checks how facility projects are started, refused and completed, first by direct calls and then
 * through the game commands. The direct tests put facilities, reserves and project rows in place
 * with SQL, run start_facility_project or complete_projects inside a transaction, and read the
 * tables back. The command tests move a prepared save into a session and send start_project and
 * renovate through an invoker, which adds the argument, phase and program checks and the JSON
 * answer. Money and construction state live in the save, so cases that must not affect each other
 * build a new one or clear the projects table.
 */
#include "budget/projects.hpp"

#include <gtest/gtest.h>

#include "budget/budget_support.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/in_transaction.hpp"
#include "support/temp_folder.hpp"
#include "world/facility_store.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using K = FacilityKind;
using test::kBudgetUser;
using test::kBudgetYear;

// This is an UPDATE, so the save must already hold a row for the facility. A kind that matches no
// row changes nothing.
void set_facility(Db& db, std::string_view kind, std::int64_t level, std::int64_t opened = 2020) {
    auto r = db.execute(
        "UPDATE facilities SET level = ?1, opened_year = ?2 WHERE program_id = ?3 AND kind = ?4",
        level, opened, kBudgetUser, kind);
    // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(r) << r.error().text();
}

// The member order matches the SELECT in projects_of, which fills the struct by position. The id,
// program and done columns are left out, so comparing rows says nothing about them.
struct ProjectRow {
    std::string kind;
    std::int64_t to_level, cost, started, ready, renovation;
    bool operator==(const ProjectRow&) const = default;
};

// Rows come back in id order, so a test can list its expected projects in the order they were
// inserted.
std::vector<ProjectRow> projects_of(Db& db) {
    using Row = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t>;
    const auto rows = db.all<Row>(
        "SELECT kind, to_level, cost, started_year, ready_year, renovation FROM projects "
        "WHERE program_id = ?1 ORDER BY id",
        kBudgetUser);
    if (!rows) {
        // The ASSERT macros need a void function, so a failed query is recorded here and an empty
        // list returned.
        ADD_FAILURE() << rows.error().text();
        return {};
    }
    std::vector<ProjectRow> out;
    for (const auto& [k, l, c, s, r, v] : *rows)
        out.push_back({k, l, c, s, r, v});
    return out;
}

TEST(Projects, upgrades_and_renovations_cost_and_take_their_time) {
    struct Case {
        const char* name;
        std::string_view kind;
        std::int64_t level;
        ProjectChoice choice;
        ProjectRow row;
    };
    using C = ProjectChoice;
    // An upgrade aims one level higher with the renovation flag at 0. A renovation keeps the
    // level, sets the flag to 1 and is ready a year later. Build time depends on the step: field 3
    // to 4 takes one year, 4 to 5 takes two.
    const Case cases[] = {
        {"stadium 2 to 3", "stadium", 2, C::Upgrade, {"stadium", 3, 5'000'000, 2027, 2029, 0}},
        {"field 3 to 4", "field", 3, C::Upgrade, {"field", 4, 2'500'000, 2027, 2028, 0}},
        {"field 4 to 5", "field", 4, C::Upgrade, {"field", 5, 4'000'000, 2027, 2029, 0}},
        {"stadium renovation",
         "stadium",
         3,
         C::Renovation,
         {"stadium", 3, 1'750'000, 2027, 2028, 1}},
        // No age check: a new facility may be renovated.
        {"new clubhouse renovation",
         "clubhouse",
         2,
         C::Renovation,
         {"clubhouse", 2, 280'000, 2027, 2028, 1}},
    };
    for (const Case& c : cases) {
        Db db = test::budget_phase_save();
        // The cost is also checked in the budgets row further down, so the books are opened before
        // the project starts.
        test::open_books(db, kBudgetUser);
        set_facility(db, c.kind, c.level, kBudgetYear);
        // Enough for the dearest case: 6,000,000 less 5,000,000 for the stadium upgrade leaves
        // 1,000,000.
        test::set_reserves(db, kBudgetUser, 6'000'000);
        const auto kind = *parse_facility_kind(c.kind);
        const auto r = test::in_transaction(db, start_facility_project, kBudgetUser, kBudgetYear,
                                            kind, c.choice);
        ASSERT_TRUE(r) << c.name << ": " << r.error().text();
        EXPECT_EQ(projects_of(db), std::vector<ProjectRow>{c.row}) << c.name;
        EXPECT_EQ(test::reserves_of(db, kBudgetUser), 6'000'000 - c.row.cost) << c.name;
        EXPECT_EQ(*db.one<std::int64_t>("SELECT projects FROM budgets WHERE program_id = ?1",
                                        kBudgetUser),
                  c.row.cost)
            << c.name;
    }
}

TEST(Projects, refusals_change_nothing) {
    struct Case {
        const char* name;
        K kind;
        ProjectChoice choice;
        std::int64_t reserves;
        std::string refusal;
    };
    using C = ProjectChoice;
    // Each case leaves one obstacle in the way. The first three have ample reserves, so money
    // can't be the reason, and the last is one short of the 5,000,000 a stadium upgrade from level
    // 2 costs.
    const Case cases[] = {
        {"renovating level 0", K::Clubhouse, C::Renovation, 9'000'000,
         "there's nothing to renovate"},
        {"upgrading level 5", K::Indoor, C::Upgrade, 99'000'000, "already at the top level"},
        {"a second project", K::Field, C::Renovation, 9'000'000, "already under construction"},
        {"a dollar short", K::Stadium, C::Upgrade, 4'999'999, "not enough in reserves"},
    };
    for (const Case& c : cases) {
        Db db = test::budget_phase_save();
        set_facility(db, "clubhouse", 0);
        set_facility(db, "indoor", 5);
        set_facility(db, "stadium", 2);
        set_facility(db, "field", 2);
        // This field project is present in all the cases, yet the stadium case still gets as far
        // as the reserves check. A running project blocks its own facility, not the others.
        test::exec_ok(db,
                      "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                      "ready_year) VALUES (4, 'field', 3, 1000000, 2027, 2028)");
        test::set_reserves(db, kBudgetUser, c.reserves);
        // Taken after the setup and right before the call, so any difference found later comes
        // from the refused call itself.
        const auto before = test::dump_tables(db);
        const auto r = test::in_transaction(db, start_facility_project, kBudgetUser, kBudgetYear,
                                            c.kind, c.choice);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.refusal) << c.name;
        EXPECT_TRUE(test::dump_tables(db) == before) << c.name;
    }
}

// The boundary of the reserves check: 5,000,000 against a cost of 5,000,000 is accepted and leaves
// 0. No books are opened here, so starting a project must not depend on them.
TEST(Projects, reserves_equal_to_the_cost_are_enough_without_books) {
    Db db = test::budget_phase_save();
    set_facility(db, "stadium", 2);
    test::exec_ok(db,
                  "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                  "ready_year) VALUES (4, 'field', 3, 1000000, 2027, 2028)");
    test::set_reserves(db, kBudgetUser, 5'000'000);
    ASSERT_TRUE(test::in_transaction(db, start_facility_project, kBudgetUser, kBudgetYear,
                                     K::Stadium, ProjectChoice::Upgrade));
    EXPECT_EQ(test::reserves_of(db, kBudgetUser), 0);
    EXPECT_EQ(*projects_in_progress(db, kBudgetUser), (std::vector<K>{K::Field, K::Stadium}));
}

TEST(Projects, boosters_who_wished_for_the_facility_are_met) {
    Db db = test::budget_phase_save();
    set_facility(db, "stadium", 1);
    test::set_reserves(db, kBudgetUser, 9'000'000);
    // Leaves 901 to 903 as the program's only boosters. Booster 904 belongs to program 5 and shows
    // that other programs are not touched.
    test::exec_ok(db, "DELETE FROM boosters WHERE program_id = 4");
    test::exec_ok(db,
                  "INSERT INTO boosters (id, program_id, first_name, last_name, background, "
                  "capacity, enthusiasm, wish, joined_year) VALUES "
                  "(901, 4, 'A', 'A', '', 1000, 90, 'project:stadium', 2020), "
                  "(902, 4, 'B', 'B', '', 1000, 40, 'project:stadium', 2020), "
                  "(903, 4, 'C', 'C', '', 1000, 50, 'project:field', 2020), "
                  "(904, 5, 'D', 'D', '', 1000, 50, 'project:stadium', 2020)");
    ASSERT_TRUE(test::in_transaction(db, start_facility_project, kBudgetUser, kBudgetYear,
                                     K::Stadium, ProjectChoice::Upgrade));
    using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::optional<std::string>,
                           std::optional<std::int64_t>>;
    const auto rows = *db.all<Row>(
        "SELECT id, enthusiasm, wish, met_wish, met_year FROM boosters WHERE id > 900 ORDER BY id");
    // A met wish adds 15 enthusiasm with a ceiling of 100, so 40 becomes 55 and 90 becomes 100
    // instead of 105. The old wish moves to met_wish with the year, and a new one takes its place.
    // Boosters 903 and 904 differ in facility and in program, so they stay as they were.
    const std::vector<Row> expected = {
        {901, 100, "postseason", "project:stadium", 2027},
        {902, 55, "postseason", "project:stadium", 2027},
        {903, 50, "project:field", std::nullopt, std::nullopt},
        {904, 50, "project:stadium", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(rows, expected);
}

TEST(Projects, only_due_projects_complete) {
    Db db = test::budget_phase_save();
    // Both facilities open in 2001, so a changed opened_year shows that a project was completed.
    set_facility(db, "stadium", 2, 2001);
    set_facility(db, "field", 3, 2001);
    test::exec_ok(db,
                  "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                  "ready_year, renovation) VALUES (4, 'stadium', 3, 1, 2029, 2031, 0), "
                  "(4, 'field', 3, 1, 2030, 2031, 1), (4, 'indoor', 5, 1, 2030, 2032, 0)");
    const auto levels = [&] {
        return *db.all<std::tuple<std::string, std::int64_t, std::int64_t>>(
            "SELECT kind, level, opened_year FROM facilities WHERE program_id = 4 AND kind IN "
            "('stadium', 'field') ORDER BY kind");
    };
    // A year before the earliest ready_year nothing may move, although the stadium project has
    // been running since 2029.
    ASSERT_TRUE(test::in_transaction(db, complete_projects, 2030));
    EXPECT_EQ(levels(), (std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
                            {"field", 3, 2001}, {"stadium", 2, 2001}}));
    ASSERT_TRUE(test::in_transaction(db, complete_projects, 2031));
    // The upgrade raises the stadium to 3, while the renovation leaves the field at 3 and only
    // renews its opening year. The indoor project, ready in 2032, keeps done at 0.
    EXPECT_EQ(levels(), (std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
                            {"field", 3, 2031}, {"stadium", 3, 2031}}));
    EXPECT_EQ(*db.all<std::int64_t>("SELECT done FROM projects ORDER BY id"),
              (std::vector<std::int64_t>{1, 1, 0}));
}

class ProjectCommands : public tp::testing::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Db db = test::budget_phase_save();
        set_facility(db, "stadium", 2, kBudgetYear - 20);
        test::open_books(db, kBudgetUser);
        test::set_reserves(db, kBudgetUser, 6'000'000);
        // The save moves into the session here, so later code reaches it through db() and not
        // through the local variable.
        session.hold().install(OpenSave{"budget", std::move(db)});
    }
    Db& db() { return session.hold().save()->conn; }
    static json::Value facility(std::string_view word) {
        json::Value v = json::Object{};
        v.add("facility", word);
        return v;
    }

    // Must be declared before the invoker, which takes it in its initializer; members are built in
    // declaration order.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

TEST_F(ProjectCommands, refusals_in_their_order) {
    EXPECT_EQ(invoker.call("start_project", facility("arena")).error(),
              "invalid args `facility` for command `start_project`: unknown variant `arena`, "
              "expected one of `stadium`, `clubhouse`, `indoor`, `dev_center`, `field`");
    // Phase and program are both wrong now, and the phase message wins. Once the phase is right,
    // the missing program is reported.
    ASSERT_TRUE(db().execute("UPDATE game SET phase = 'recruiting', user_program_id = NULL"));
    EXPECT_EQ(invoker.call("renovate", facility("stadium")).error(),
              "budget decisions are made in the budget phase");
    ASSERT_TRUE(db().execute("UPDATE game SET phase = 'program_investment'"));
    EXPECT_EQ(invoker.call("renovate", facility("stadium")).error(), "choose a program first");
}

TEST_F(ProjectCommands, start_project_answers_with_the_view_under_construction) {
    const Answer a = invoker.call("start_project", facility("stadium"));
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->find("reserves")->as_int(), 1'000'000);
    const json::Value& stadium = a->find("facilities")->as_array()[0];
    // The pair is the level being built and the year it is ready. While a building is under way
    // the view offers neither a next level nor a renovation, hence the nulls below.
    EXPECT_EQ(json::write(*stadium.find("building")), "[3,2029]");
    EXPECT_FALSE(stadium.find("renovating")->as_bool());
    EXPECT_TRUE(stadium.find("next")->is_null());
    EXPECT_TRUE(stadium.find("renovation")->is_null());
    EXPECT_EQ(a->find("current")->find("projects")->as_int(), 5'000'000);
}

TEST_F(ProjectCommands, achievements_are_looked_at_after_a_project_starts) {
    // A top-level field finished this season is waiting to be noticed.
    test::exec_ok(db(),
                  "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                  "ready_year, done) VALUES (4, 'field', 5, 4000000, 2027, 2027, 1)");
    ASSERT_TRUE(invoker.call("start_project", facility("stadium")));
    const auto& unlocks = session.hold().save()->unlocks;
    EXPECT_TRUE(std::ranges::any_of(unlocks,
                                    [](const PendingUnlock& u) { return u.id == "facility_max"; }));
}

// Makes statement 1 fail, then 2, and so on, until the command succeeds because n lies past its
// last statement. After each failure no transaction may be left open and the tables must equal the
// dump taken before.
TEST_F(ProjectCommands, a_failure_at_any_statement_changes_nothing) {
    for (const char* command : {"start_project", "renovate"}) {
        const auto before = test::dump_tables(db());
        std::uint64_t n = 1;
        for (;; ++n) {
            db().fail_statement(n);
            const Answer a = invoker.call(command, facility("stadium"));
            // Switched off before the tables are dumped, or the dump's own statements could be the
            // ones to fail.
            db().fail_statement(0);
            if (a) break;
            ASSERT_FALSE(db().in_transaction()) << command << " " << n;
            ASSERT_TRUE(test::dump_tables(db()) == before) << command << " statement " << n;
        }
        // Success at n = 7 or later means at least six statements failed in turn, so the loop
        // can't pass by succeeding at once.
        EXPECT_GT(n, 6u) << command;
        // The stadium project just started would make renovate refuse as already under
        // construction. The loop ends only on success, so a lasting refusal would keep it running
        // forever.
        test::exec_ok(db(), "DELETE FROM projects");
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
