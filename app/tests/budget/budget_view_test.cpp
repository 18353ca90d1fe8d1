// The budget view: through the command on a fresh built-in world, and its
// books and boosters on hand-made rows.
#include "budget/budget_view.hpp"

#include <gtest/gtest.h>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The program that open() makes the user's. The hand-made rows further down are bound to it as
// well.
constexpr std::int64_t kProgram = 7;

// Drives the budget command through an Invoker on a session holding a real save. A test calls
// open() first, changes rows through db() if it needs to, then either invokes the command and
// reads its JSON or calls budget_view directly.
class BudgetCommand : public ::testing::Test {
  protected:
    // Builds the world and hands it to the session. With chosen false the user's program is left
    // unset, the state the command has to refuse.
    void open(bool chosen) {
        Db db = test::world_save(57);
        if (chosen) {
            auto ok = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", kProgram);
            ASSERT_TRUE(ok) << ok.error().text();
        }
        // The local db is moved away here, so from now on the save is reached only through db().
        session.hold().install(OpenSave{"budget", std::move(db)});
    }
    // Valid only after open(), because it dereferences the save held by the session.
    Db& db() { return session.hold().save()->conn; }

    // Declared before the invoker, which takes the session in its constructor; members are
    // initialised in order of declaration.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

// Keeps the keys in their stored order, so comparing the result checks the order of the fields as
// well as their names.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> out;
    for (const json::Member& m : v.as_object())
        out.push_back(m.key);
    return out;
}

TEST_F(BudgetCommand, needs_a_chosen_program) {
    open(false);
    const Answer answer = invoker.call("budget", json::Object{});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "choose a program first");
}

TEST_F(BudgetCommand, a_program_before_its_first_books) {
    open(true);
    const Answer answer = invoker.call("budget", json::Object{});
    ASSERT_TRUE(answer) << answer.error();
    const json::Value& v = *answer;
    // The full list of keys is fixed here, so adding, renaming or reordering a field of the answer
    // means changing this test.
    EXPECT_EQ(keys_of(v),
              (std::vector<std::string>{"reserves", "current", "previous", "history", "grant",
                                        "development_input", "bonus_pitches", "bonus_scouts",
                                        "facilities", "boosters", "departed", "staff",
                                        "staff_development", "assistants", "assistant_limit"}));
    // Missing books are sent as null under a key that is still present, while the history is an
    // empty array.
    EXPECT_TRUE(v.find("current")->is_null());
    EXPECT_TRUE(v.find("previous")->is_null());
    EXPECT_TRUE(v.find("history")->as_array().empty());
    EXPECT_TRUE(v.find("grant")->is_null());
    // 20 is the development input with nothing allocated; the two bonuses start from 0.
    EXPECT_EQ(v.find("development_input")->as_int(), 20);
    EXPECT_EQ(v.find("bonus_pitches")->as_int(), 0);
    EXPECT_EQ(v.find("bonus_scouts")->as_int(), 0);
    // No season has closed: nobody departed, nothing moved, nobody is new.
    EXPECT_TRUE(v.find("departed")->as_array().empty());

    const auto& facilities = v.find("facilities")->as_array();
    // Fatal on purpose: the loop below uses the same index into kFacilityWords and so needs the
    // size to be right.
    ASSERT_EQ(facilities.size(), 5u);
    for (std::size_t i = 0; i < facilities.size(); ++i)
        EXPECT_EQ(facilities[i].find("kind")->as_string(), kFacilityWords[i]);
    EXPECT_EQ(
        keys_of(facilities[0]),
        (std::vector<std::string>{"kind", "label", "level", "opened_year", "condition", "effective",
                                  "capacity", "upkeep", "effect", "earned", "payback", "building",
                                  "renovating", "next", "renovation"}));
    EXPECT_EQ(keys_of(*facilities[0].find("effect")),
              (std::vector<std::string>{"growth", "appeal", "ticket"}));

    const auto& boosters = v.find("boosters")->as_array();
    ASSERT_FALSE(boosters.empty());
    EXPECT_EQ(keys_of(boosters[0]),
              (std::vector<std::string>{"id", "name", "background", "capacity", "enthusiasm",
                                        "wish", "last_gift", "prior_gift", "enthusiasm_change",
                                        "met", "new", "player_id"}));
    // Untouched boosters carry a readable wish and no trace of a season close. They come largest
    // capacity first, with ties allowed.
    for (std::size_t i = 0; i < boosters.size(); ++i) {
        EXPECT_FALSE(boosters[i].find("wish")->as_string().empty());
        EXPECT_TRUE(boosters[i].find("met")->is_null());
        EXPECT_TRUE(boosters[i].find("enthusiasm_change")->is_null());
        EXPECT_FALSE(boosters[i].find("new")->as_bool());
        if (i > 0) {
            EXPECT_GE(boosters[i - 1].find("capacity")->as_int(),
                      boosters[i].find("capacity")->as_int());
        }
    }

    const auto& staff = v.find("staff")->as_array();
    ASSERT_FALSE(staff.empty());
    // The head coach comes first and everyone after him is an assistant, so the assistant count is
    // the staff size less one.
    EXPECT_EQ(staff[0].find("role")->as_string(), "head");
    EXPECT_EQ(staff[0].find("dev_change")->as_int(), 0);
    for (std::size_t i = 1; i < staff.size(); ++i)
        EXPECT_EQ(staff[i].find("role")->as_string(), "assistant");
    EXPECT_EQ(v.find("assistants")->as_int(), static_cast<std::int64_t>(staff.size()) - 1);
    EXPECT_EQ(v.find("assistant_limit")->as_int(), 5);
}

