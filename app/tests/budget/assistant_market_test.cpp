// The assistant market on a twelve-program world in the budget phase whose
// own assistants and free coaches are put aside: each case hires its own
// coaches (ids from 1000 up, so their order is the case's) and opens the
// books it needs. Then the user's three commands with their refusals.
#include "budget/assistant_market.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "budget/budget_support.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::kBudgetUser;
using test::kBudgetYear;

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper while the
// caller goes on. The SQL is printed because many callers share this one line.
template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

// A coach whose three ratings sum to `sum` (as evenly as whole numbers go).
void coach(Db& db, std::int64_t id, std::optional<std::int64_t> program, std::int32_t sum,
           std::int64_t salary = 0, bool retired = false) {
    // The remainder goes to recruiting first and scouting second, never to development: a sum of
    // 173 becomes 58, 58 and 57. The average stays exactly sum / 3, which the swap threshold cases
    // rely on.
    const std::int32_t r = sum / 3 + (sum % 3 > 0 ? 1 : 0);
    const std::int32_t s = sum / 3 + (sum % 3 > 1 ? 1 : 0);
    const std::int32_t d = sum / 3;
    run(db,
        "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting, scouting, "
        "development, salary, retired) VALUES (?1, ?2, 'C', ?1, 'assistant', ?3, ?4, ?5, ?6, ?7)",
        id, program, r, s, d, salary, retired);
}

// Opens a program's books with a chosen profit or loss and sets its persona. One of the two
// columns carries the net and the other is zero: a net of -1 gives university 0 and salaries 1.
void books(Db& db, std::int64_t program, std::int64_t net, std::string_view persona = "frugal") {
    test::open_books(db, program);
    // Income above spending by `net`; allocations never count.
    run(db,
        "UPDATE budgets SET university = MAX(?2, 0), salaries = MAX(-?2, 0), development = "
        "777, recruiting = 888 WHERE program_id = ?1",
        program, net);
    run(db, "UPDATE programs SET persona = ?2 WHERE id = ?1", program, persona);
}

// Releasing the world's assistants is not enough, since a free coach who isn't retired is on the
// market; hence they are retired too. Head coaches with a program keep their jobs.
Db market_save() {
    Db db = test::budget_phase_save();
    // The world's own assistants and free coaches step aside.
    run(db,
        "UPDATE coaches SET program_id = NULL, retired = 1 WHERE role = 'assistant' OR "
        "program_id IS NULL");
    return db;
}

// Where each of the case's coaches works now, with his salary: "1003@5:95000".
std::vector<std::string> staffs(Db& db) {
    // The id limit keeps the world's own coaches out, and the ordering lets a test compare the
    // whole list at once.
    auto rows = db.all<std::string>(
        "SELECT id || '@' || COALESCE(program_id, '-') || ':' || salary FROM coaches WHERE id "
        ">= 1000 ORDER BY id");
    EXPECT_TRUE(rows) << rows.error().text();
    return rows.value_or(std::vector<std::string>{});
}

// Runs the market step once, in a transaction, with a game row built by hand instead of read from
// the save. The row names the user's program, which the step has to leave alone.
void step(Db& db) {
    auto r = test::in_transaction(db, ai_assistant_market,
                                  GameRow{1, kBudgetYear, Phase::ProgramInvestment, kBudgetUser});
    ASSERT_TRUE(r) << r.error().text();
}

