// The recruiting state panel: each coach's allowance, the scouting and the
// roster room through the calendar's weeks, Signing Day's advice on the
// twelve-program league, and the refusals.
#include "recruiting/views/state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/week/scouting.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::error_text;
using test::exec_ok;

// Checks the recruiting_state panel and the class_rankings command, first on a small hand-written
// save whose answers can be worked out on paper, then on a generated twelve-program league.
// state_save builds the small save; set_books, set_week and add_players each change one input
// before state_of reads the panel. signing_day builds the league in week 5 with pitches already
// recorded, and commitments_of replays that save through the signing code so the panel's advice
// can be compared with it. Each test builds its own saves, so rows written by one are not seen by
// another.
constexpr std::int64_t kYear = 2027;

// The user's program 1 (roster limit 35) with a head coach and two
// assistants numbered before him; program 2 without coaches.
Db state_save() {
    Db db = test::memory_save();
    test::insert_game_row(db, 5, kYear, "recruiting");
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit)
VALUES (1, 1, 'Home State', 'Owls', 'Town', 'ST', 0, 0, 50, 35),
       (2, 1, 'Empty U', 'Hawks', 'City', 'ST', 0, 0, 50, 34);
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting, scouting)
VALUES (12, 1, 'Hal', 'Head', 'head', 130, 100),
       (10, 1, 'Abe', 'Assistant', 'assistant', 49, 20),
       (11, 1, 'Cy', 'Low', 'assistant', -10, 50);
UPDATE game SET recruiting_week = 1, user_program_id = 1;
)sql");
    return db;
}

// Writes the whole budget row for program 1 in 2027 with only the recruiting column set. The
// program and year are spelled out in the SQL, so they must stay in step with state_save and
// kYear.
void set_books(Db& db, std::int64_t recruiting) {
    exec_ok(db, fmt::format("INSERT INTO budgets (program_id, year, conference, tickets, "
                            "postseason, boosters, donors, camps, university, salaries, "
                            "scholarships, upkeep, travel, development, recruiting) VALUES (1, "
                            "2027, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {})",
                            recruiting));
}

void set_week(Db& db, std::int64_t week) {
    exec_ok(db, fmt::format("UPDATE game SET recruiting_week = {} WHERE id = 1", week));
}

// `count` rostered players of the program in the high-school class `year`,
// with stars when they are signed recruits.
void add_players(Db& db, std::int64_t first_id, int count, std::int64_t year, bool recruits) {
    for (int i = 0; i < count; ++i)
        exec_ok(db, fmt::format("INSERT INTO players (id, program_id, status, first_name, "
                                "last_name, position, bats, throws, hs_class, hometown, "
                                "home_state, home_lat, home_lon, stars) VALUES ({}, 1, "
                                "'rostered', 'P', 'Layer', 'SS', 'R', 'R', {}, 'T', 'ST', 0, 0, "
                                "{})",
                                first_id + i, year, recruits ? "3" : "NULL"));
}

// Uses EXPECT because a gtest ASSERT cannot return from a function that yields a value. On an
// error the test is marked failed and goes on with an empty panel.
RecruitingState state_of(Db& db) {
    auto s = recruiting_state(db);
    EXPECT_TRUE(s) << error_text(s);
    return s.value_or(RecruitingState{});
}

