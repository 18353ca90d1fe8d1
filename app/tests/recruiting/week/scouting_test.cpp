// Scouting reports: the weekly allowance, which coach files the next report,
// and the refusals of `scout`.
#include "recruiting/week/scouting.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;

// set_books below writes the same year as a literal, so change both together.
constexpr std::int64_t kYear = 2027;

// The user's program 1 with a head coach (scouting 70) and a later-numbered
// assistant (scouting 20); program 2 without coaches; recruits 100 to 109 of
// this class and 110 of last year's.
Db scouting_save() {
    Db db = test::memory_save();
    test::insert_game_row(db, 5, kYear, "recruiting");
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit)
VALUES (1, 1, 'Home State', 'Owls', 'Town', 'ST', 0, 0, 50, 34),
       (2, 1, 'Empty U', 'Hawks', 'City', 'ST', 0, 0, 50, 34);
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting, scouting)
VALUES (10, 1, 'Hal', 'Head', 'head', 50, 70),
       (11, 1, 'Abe', 'Assistant', 'assistant', 50, 20);
UPDATE game SET recruiting_week = 1, user_program_id = 1;
)sql");
    // Runs to 110 inclusive; the last id alone gets the earlier class. All have three stars, so
    // the class year is the only thing that sets it apart.
    for (std::int64_t id = 100; id <= 110; ++id) {
        auto r = db.execute(
            "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
            "throws, hs_class, hometown, home_state, home_lat, home_lon, stars) "
            "VALUES (?1, NULL, 'recruit', 'Sam', 'Recruit', 'SS', 'R', 'R', ?2, 'Town', 'ST', 0, "
            "0, 3)",
            id, id == 110 ? kYear - 1 : kYear);
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// Always the books of program 1. Saves that skip this call have no books, and the head coach then
// gets no bonus.
void set_books(Db& db, std::int64_t recruiting) {
    auto r = db.execute(
        "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, "
        "camps, university, salaries, scholarships, upkeep, travel, development, recruiting) "
        "VALUES (1, 2027, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?1)",
        recruiting);
    ASSERT_TRUE(r) << r.error().text();
}

// Sorted by recruit, not by the time of filing. The tests scout in rising order of id, so the list
// also reads as the order in which the coaches took their turns.
std::vector<std::int64_t> report_coaches(Db& db) {
    auto rows = db.all<std::int64_t>("SELECT coach_id FROM scouting_reports ORDER BY recruit_id");
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<std::int64_t>{};
}

TEST(ScoutingAllowance, by_rating_and_the_head_coachs_budget_bonus) {
    struct Case {
        const char* name;
        std::int64_t scouting;
        bool head;
        std::int64_t budget;
        std::uint32_t max;
    };
    // The rating alone gives 1 up to 33, 2 from 34 to 67 and 3 from 68, also for values off the
    // scale. Only a head coach gains from the books: $320,000 lifts his 3 to 5, a negative line
    // takes nothing off, and the total stops at 9.
    const Case cases[] = {
        {"33", 33, false, 0, 1},
        {"34", 34, false, 0, 2},
        {"67", 67, false, 0, 2},
        {"68", 68, false, 0, 3},
        {"past the scale", 400, false, 0, 3},
        {"below the scale", -5, false, 0, 1},
        {"assistant with books", 20, false, 320'000, 1},
        {"head coach, $320,000", 70, true, 320'000, 5},
        {"head coach, a negative line", 70, true, -1, 3},
        {"head coach, $900,000: the cap", 70, true, 900'000, 9},
        {"head coach, far more", 70, true, 90'000'000, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scouting_allowance(c.scouting, c.head, c.budget), c.max) << c.name;
}

TEST(PickScout, most_left_first_the_later_slot_on_a_tie) {
    // A slot holds the coach, the reports he has filed and the most he may file. So a and b both
    // have 2 left, c has none and d has 1; b wins the tie as the later one.
    const ScoutSlot a{1, 0, 2}, b{2, 1, 3}, c{3, 3, 3}, d{4, 0, 1};
    const std::vector<ScoutSlot> ties = {a, b, c, d};
    EXPECT_EQ(pick_scout(ties), b);
    const std::vector<ScoutSlot> used_up = {c, {5, 2, 2}};
    EXPECT_EQ(pick_scout(used_up), std::nullopt);
    EXPECT_EQ(pick_scout({}), std::nullopt);
    // Both have one left, 1 - 0 and 5 - 4. What counts is the number left, not the size of the
    // allowance or the reports filed.
    const std::vector<ScoutSlot> one_each = {d, {6, 4, 5}};
    EXPECT_EQ(pick_scout(one_each)->coach_id, 6);
}

TEST(ScoutRecruit, the_head_coach_files_until_level_then_the_later_coach_wins_ties) {
    Db db = scouting_save();
    set_books(db, 320'000);  // the head coach may file 3 + 2, the assistant 1
    // The head coach starts with 5 left against 1. He files for 100 to 103 and is then level at 1,
    // so the later assistant takes 104, and the head coach's last report goes to 105. That is six
    // in all, and 106 is refused.
    for (std::int64_t id = 100; id <= 105; ++id)
        ASSERT_TRUE(scout_recruit(db, id)) << id;
    EXPECT_EQ(report_coaches(db), (std::vector<std::int64_t>{10, 10, 10, 10, 11, 10}));
    EXPECT_EQ(test::error_text(scout_recruit(db, 106)), "no scouting left this week");

    // A recruit already scouted costs nothing, even with nothing left.
    ASSERT_TRUE(scout_recruit(db, 100));
    EXPECT_EQ(report_coaches(db).size(), 6u);

    // A new week renews everyone's scouting.
    exec_ok(db, "UPDATE game SET recruiting_week = 2");
    ASSERT_TRUE(scout_recruit(db, 106));
    // Week 2 counts from zero: the head coach again has the most left and has filed for 106, so he
    // stands at 1 of 5 and the assistant at 0 of 1.
    auto staff = staff_scouting(db, 1, kYear, 2);
    ASSERT_TRUE(staff);
    EXPECT_EQ(*staff, (std::vector<ScoutSlot>{{10, 1, 5}, {11, 0, 1}}));
}

TEST(ScoutRecruit, refusals_change_nothing) {
    struct Case {
        const char* name;
        std::function<void(Db&)> situation;
        std::int64_t recruit;
        const char* text;
    };
    // A program without coaches gets the same text as a staff that has used up its reports, since
    // there is nobody to pick in either case.
    const Case cases[] = {
        {"signing week with scouting left",
         [](Db& db) { exec_ok(db, "UPDATE game SET recruiting_week = 5"); }, 100,
         "recruiting weeks are over"},
        {"outside recruiting", [](Db& db) { exec_ok(db, "UPDATE game SET phase = 'development'"); },
         100, "recruiting weeks are over"},
        {"no program", [](Db& db) { exec_ok(db, "UPDATE game SET user_program_id = NULL"); }, 100,
         "choose a program first"},
        {"a program without coaches",
         [](Db& db) { exec_ok(db, "UPDATE game SET user_program_id = 2"); }, 100,
         "no scouting left this week"},
        {"last year's class", [](Db&) {}, 110, "not a recruit in this class"},
        {"no such player", [](Db&) {}, 999, "not a recruit in this class"},
    };
    for (const Case& c : cases) {
        Db db = scouting_save();
        c.situation(db);
        EXPECT_EQ(test::error_text(scout_recruit(db, c.recruit)), c.text) << c.name;
        // Checked after each refusal, so a report written ahead of a failing check would show up
        // here.
        EXPECT_TRUE(report_coaches(db).empty()) << c.name;
    }
}

TEST(ScoutRecruit, the_command_answers_null) {
    Session session;
    session.hold().install(OpenSave{"scout-test", scouting_save()});
    Invoker invoker{game_commands(), session, 2};
    json::Value args = json::Object{};
    args.add("recruitId", 101);
    const Answer a = invoker.call("scout", args);
    ASSERT_TRUE(a) << a.error();
    EXPECT_TRUE(a->is_null());
    // Without books the head coach has 3 reports and the assistant 1, so the single report is the
    // head coach's.
    EXPECT_EQ(report_coaches(session.hold().save()->conn), (std::vector<std::int64_t>{10}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
