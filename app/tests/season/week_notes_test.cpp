// Week notes over small hand-made seasons: streak lengths, conference races
// and their ties, and weeks with nothing to tell.
#include "season/week_notes.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Conference 1 ("C1") holds the given schools as programs 1, 2, ...
Db league(const std::vector<std::string>& schools) {
    Db db = test::memory_save();
    // The year 2027 is the one play() writes into its games; keep the two in step, since
    // week_notes() is given only a week.
    test::insert_game_row(db, 3, 2027, "regular_season");
    test::exec_ok(db, "INSERT INTO conferences (id, name, abbrev) VALUES (1, 'One', 'C1')");
    for (std::size_t i = 0; i < schools.size(); ++i) {
        auto r = db.execute(
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit) VALUES (?1, 1, ?2, 'Owls', 'Town', 'ST', 0, 0, 50, 34)",
            static_cast<std::int64_t>(i + 1), schools[i]);
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// The winner is the home side in each game, 5 to 2. Days count from 0 and week w covers days
// 7(w-1) to 7w-1, so day 7 opens week 2 and day 14 opens week 3.
void play(Db& db, std::int32_t day, std::int64_t winner, std::int64_t loser, bool conference,
          std::string_view stage = "regular") {
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs) "
        "VALUES (2027, ?1, ?2, ?3, ?4, ?5, 5, 2)",
        day, stage, conference, winner, loser);
    EXPECT_TRUE(r) << r.error().text();
}

// A failed call is recorded by EXPECT and then yields an empty list, so a test that expects no
// notes still fails on an error. ASSERT would not compile here, as it needs a function returning
// void.
std::vector<WeekNote> notes(Db& db, std::int32_t week) {
    auto r = week_notes(db, week);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : std::vector<WeekNote>{};
}

TEST(WeekNotes, streak_of_seven_is_news_and_six_is_not) {
    for (int wins : {6, 7, 8}) {
        Db db = league({"Alpha", "Bravo"});
        // The modulo keeps every game within week 2, days 7 to 13. With 8 wins, d = 7 lands on day
        // 7 again, so two games on one day must both count.
        for (int d = 0; d < wins; ++d)
            play(db, 7 + d % 7, 1, 2, false);
        const auto got = notes(db, 2);
        if (wins < 7) {
            EXPECT_TRUE(got.empty()) << wins;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << wins;
        EXPECT_EQ(got[0].label, "Winning streak");
        EXPECT_EQ(got[0].title, fmt::format("Alpha has won {} straight", wins));
    }
}

TEST(WeekNotes, streak_needs_a_win_in_the_week_and_ends_on_a_loss) {
    Db db = league({"Alpha", "Bravo"});
    for (int d = 0; d < 7; ++d)
        play(db, d, 1, 2, false);
    EXPECT_EQ(notes(db, 1).size(), 1u);
    // No game in week 2: the streak stands but is no news.
    EXPECT_TRUE(notes(db, 2).empty());
    // A win then a loss in week 3.
    play(db, 14, 1, 2, false);
    // The win on day 14 made the streak 8; this loss in the same week ends it before the week
    // closes.
    play(db, 15, 2, 1, false);
    EXPECT_TRUE(notes(db, 3).empty());
}

TEST(WeekNotes, only_three_longest_streaks_lower_id_first_on_ties) {
    Db db = league({"A", "B", "C", "D", "E", "F", "G", "H"});
    // Programs 1-4 beat 5-8; program 4 gets one more win than the rest.
    for (int d = 0; d < 7; ++d)
        for (std::int64_t p = 1; p <= 4; ++p)
            play(db, d, p, p + 4, false);
    // Program 4 now has 8 wins and programs 1 to 3 have 7 each, so the order is 4, 1, 2 and
    // program 3 is cut by its higher id.
    play(db, 6, 4, 5, false);
    const auto got = notes(db, 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].program_id, 4);
    EXPECT_EQ(got[1].program_id, 1);
    EXPECT_EQ(got[2].program_id, 2);
}

TEST(WeekNotes, conference_race_tie_goes_to_the_school_that_sorts_first) {
    struct Case {
        std::string challenger;
        bool note;
    };
    for (const Case& c : std::vector<Case>{{"Alpha", true}, {"Zz Top", false}}) {
        // Zulu (1) leads after week 1; the challenger (3) draws level in week 2.
        Db db = league({"Zulu", "Whisky", c.challenger});
        play(db, 0, 1, 2, true);
        // Zulu and the challenger are now both 1-0 in the conference. "Alpha" sorts before "Zulu"
        // and takes first despite its higher id, while "Zz Top" sorts after it and Zulu keeps the
        // lead.
        play(db, 7, 3, 2, true);
        const auto got = notes(db, 2);
        if (!c.note) {
            EXPECT_TRUE(got.empty()) << c.challenger;
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].program_id, 3);
        EXPECT_EQ(got[0].label, "Conference race");
        EXPECT_EQ(got[0].title, "Alpha takes first in the C1");
    }
}

TEST(WeekNotes, no_race_in_week_one_or_when_the_leader_holds) {
    Db db = league({"Alpha", "Bravo", "Charlie"});
    play(db, 0, 1, 2, true);
    EXPECT_TRUE(notes(db, 1).empty());
    // Charlie leads midweek, Alpha takes it back by the end: no news.
    play(db, 7, 3, 2, true);
    play(db, 8, 3, 2, true);
    play(db, 9, 1, 3, true);
    // After day 8 Charlie was 2-0 to Alpha's 1-0; now Alpha is 3-0 and Charlie 2-2. Alpha led at
    // the end of both weeks, so nothing changed hands.
    play(db, 10, 1, 3, true);
    EXPECT_TRUE(notes(db, 2).empty());
}

TEST(WeekNotes, nothing_before_any_game_outside_the_season_or_after_the_regular_season) {
    Db db = league({"Alpha", "Bravo"});
    // No game has been played yet. Weeks such as -1 must give an empty list rather than an error,
    // because notes() fails the test on one.
    for (std::int32_t week : {-1, 0, 1, 14, 15})
        EXPECT_TRUE(notes(db, week).empty()) << week;
    for (int d = 0; d < 7; ++d)
        play(db, 98 + d, 1, 2, true, "regional");
    EXPECT_TRUE(notes(db, 14).empty());
}

TEST(WeekNotes, answer_keys_in_order) {
    Db db = league({"Alpha", "Bravo"});
    for (int d = 0; d < 7; ++d)
        play(db, d, 1, 2, false);
    auto r = week_notes(db, 1);
    ASSERT_TRUE(r);
    // The text is compared whole, so a change in the order of the keys fails here even if the
    // values stay the same.
    EXPECT_EQ(json::write(week_notes_json(*r)),
              R"([{"program_id":1,"school":"Alpha","label":"Winning streak",)"
              R"("title":"Alpha has won 7 straight"}])");
}

TEST(WeekNotes, leaders_need_a_conference_game) {
    const std::vector<NoteProgram> programs = {{"Alpha", 1, 1}, {"Bravo", 2, 1}};
    WeekTallies tallies;
    tallies[1] = {5, 0, 0, 0, 5, true};
    tallies[2] = {0, 5, 0, 1, 0, false};
    const auto leaders = conference_leaders(programs, tallies);
    ASSERT_EQ(leaders.size(), 1u);
    // The result maps a conference id to its leader's program id. Alpha would win on name, but
    // only Bravo's tally has a conference game, so Bravo leads.
    EXPECT_EQ(leaders.at(1), 2);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