TEST(RecruitingState, coaches_head_first_with_their_allowance) {
    // Hal's rating of 130 counts as 100, which gives the base of 6. Books of 350,000 add 3 whole
    // steps for 9; 5,000,000 would add 50 but stops at 10 for 16; -400,000 adds nothing rather
    // than taking pitches away.
    struct Case {
        const char* name;
        std::optional<std::int64_t> books;
        std::uint32_t head_max;
    };
    // The head coach: 2 + 100 / 25, and a pitch per $100,000 of recruiting, at most 10.
    const Case cases[] = {
        {"no books", std::nullopt, 6},
        {"350,000", 350'000, 9},
        {"5,000,000 is capped", 5'000'000, 16},
        {"a negative amount", -400'000, 6},
    };
    for (const Case& c : cases) {
        Db db = state_save();
        // No budget row at all is a case of its own, distinct from a row holding zero or less.
        if (c.books) set_books(db, *c.books);
        const RecruitingState s = state_of(db);
        // Stops here if the list has the wrong length, since the lines below index three coaches.
        ASSERT_EQ(s.coaches.size(), 3u) << c.name;
        EXPECT_EQ(s.coaches[0].coach_id, 12) << c.name;
        EXPECT_EQ(s.coaches[0].name, "Hal Head") << c.name;
        EXPECT_EQ(s.coaches[0].role, CoachRole::Head) << c.name;
        EXPECT_EQ(s.coaches[0].recruiting, 100) << c.name;
        EXPECT_EQ(s.coaches[0].max, c.head_max) << c.name;
        EXPECT_EQ(s.coaches[1].coach_id, 10) << c.name;
        // Abe's 49 / 25 is 1 in whole numbers, so 2 + 1 = 3 whatever the books say: recruiting
        // money raises only the head coach's allowance.
        EXPECT_EQ(s.coaches[1].max, 3u) << c.name;
        EXPECT_EQ(s.coaches[2].coach_id, 11) << c.name;
        EXPECT_EQ(s.coaches[2].recruiting, 0) << c.name;
        // Cy's -10 is read as 0, leaving just the base of 2. Between the two assistants the order
        // is by id, 10 before 11.
        EXPECT_EQ(s.coaches[2].max, 2u) << c.name;
    }
}

// The head coach has two pitches in week 3 and assistant 10 has one in week 2. Week 2 is never
// visited, so the assistant must show 0 throughout; a count over the whole year would show 1 for
// him and 2 for the head coach in every week.
TEST(RecruitingState, through_the_calendar) {
    Db db = state_save();
    set_books(db, 300'000);
    exec_ok(db, R"sql(
INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, throws,
                     hs_class, hometown, home_state, home_lat, home_lon, stars)
VALUES (100, NULL, 'recruit', 'Sam', 'Recruit', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 3),
       (101, NULL, 'recruit', 'Tom', 'Recruit', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 3);
INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted)
VALUES (2027, 3, 100, 1, 12, 5, 0), (2027, 3, 101, 1, 12, 5, 0), (2027, 2, 100, 1, 10, 5, 0);
)sql");
    ASSERT_TRUE(scout_recruit(db, 100));  // week 1's report

    // What the panel should hold in a given week: the head coach's pitches used, whether scouting
    // slots are offered, and whether the program has a standing in the class table.
    struct Case {
        std::int64_t week;
        std::uint32_t head_used;
        bool scouting;
        bool standing;
    };
    const Case cases[] = {
        {0, 0, false, false}, {1, 0, true, false}, {3, 2, true, false}, {6, 0, false, true}};
    for (const Case& c : cases) {
        set_week(db, c.week);
        const RecruitingState s = state_of(db);
        EXPECT_EQ(s.week, c.week);
        EXPECT_EQ(s.coaches[0].used, c.head_used) << c.week;
        EXPECT_EQ(s.coaches[1].used, 0u) << c.week;
        if (c.scouting) {
            // Weeks with scouting are compared with the sum over staff_scouting's slots, so the
            // panel and the scouting code cannot drift apart. The check that the maximum is above
            // zero keeps two empty sums from passing.
            auto slots = staff_scouting(db, 1, kYear, static_cast<std::int32_t>(c.week));
            ASSERT_TRUE(slots);
            std::uint32_t used = 0, max = 0;
            for (const ScoutSlot& slot : *slots) {
                used += slot.used;
                max += slot.max;
            }
            EXPECT_EQ(s.scouts_used, used) << c.week;
            EXPECT_EQ(s.scouts_max, max) << c.week;
            EXPECT_GT(s.scouts_max, 0u) << c.week;
        } else {
            EXPECT_EQ(s.scouts_used, 0u) << c.week;
            EXPECT_EQ(s.scouts_max, 0u) << c.week;
        }
        EXPECT_EQ(s.standing.has_value(), c.standing) << c.week;
        EXPECT_TRUE(s.recommended_signings.empty()) << c.week;
        EXPECT_EQ(s.on_board, 0u) << c.week;
    }
    set_week(db, 1);
    // The loop only shows that the panel agrees with staff_scouting. This pins the actual number:
    // the one report written in week 1 counts as one slot used in that week.
    EXPECT_EQ(state_of(db).scouts_used, 1u);
}

// With a roster limit of 35, 28 returning and 9 signed would leave -2, which must read as 0; in an
// unsigned field it would otherwise wrap to a huge number. 28 and 5 leave 2, and an empty roster
// leaves all 35.
TEST(RecruitingState, open_slots_never_go_below_zero) {
    struct Case {
        int returning;
        // The trailing underscore is there because signed is a C++ keyword; the command writes the
        // plain key "signed".
        int signed_;
        std::uint32_t open;
    };
    const Case cases[] = {{28, 9, 0}, {28, 5, 2}, {0, 0, 35}};
    for (const Case& c : cases) {
        Db db = state_save();
        // Ids 500 to 527 and 700 to 708 at the largest counts, so the two groups never collide.
        add_players(db, 500, c.returning, kYear - 2, false);
        add_players(db, 700, c.signed_, kYear, true);
        const RecruitingState s = state_of(db);
        EXPECT_EQ(s.signed_, static_cast<std::uint32_t>(c.signed_));
        EXPECT_EQ(s.open_slots, c.open) << c.returning << " + " << c.signed_;
    }
}

TEST(RecruitingState, refusals_and_failures) {
    Db db = state_save();
    test::set_user_program(db, std::nullopt);
    EXPECT_EQ(error_text(recruiting_state(db)), "choose a program first");

    // A coach's pitches that cannot be read fail the panel, not read as none.
    Db broken = state_save();
    exec_ok(broken, "DROP TABLE recruit_pitches");
    EXPECT_FALSE(recruiting_state(broken));

    // Nothing is installed in this session, so both commands have to refuse by themselves before
    // they reach any data.
    Session session;
    Invoker invoker{game_commands(), session, 2};
    for (const char* command : {"recruiting_state", "class_rankings"}) {
        const Answer a = invoker.call(command, json::Object{});
        ASSERT_FALSE(a) << command;
        EXPECT_EQ(a.error(), "no save is open") << command;
    }
}

// The key order is part of what is checked, so a reordered or renamed key fails here. The save is
// in week 1, where there is no standing yet, and "class" must still be present as null rather than
// left out.
TEST(RecruitingState, the_command_writes_the_keys_in_order) {
    Session session;
    session.hold().install(OpenSave{"state-test", state_save()});
    Invoker invoker{game_commands(), session, 2};
    const Answer a = invoker.call("recruiting_state", json::Object{});
    ASSERT_TRUE(a) << a.error();
    std::vector<std::string> keys;
    for (const auto& m : a->as_object())
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "week", "wave", "coaches", "scouts_used", "scouts_max", "coverage",
                        "open_slots", "recommended_signings", "signed", "on_board", "class"}));
    EXPECT_TRUE(a->find("class")->is_null());
    std::vector<std::string> coach_keys;
    for (const auto& m : a->find("coaches")->as_array()[0].as_object())
        coach_keys.push_back(m.key);
    EXPECT_EQ(coach_keys,
              (std::vector<std::string>{"coach_id", "name", "role", "recruiting", "used", "max"}));
}