TEST_F(BudgetCommand, a_stored_wish_that_does_not_parse_shows_empty) {
    open(true);
    // The huge capacity moves the altered booster to the front of the list, so it can be read at
    // index 0 without knowing its id.
    ASSERT_TRUE(
        db().execute("UPDATE boosters SET wish = 'wins:lots', capacity = 99000000 WHERE id = "
                     "(SELECT MIN(id) FROM boosters WHERE program_id = ?1)",
                     kProgram));
    const Answer answer = invoker.call("budget", json::Object{});
    ASSERT_TRUE(answer) << answer.error();
    const auto& boosters = answer->find("boosters")->as_array();
    // Confirms that index 0 really is the altered booster before its wish is judged.
    EXPECT_EQ(boosters[0].find("capacity")->as_int(), 99'000'000);
    EXPECT_EQ(boosters[0].find("wish")->as_string(), "");
}

TEST_F(BudgetCommand, books_history_and_what_the_last_close_moved) {
    open(true);
    Db& d = db();
    ASSERT_TRUE(
        d.execute("UPDATE programs SET reserves = 500000, university_grant = 150000 "
                  "WHERE id = ?1",
                  kProgram));
    // 2025: +100,000; (no 2026); 2027: income 900,000 against spending 1,000,000.
    const auto books = [&](std::int64_t year, std::int64_t income, std::int64_t spending,
                           std::int64_t recruiting) {
        // All income goes into the conference column, and spending is split between salaries and
        // recruiting. For 2027 that is 1,000,000 - 350,000 = 650,000 in salaries, so the total
        // stays at the spending passed in.
        auto ok = d.execute(
            "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
            "donors, camps, university, salaries, scholarships, upkeep, travel, recruiting) "
            "VALUES (?1, ?2, ?3, 0, 0, 0, 0, 0, 0, ?4, 0, 0, 0, ?5)",
            kProgram, year, income, spending - recruiting, recruiting);
        ASSERT_TRUE(ok) << ok.error().text();
    };
    books(2025, 300'000, 200'000, 0);
    // A loss of 100,000, which the history has to undo when it works back from today's reserves.
    books(2027, 900'000, 1'000'000, 350'000);
    // Makes 2026 the last closed season, the year that the met wish and the departure below are
    // dated to.
    ASSERT_TRUE(
        d.execute("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, "
                  "conf_rank, finish, prestige_before, prestige_after) "
                  "VALUES (?1, 2026, 30, 20, 15, 10, 2, 'regional', 50, 51)",
                  kProgram));
    const std::int64_t first =
        *d.one<std::int64_t>("SELECT MIN(id) FROM boosters WHERE program_id = ?1", kProgram);
    // Sets up all three marks of a close on one booster: enthusiasm 70 against 64 before, a wish
    // met in 2026, and joining in 2027, the year after that season.
    ASSERT_TRUE(
        d.execute("UPDATE boosters SET enthusiasm = 70, prior_enthusiasm = 64, "
                  "met_wish = 'postseason', met_year = 2026, joined_year = 2027 "
                  "WHERE id = ?1",
                  first));
    // Takes the highest id while the booster above has the lowest, so the program needs at least
    // two boosters for them to be different people.
    ASSERT_TRUE(
        d.execute("UPDATE boosters SET program_id = NULL, left_program = ?1, "
                  "left_year = 2026 WHERE id = (SELECT MAX(id) FROM boosters "
                  "WHERE program_id = ?1)",
                  kProgram));

    const auto v = budget_view(d, *load_game_row(d));
    ASSERT_TRUE(v) << v.error().text();
    ASSERT_EQ(v->history.size(), 2u);
    // History runs oldest first, and its last entry equals the reserves stored on the program.
    EXPECT_EQ(v->history[1].reserves, 500'000);
    // Worked backwards: 500,000 now, less the 2027 result of 900,000 - 1,000,000 = -100,000, gives
    // 600,000 at the end of 2025.
    EXPECT_EQ(v->history[0].reserves, 600'000);
    ASSERT_TRUE(v->current);
    EXPECT_EQ(v->current->year, 2027);
    // The screen's sums: 350,000 of the spending was allocated, the rest fixed.
    const json::Value sums = books_json(*v->current);
    EXPECT_EQ(sums.find("revenue")->as_int(), 900'000);
    EXPECT_EQ(sums.find("fixed_costs")->as_int(), 650'000);
    // Profit is taken before the allocation: 900,000 - 650,000 = 250,000. Subtracting the
    // allocated 350,000 gives the -100,000 by which the reserves moved.
    EXPECT_EQ(sums.find("net_profit")->as_int(), 250'000);
    EXPECT_EQ(sums.find("allocated")->as_int(), 350'000);
    EXPECT_FALSE(v->previous);  // 2026 has no books
    EXPECT_EQ(v->grant, 150'000);
    // The 20 is the same as before any books, since no development was paid for; the 3 and 2 come
    // from the 350,000 of recruiting.
    EXPECT_EQ(v->effects, (AllocationEffects{20, 3, 2}));
    ASSERT_EQ(v->departed.size(), 1u);
    const auto moved = std::ranges::find(v->boosters, first, &BoosterView::id);
    // Must be fatal, because the lines below dereference the iterator.
    ASSERT_NE(moved, v->boosters.end());
    // 70 - 64 = 6, the current enthusiasm less the one before the close.
    EXPECT_EQ(moved->enthusiasm_change, 6);
    // The stored word 'postseason' is turned into the text shown on the screen.
    EXPECT_EQ(moved->met, "Make the National Tournament");
    EXPECT_TRUE(moved->is_new);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