TEST(AssistantMarket, asking_salaries_by_average) {
    struct Case {
        double average;
        std::int64_t salary;
    };
    // Averages of -5 and 20 both ask 50,000, so the scale has a floor, and a value that is not a
    // number asks 0 instead of reaching the integer conversion as garbage.
    for (const Case& c :
         {Case{-5, 50'000}, Case{20, 50'000}, Case{30, 65'000}, Case{40, 95'000}, Case{50, 136'000},
          Case{60, 186'000}, Case{70, 245'000}, Case{80, 311'000}, Case{90, 384'000},
          Case{99, 455'000}, Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(asking_salary(c.average), c.salary) << c.average;
}

// Ratings are equal, so salary decides: 1007 goes first, then 1003 before 1009, because equal
// salaries release the lower id. The loss is a single dollar, which the first release more than
// covers, yet the second follows: the staff size ends the releases, not the size of the loss.
TEST(AssistantMarket, a_program_in_the_red_lets_its_dearest_go_down_to_three) {
    Db db = market_save();
    books(db, 5, -1);
    coach(db, 1007, 5, 150, 120'000);
    coach(db, 1003, 5, 150, 95'000);
    coach(db, 1009, 5, 150, 95'000);
    coach(db, 1004, 5, 150, 65'000);
    coach(db, 1005, 5, 150, 50'000);
    coach(db, 1020, std::nullopt, 90);  // affordable, yet a program that lost money hires nobody
    step(db);
    EXPECT_EQ(staffs(db), (std::vector<std::string>{"1003@-:95000", "1004@5:65000", "1005@5:50000",
                                                    "1007@-:120000", "1009@5:95000", "1020@-:0"}));

    // Three assistants is the floor even with a loss of 500,000, so nobody is released.
    Db three = market_save();
    books(three, 5, -500'000);
    coach(three, 1001, 5, 150, 300'000);
    coach(three, 1002, 5, 150, 200'000);
    coach(three, 1003, 5, 150, 100'000);
    step(three);
    EXPECT_EQ(staffs(three),
              (std::vector<std::string>{"1001@5:300000", "1002@5:200000", "1003@5:100000"}));
}

// With 100,000,000 the target is the limit: 3, 4 or 5 assistants. With 1,000,000 the share is:
// win_now has 250,000, which pays for three coaches at 65,000 but not a fourth. A persona that
// isn't recognised, or an empty one, behaves like frugal.
TEST(AssistantMarket, each_persona_hires_to_its_target_with_its_share) {
    struct Case {
        const char* persona;
        std::int64_t net;
        std::int64_t hired;
    };
    // Free coaches averaging 30 ask 65,000 each.
    for (const Case& c : {Case{"frugal", 100'000'000, 3}, Case{"builder", 100'000'000, 4},
                          Case{"win_now", 100'000'000, 5}, Case{"tycoon", 100'000'000, 3},
                          Case{"frugal", 1'000'000, 1}, Case{"builder", 1'000'000, 2},
                          Case{"win_now", 1'000'000, 3}, Case{"", 1'000'000, 1}}) {
        Db db = market_save();
        books(db, 5, c.net, c.persona);
        // Six free coaches are one more than the largest target, so the supply never limits the
        // count.
        for (std::int64_t id = 1001; id <= 1006; ++id)
            coach(db, id, std::nullopt, 90);
        step(db);
        // The salary is part of the condition, so a coach hired at another price would not be
        // counted.
        EXPECT_EQ(test::count_of(db,
                                 "SELECT COUNT(*) FROM coaches WHERE program_id = 5 AND "
                                 "role = 'assistant' AND salary = 65000"),
                  c.hired)
            << c.persona << " " << c.net;
    }
}

TEST(AssistantMarket, hires_the_best_affordable_coach_and_skips_the_dear_ones) {
    Db db = market_save();
    books(db, 5, 1'000'000, "win_now");  // 250,000 to spend
    coach(db, 1001, 5, 165, 160'000);    // average 55
    coach(db, 1002, 5, 180, 186'000);    // average 60
    coach(db, 1010, std::nullopt, 240);  // 80, asks 311,000
    coach(db, 1011, std::nullopt, 180);  // 60, asks 186,000
    coach(db, 1012, std::nullopt, 150);  // 50, asks 136,000
    // 1010 costs more than the 250,000 and is passed over without ending the search. Hiring 1011
    // for 186,000 leaves 64,000, too little for 1012.
    step(db);
    EXPECT_EQ(staffs(db), (std::vector<std::string>{"1001@5:160000", "1002@5:186000", "1010@-:0",
                                                    "1011@5:186000", "1012@-:0"}));
}

// A frugal program with three assistants is at its target, so a swap is its one possible move. The
// weakest averages 50: a sum of 174 averages 58 and gets in, while 173 averages 57.67 and doesn't.
TEST(AssistantMarket, a_swap_needs_eight_more_on_average_and_happens_once) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> market;  // rating sums, ids 1010 up
        std::int64_t net;
        // The salary of the coach who leaves helps to pay his successor. With no profit it is all
        // there is, so 186,000 just covers a coach asking 186,000 and 185,000 doesn't.
        std::int64_t weakest_salary;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"exactly eight more",
         {174},
         10'000'000,
         136'000,
         {"1001@-:136000", "1002@5:245000", "1003@5:245000", "1010@5:176000"}},
        {"just under eight more",
         {173},
         10'000'000,
         136'000,
         {"1001@5:136000", "1002@5:245000", "1003@5:245000", "1010@-:0"}},
        {"two better coaches, one swap",
         {200, 190},
         10'000'000,
         136'000,
         {"1001@-:136000", "1002@5:245000", "1003@5:245000", "1010@5:225000", "1011@-:0"}},
        {"no profit: only a coach asking no more than the weakest is paid",
         {180},
         0,
         186'000,
         {"1001@-:186000", "1002@5:245000", "1003@5:245000", "1010@5:186000"}},
        {"no profit and a dearer coach",
         {180},
         0,
         185'000,
         {"1001@5:185000", "1002@5:245000", "1003@5:245000", "1010@-:0"}},
    };
    for (const Case& c : cases) {
        Db db = market_save();
        books(db, 5, c.net);
        coach(db, 1001, 5, 150, c.weakest_salary);  // the weakest, average 50
        coach(db, 1002, 5, 210, 245'000);
        coach(db, 1003, 5, 210, 245'000);
        std::int64_t id = 1010;
        for (std::int32_t sum : c.market)
            coach(db, id++, std::nullopt, sum);
        step(db);
        EXPECT_EQ(staffs(db), c.after) << c.name;
    }
}

TEST(AssistantMarket, a_builder_at_its_target_hires_nobody_but_may_swap) {
    Db db = market_save();
    books(db, 5, 10'000'000, "builder");
    // 1002 averages 40 and the others 60, which makes him the one to replace. 1010 averages 50,
    // ten more, and takes his place; 1011 at 46.67 falls short of the eight points.
    for (std::int64_t id = 1001; id <= 1004; ++id)
        coach(db, id, 5, id == 1002 ? 120 : 180, 100'000);
    coach(db, 1010, std::nullopt, 150);
    coach(db, 1011, std::nullopt, 140);
    step(db);
    EXPECT_EQ(staffs(db),
              (std::vector<std::string>{"1001@5:100000", "1002@-:100000", "1003@5:100000",
                                        "1004@5:100000", "1010@5:136000", "1011@-:0"}));
}

// One free coach and two programs that can both afford him, so the winner shows who was served
// first. The last case ties the profits and falls back to the id.
TEST(AssistantMarket, the_richer_program_picks_first_and_equal_profit_lower_id_first) {
    struct Case {
        std::int64_t net5, net6, winner;
    };
    for (const Case& c : {Case{1'000'000, 2'000'000, 6}, Case{2'000'000, 1'000'000, 5},
                          Case{1'000'000, 1'000'000, 5}}) {
        Db db = market_save();
        books(db, 5, c.net5);
        books(db, 6, c.net6);
        coach(db, 1001, std::nullopt, 90);
        step(db);
        EXPECT_EQ(staffs(db), std::vector<std::string>{fmt::format("1001@{}:65000", c.winner)})
            << c.net5 << " " << c.net6;
    }
}

// The programs are served one after another on the same market, so a coach let go by program 5 is
// free when program 6 has its turn. His old 120,000 would be beyond its 70,000; he is hired
// because his price is worked out anew from his average of 30.
TEST(AssistantMarket, a_coach_released_early_is_hired_later_at_his_asking_salary) {
    Db db = market_save();
    books(db, 5, 10'000'000);  // served first: swaps out 1001
    coach(db, 1001, 5, 90, 120'000);
    coach(db, 1002, 5, 210, 245'000);
    coach(db, 1003, 5, 210, 245'000);
    coach(db, 1010, std::nullopt, 240);
    books(db, 6, 700'000);  // 70,000 to spend: only 1001 at 65,000 is affordable
    step(db);
    EXPECT_EQ(staffs(db), (std::vector<std::string>{"1001@6:65000", "1002@5:245000",
                                                    "1003@5:245000", "1010@5:311000"}));
}

// Each program here would move if it were treated like the others: the user's has a heavy loss and
// five assistants, and program 8 has the profit to hire 1010. The unchanged list shows that the
// user's program is exempt and that books of another year don't count.
TEST(AssistantMarket, the_user_and_programs_without_books_keep_their_staffs) {
    Db db = market_save();
    books(db, kBudgetUser, -5'000'000);
    for (std::int64_t id = 1001; id <= 1005; ++id)
        coach(db, id, kBudgetUser, 150, 200'000);
    for (std::int64_t id = 1006; id <= 1009; ++id)
        coach(db, id, 7, 150, 200'000);  // program 7 has no books this year
    books(db, 8, 10'000'000);
    run(db, "UPDATE budgets SET year = 2026 WHERE program_id = 8");  // last year's only
    coach(db, 1010, std::nullopt, 240);
    const auto before = staffs(db);
    step(db);
    EXPECT_EQ(staffs(db), before);
}

TEST(AssistantMarket, the_same_save_makes_the_same_moves) {
    Db db = test::budget_phase_save();
    // The remainder of the id gives nets of -700,000, 0, 700,000 and 1,400,000, so programs that
    // release, stand still and hire all meet in one run.
    for (std::int64_t p = 1; p <= 12; ++p)
        if (p != kBudgetUser)
            books(db, p, (p % 4 - 1) * 700'000, p % 3 == 0 ? "win_now" : "builder");
    // Copied after the books are set and before either step, so both runs start from the same
    // state. The world's own coaches take part here, which gives far more ties and choices than
    // the small cases.
    Db again = test::copy_of(db);
    step(db);
    step(again);
    EXPECT_EQ(test::dump_tables(db), test::dump_tables(again));
}

// Sweeps failures through the whole phase change, not just the market step, so staff moves must be
// undone together with whatever else the change writes.
TEST(AssistantMarket, a_failure_anywhere_in_leaving_the_budget_phase_keeps_every_staff) {
    Db db = test::budget_phase_save();
    for (std::int64_t p = 1; p <= 12; ++p)
        books(db, p, (p % 4 - 1) * 700'000, p % 2 == 0 ? "win_now" : "frugal");
    const std::uint64_t reached = test::sweep_faults(
        db, [](Db& copy) { return advance_phase(copy); }, "leaving the budget phase");
    // A sweep that ended after a few statements would prove little, so a minimum reach is
    // required.
    EXPECT_GT(reached, 20u);
}

// ---- The user's commands ------------------------------------------------------

class StaffCommands : public ::testing::Test {
  protected:
    // Starts each test with a save already installed and the user's books at break-even. The head
    // coach is looked up through the session because the local database has been moved away by
    // then.
    void SetUp() override {
        Db db = market_save();
        books(db, kBudgetUser, 0);
        session.hold().install(OpenSave{"staff", std::move(db)});
        head =
            db_()
                .one<std::int64_t>("SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'",
                                   kBudgetUser)
                .value_or(-1);
    }
    Db& db_() { return session.hold().save()->conn; }
    // Without an id the argument is left out altogether, which is how coach_market is called.
    Answer call(std::string_view name, std::optional<std::int64_t> coach_id = std::nullopt) {
        json::Value args = json::Object{};
        if (coach_id) args.add("coachId", *coach_id);
        return invoker.call(name, std::move(args));
    }
    // Compares all tables around the call, so a refusal that wrote something fails the test.
    // Success returns a word instead of an empty string, which can't be mistaken for a refusal
    // text.
    std::string refused(std::string_view name, std::int64_t coach_id) {
        const auto before = test::dump_tables(db_());
        const Answer a = call(name, coach_id);
        EXPECT_EQ(test::dump_tables(db_()), before) << name << " " << coach_id;
        return a ? "answered" : a.error();
    }
    void phase(std::string_view p) { run(db_(), "UPDATE game SET phase = ?1 WHERE id = 1", p); }

    Session session;
    Invoker invoker{game_commands(), session, 2};
    std::int64_t head = -1;
};

// Five assistants fill the staff at first. As in a chain, the phase is tested before the program,
// the program before the room on the staff, and the room before the coach.
TEST_F(StaffCommands, refusals_with_their_texts_and_nothing_written) {
    for (std::int64_t id = 1001; id <= 1005; ++id)
        coach(db_(), id, kBudgetUser, 150, 100'000);
    coach(db_(), 1010, std::nullopt, 150);
    coach(db_(), 1011, std::nullopt, 150, 0, true);  // retired
    coach(db_(), 1012, 7, 150, 90'000);              // employed elsewhere

    phase("preseason");
    EXPECT_EQ(refused("hire_coach", 1010), "budget decisions are made in the budget phase");
    EXPECT_EQ(refused("fire_coach", 1001), "budget decisions are made in the budget phase");
    phase("program_investment");
    test::set_user_program(db_(), std::nullopt);
    EXPECT_EQ(refused("hire_coach", 1010), "choose a program first");
    EXPECT_EQ(refused("fire_coach", 1001), "choose a program first");
    test::set_user_program(db_(), kBudgetUser);
    EXPECT_EQ(refused("hire_coach", 1010), "your staff is full");
    // An id that doesn't exist still gets the full staff as its reason, which shows that the coach
    // himself is looked at later.
    EXPECT_EQ(refused("hire_coach", 999999), "your staff is full");
    // The head coach works for the user's program but isn't an assistant, so he can't be fired
    // this way.
    EXPECT_EQ(refused("fire_coach", head), "that coach isn't one of your assistants");
    EXPECT_EQ(refused("fire_coach", 1012), "that coach isn't one of your assistants");

    // Makes room for two, since otherwise the full staff would hide the reasons tested next.
    // Retired, employed elsewhere and unknown then share one text.
    run(db_(), "UPDATE coaches SET program_id = NULL WHERE id IN (1004, 1005)");
    for (std::int64_t id : {1011, 1012, 999999})
        EXPECT_EQ(refused("hire_coach", id), "that coach isn't available") << id;
    ASSERT_TRUE(call("hire_coach", 1010));
    EXPECT_EQ(refused("hire_coach", 1010), "that coach isn't available");
}

// The salary of 999,000 is far from what an average of 60 asks, so an old salary carried over into
// the market or the new contract would show at once.
TEST_F(StaffCommands, a_released_coach_is_back_at_his_asking_salary) {
    coach(db_(), 1001, kBudgetUser, 180, 999'000);  // average 60 asks 186,000
    const Answer fired = call("fire_coach", 1001);
    ASSERT_TRUE(fired) << fired.error();
    for (const json::Value& s : fired->find("staff")->as_array())
        EXPECT_NE(s.find("id")->as_int(), 1001);

    const Answer market = call("coach_market");
    ASSERT_TRUE(market) << market.error();
    // The save's other free coaches are retired, so the released one must stand alone; the size is
    // asserted before the first element is read.
    ASSERT_EQ(market->as_array().size(), 1u);
    EXPECT_EQ(market->as_array()[0].find("salary")->as_int(), 186'000);

    const Answer hired = call("hire_coach", 1001);
    ASSERT_TRUE(hired) << hired.error();
    // The salary check sits inside a search, so without this flag a missing coach would let the
    // test pass unchecked.
    bool found = false;
    for (const json::Value& s : hired->find("staff")->as_array())
        if (s.find("id")->as_int() == 1001) {
            found = true;
            EXPECT_EQ(s.find("salary")->as_int(), 186'000);
        }
    EXPECT_TRUE(found);
}

TEST_F(StaffCommands, the_market_says_what_each_coach_adds_to_staff_development) {
    // The head coach's development alone: 50 gives 12.5, raised to 20.
    run(db_(), "UPDATE coaches SET development = 50 WHERE id = ?1", head);
    coach(db_(), 1010, std::nullopt, 150);  // development 50
    coach(db_(), 1011, std::nullopt, 240);  // development 80
    // Collects each listed coach's dev_change by id. It uses EXPECT_TRUE because ASSERT_TRUE can't
    // be used in a lambda that returns a value; a failed call gives an empty map, which then fails
    // the comparison too.
    const auto changes = [&] {
        std::map<std::int64_t, std::int64_t> out;
        const Answer a = call("coach_market");
        EXPECT_TRUE(a) << a.error();
        if (a)
            for (const json::Value& s : a->as_array())
                out[s.find("id")->as_int()] = s.find("dev_change")->as_int();
        return out;
    };
    // The change is measured from the raised 20, not from 12.5. The figures fit a quarter of each
    // coach's rating: 12.5 + 12.5 is 25, five more, and 12.5 + 20 is 32.5, reported as 12 more.
    EXPECT_EQ(changes(), (std::map<std::int64_t, std::int64_t>{{1010, 5}, {1011, 12}}));

    // A staff already at the top of the scale gains nothing.
    for (std::int64_t id = 1001; id <= 1003; ++id)
        coach(db_(), id, kBudgetUser, 240);
    // Lifts the head coach to 80 as well; by the same quarter, four coaches at 80 make 80.
    run(db_(), "UPDATE coaches SET development = 80 WHERE program_id = ?1", kBudgetUser);
    EXPECT_EQ(changes(), (std::map<std::int64_t, std::int64_t>{{1010, 0}, {1011, 0}}));

    // With no program chosen the market still answers, and each change is zero because there is no
    // staff to compare with.
    test::set_user_program(db_(), std::nullopt);
    EXPECT_EQ(changes(), (std::map<std::int64_t, std::int64_t>{{1010, 0}, {1011, 0}}));
}

TEST_F(StaffCommands, the_market_lists_free_coaches_best_first_head_coaches_first_on_ties) {
    coach(db_(), 1010, std::nullopt, 150);
    coach(db_(), 1011, std::nullopt, 180);
    coach(db_(), 1012, std::nullopt, 150);
    coach(db_(), 1013, std::nullopt, 150);
    // The helper inserts assistants only, so the role is changed afterwards.
    run(db_(), "UPDATE coaches SET role = 'head' WHERE id = 1013");
    coach(db_(), 1014, std::nullopt, 240, 0, true);  // retired: never on the market
    const Answer a = call("coach_market");
    ASSERT_TRUE(a) << a.error();
    std::vector<std::int64_t> ids;
    for (const json::Value& s : a->as_array())
        ids.push_back(s.find("id")->as_int());
    // 1011 leads with an average of 60. The other three tie at 50, where the head coach 1013 comes
    // before the assistants despite his higher id, and the assistants follow by id.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1011, 1013, 1010, 1012}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