// ---- Signing Day on the twelve-program league --------------------------------

constexpr std::uint64_t kSeed = 0x51a7e;
// The SQL below spells this program as 4 and the year as 2027, so a change to kUser or kYear has
// to be made there too.
constexpr std::int64_t kUser = 4;

// The class has to be open before the last insert, which picks its three recruits with the lowest
// ids from the 2027 class. Each gets one unbusted week 1 pitch worth `gain` from the user's
// lowest-numbered coach, so a large gain such as 500 puts the user in the lead for some of them.
Db signing_day(std::int64_t gain) {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 5 WHERE id = 1");
    test::set_user_program(db, kUser);
    exec_ok(db, fmt::format("INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                            "coach_id, gain, busted) SELECT 2027, 1, id, 4, (SELECT MIN(id) FROM "
                            "coaches WHERE program_id = 4), {}, 0 FROM players WHERE hs_class = "
                            "2027 ORDER BY id LIMIT 3",
                            gain));
    return db;
}

// Throws instead of asserting because it returns a value; gtest reports the escaping exception as
// a failure of the calling test.
CommitmentState commitments_of(Db& db) {
    auto world = load_recruiting_world(db);
    if (!world) throw std::runtime_error(error_text(world));
    auto rebuilt = rebuild_commitment_state(*world, db, std::nullopt, std::nullopt);
    if (!rebuilt) throw std::runtime_error(error_text(rebuilt));
    return rebuilt->state;
}

// The advice must be a subset of the recruits the user leads and no longer than his open slots.
// Setting the roster limit to 0 then empties both the leads and the advice while the board stays
// full, which shows that room limits the advice and not the board.
TEST(RecruitingState, signing_day_recommends_among_the_recruits_the_user_leads) {
    Db db = signing_day(500);
    const CommitmentState before = commitments_of(db);
    const auto led = wave_leads(before)[kUser];
    ASSERT_FALSE(led.empty());
    const RecruitingState s = state_of(db);
    ASSERT_FALSE(s.recommended_signings.empty());
    for (std::int64_t id : s.recommended_signings)
        EXPECT_NE(std::ranges::find(led, id), led.end()) << id;
    EXPECT_LE(s.recommended_signings.size(), s.open_slots);
    EXPECT_EQ(s.on_board, before.recruits.size());
    ASSERT_TRUE(s.standing);
    EXPECT_GE(s.standing->rank, 1u);

    // With no room on the roster he leads nobody, and the staff recommends nobody.
    exec_ok(db, "UPDATE programs SET roster_limit = 0 WHERE id = 4");
    const RecruitingState full = state_of(db);
    EXPECT_TRUE(wave_leads(commitments_of(db))[kUser].empty());
    EXPECT_TRUE(full.recommended_signings.empty());
    EXPECT_EQ(full.open_slots, 0u);
    EXPECT_GT(full.on_board, 0u);
}

// ---- The national class table ------------------------------------------------

json::Value rankings_of(Db db) {
    Session session;
    session.hold().install(OpenSave{"rankings-test", std::move(db)});
    Invoker invoker{game_commands(), session, 2};
    const Answer a = invoker.call("class_rankings", json::Object{});
    EXPECT_TRUE(a) << a.error();
    return a ? *a : json::Value(json::Array{});
}

TEST(ClassRankings, before_signing_every_program_ties_and_goes_by_school) {
    Db db = signing_day(500);
    // Foreign keys are switched off so that program 2 can point at a conference that does not
    // exist. It must keep its row in the table, with an empty conference name.
    exec_ok(db, "PRAGMA foreign_keys = OFF; UPDATE programs SET conference_id = 999 WHERE id = 2");
    const auto schools = db.all<std::string>("SELECT school FROM programs ORDER BY school");
    ASSERT_TRUE(schools);
    const json::Value table = rankings_of(std::move(db));
    const auto& rows = table.as_array();
    ASSERT_EQ(rows.size(), 12u);
    std::vector<std::string> keys;
    for (const auto& m : rows[0].as_object())
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"program_id", "school", "conference", "rank",
                                              "points", "signees", "five", "four", "three", "two",
                                              "one", "avg_stars", "best", "best_id"}));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Level programs do not share a rank: with 0 points everywhere the ranks still run 1 to
        // 12, in school order.
        EXPECT_EQ(rows[i].find("rank")->as_int(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].find("school")->as_string(), (*schools)[i]);
        EXPECT_EQ(rows[i].find("signees")->as_int(), 0);
        EXPECT_EQ(rows[i].find("points")->as_int(), 0);
        EXPECT_TRUE(rows[i].find("best")->is_null());
        EXPECT_TRUE(rows[i].find("best_id")->is_null());
        // Compares two truths, so it fails both when program 2 has a conference name and when any
        // other program lacks one.
        EXPECT_EQ(rows[i].find("conference")->as_string().empty(),
                  rows[i].find("program_id")->as_int() == 2);
    }
}

TEST(ClassRankings, after_signing_the_classes_go_by_points) {
    Db db = signing_day(500);
    ASSERT_TRUE(finish_signing(db));
    // Counted before the save is moved into rankings_of, and compared at the end with the sum over
    // all rows, so no signee is dropped or counted twice.
    const std::int64_t signees =
        test::count_of(db, "SELECT COUNT(*) FROM commitments WHERE year = 2027");
    const json::Value table = rankings_of(std::move(db));
    const auto& rows = table.as_array();
    ASSERT_EQ(rows.size(), 12u);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json::Value& r = rows[i];
        total += r.find("signees")->as_int();
        if (i > 0) {
            // Equal points are allowed between neighbours; only a rise down the table is wrong.
            EXPECT_LE(r.find("points")->as_int(), rows[i - 1].find("points")->as_int());
        }
        EXPECT_EQ(r.find("five")->as_int() + r.find("four")->as_int() + r.find("three")->as_int() +
                      r.find("two")->as_int() + r.find("one")->as_int(),
                  r.find("signees")->as_int());
        // A best signee is named exactly when the program has signed somebody.
        EXPECT_EQ(r.find("best")->is_null(), r.find("signees")->as_int() == 0);
    }
    EXPECT_EQ(total, signees);
    EXPECT_GT(rows[0].find("signees")->as_int(), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
