// The user's recruiting pitches: the checks before a pitch, the weekly
// allowance, the pitch's row, and the three commands through the dispatcher
// on a save in recruiting week 1.
#include "recruiting/week/pitches.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "store/migrations.hpp"
#include "store/save_db.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;

// The same seed goes into the game row and into the start_pitch call that builds the expected
// deal, so both must use this constant.
constexpr std::uint64_t kSeed = 41;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 1;
// The coach ids 10 to 13 are repeated as literals in the SQL of fill_recruiting_save, and coach 10
// and recruit 100 again in the row query of the played-out pitch. Renumber them together.
constexpr std::int64_t kHead = 10;       // the user's head coach, recruiting 60
constexpr std::int64_t kAssistant = 11;  // the user's assistant, recruiting 24: two a week
constexpr std::int64_t kRivalHead = 12;
constexpr std::int64_t kFreeCoach = 13;  // on no staff
constexpr std::int64_t kFiveStar = 100;
constexpr std::int64_t kThreeStar = 101;
constexpr std::int64_t kOneStar = 102;
constexpr std::int64_t kLastClass = 103;
constexpr std::int64_t kUnrated = 104;  // of the class year but never given stars

// An empty stars value becomes NULL in the row, which is how the unrated player is made. The
// ASSERT leaves only this helper on failure; the calling test runs on with the failure recorded.
void add_person(Db& db, std::int64_t id, std::int64_t hs_class, std::optional<std::int64_t> stars) {
    auto r = db.execute(
        "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
        "throws, hs_class, hometown, home_state, home_lat, home_lon, stars, potential, contact, "
        "power, eye, speed, c_glove, if_glove, of_glove, arm, iq) "
        "VALUES (?1, NULL, 'recruit', 'Sam', 'Recruit', 'SS', 'R', 'R', ?2, 'Town', 'ST', 0, 0, "
        "?3, 600, 500, 500, 500, 500, 500, 500, 500, 500, 500)",
        id, hs_class, stars);
    ASSERT_TRUE(r) << r.error().text();
}

// Two programs, the user's of prestige 20; a head coach and an assistant on
// the user's staff, a rival head coach and a coach out of work; recruits of
// this class with 5, 3 and 1 stars, one of last year's class and one without
// stars.
void fill_recruiting_save(Db& db) {
    // The game row has to exist before the SQL below, whose last statement is an UPDATE: without a
    // row it would change nothing and the week and user program would stay unset.
    test::insert_game_row(db, kSeed, kYear, "recruiting");
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit)
VALUES (1, 1, 'Home State', 'Owls', 'Town', 'ST', 0, 0, 20, 34),
       (2, 1, 'Rival Tech', 'Hawks', 'City', 'ST', 0, 0, 80, 34);
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting)
VALUES (10, 1, 'Hal', 'Head', 'head', 60),
       (11, 1, 'Abe', 'Assistant', 'assistant', 24),
       (12, 2, 'Rex', 'Rival', 'head', 70),
       (13, NULL, 'Fred', 'Free', 'assistant', 50);
UPDATE game SET recruiting_week = 1, user_program_id = 1;
)sql");
    add_person(db, kFiveStar, kYear, 5);
    add_person(db, kThreeStar, kYear, 3);
    add_person(db, kOneStar, kYear, 1);
    // Four stars rule out the rating as the reason for a refusal, so only the class year can make
    // this player fail.
    add_person(db, kLastClass, kYear - 1, 4);
    add_person(db, kUnrated, kYear, std::nullopt);
}

// Kept apart from fill_recruiting_save because one test needs the same contents in a file that can
// be closed and opened again.
Db recruiting_save() {
    Db db = test::memory_save();
    fill_recruiting_save(db);
    return db;
}

// Writes the row directly, past every check of prepare_pitch, so a test can set up pitches of a
// rival or of another week. The year is fixed at kYear; the gain of 5 is just a filler.
void add_pitch_row(Db& db, std::int32_t week, std::int64_t recruit, std::int64_t program,
                   std::int64_t coach) {
    auto r = db.execute(
        "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 5, 0)",
        kYear, week, recruit, program, coach);
    ASSERT_TRUE(r) << r.error().text();
}

// Only the recruiting line varies; every other line of the books is zero.
void set_books(Db& db, std::int64_t program, std::int64_t year, std::int64_t recruiting) {
    auto r = db.execute(
        "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, "
        "camps, university, salaries, scholarships, upkeep, travel, development, recruiting) "
        "VALUES (?1, ?2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?3)",
        program, year, recruiting);
    ASSERT_TRUE(r) << r.error().text();
}

// A failed query gives -1, which no COUNT can return, so the caller's comparison fails as well
// instead of passing by chance on 0.
std::int64_t count(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text();
    return n ? *n : -1;
}

// Several cases break more than one rule at once, and the text they expect fixes the order of the
// checks: the week, the program, the coach, his staff, his allowance, and then the recruit. Moving
// a check in prepare_pitch changes which text the user sees.
TEST(PreparePitch, refuses_with_the_first_failing_check) {
    struct Case {
        const char* name;
        std::function<void(Db&)> situation;
        std::int64_t recruit;
        std::int64_t coach;
        const char* text;
    };
    // The first case has no program, no such coach and no such recruit, yet must answer with the
    // week. The "no program" case then repeats the two unknown ids in a valid week to place the
    // program check ahead of the coach.
    const Case cases[] = {
        {"signing week, even without a program",
         [](Db& db) { exec_ok(db, "UPDATE game SET recruiting_week = 5, user_program_id = NULL"); },
         999, 999, "recruiting weeks are over"},
        {"week 0 of the phase", [](Db& db) { exec_ok(db, "UPDATE game SET recruiting_week = 0"); },
         kFiveStar, kHead, "recruiting weeks are over"},
        {"another phase", [](Db& db) { exec_ok(db, "UPDATE game SET phase = 'class_rankings'"); },
         kFiveStar, kHead, "recruiting weeks are over"},
        {"no program", [](Db& db) { exec_ok(db, "UPDATE game SET user_program_id = NULL"); }, 999,
         999, "choose a program first"},
        {"an unknown coach", [](Db&) {}, 999, 999, "no such coach"},
        {"a coach out of work", [](Db&) {}, kFiveStar, kFreeCoach,
         "that coach isn't on your staff"},
        {"a rival's coach", [](Db&) {}, kFiveStar, kRivalHead, "that coach isn't on your staff"},
        {"the allowance used, before the recruit is looked at",
         [](Db& db) {
             // The assistant's rating of 24 gives him two pitches a week, so these two rows use
             // him up. The unknown recruit 999 would fail too, which shows that the allowance is
             // checked first.
             add_pitch_row(db, 1, kThreeStar, kUser, kAssistant);
             add_pitch_row(db, 1, kOneStar, kUser, kAssistant);
         },
         999, kAssistant, "that coach has no pitches left this week"},
        {"an unknown recruit", [](Db&) {}, 999, kHead, "not a recruit in this class"},
        {"last year's class", [](Db&) {}, kLastClass, kHead, "not a recruit in this class"},
        {"a player without stars", [](Db&) {}, kUnrated, kHead, "not a recruit in this class"},
        {"pitched this week by another coach",
         [](Db& db) { add_pitch_row(db, 1, kFiveStar, kUser, kAssistant); }, kFiveStar, kHead,
         "already pitched this week"},
    };
    for (const Case& c : cases) {
        // Each case gets its own save, since the situations change the game row or add pitches
        // that would spill into the next case.
        Db db = recruiting_save();
        c.situation(db);
        const auto pitch = prepare_pitch(db, c.recruit, c.coach);
        EXPECT_EQ(test::error_text(pitch), c.text) << c.name;
    }

    // A failing read of the coach is a fault, not a missing coach: the game
    // row and the week come first.
    Db db = recruiting_save();
    // The count of statements runs from this call, not from the start of the save, so the
    // fixture's many inserts do not use it up.
    db.fail_statement(3);
    EXPECT_EQ(test::error_text(prepare_pitch(db, kFiveStar, kHead)),
              "database error: disk I/O error (injected)");
}

TEST(PreparePitch, deals_from_the_recruits_seed_with_his_receptiveness_to_the_program) {
    Db db = recruiting_save();
    // Pitches of other weeks, of the rival and of the other coach do not stand in the way.
    add_pitch_row(db, 1, kFiveStar, 2, kRivalHead);
    // The head coach pitched this recruit in week 1, and the save then moves to week 2. The
    // recruit must be open to him again, because the one-pitch rule holds within a week.
    add_pitch_row(db, 1, kThreeStar, kUser, kHead);
    exec_ok(db, "UPDATE game SET recruiting_week = 2");
    add_pitch_row(db, 2, kThreeStar, 2, kRivalHead);

    struct Case {
        std::int64_t recruit;
        std::int64_t coach;
        std::int32_t receptiveness;
    };
    // The program's prestige is 20, so the standards are 75 for five stars and 35 for three. Both
    // figures fit a loss of 1.2 for each point below: 100 - 55 * 1.2 = 34 and 100 - 15 * 1.2 = 82.
    // The one-star recruit is at the full 100.
    const Case cases[] = {
        {kFiveStar, kHead, 34},   // 55 below a five-star's standard
        {kThreeStar, kHead, 82},  // 15 below
        {kOneStar, kAssistant, 100},
    };
    for (const Case& c : cases) {
        const auto pitch = prepare_pitch(db, c.recruit, c.coach);
        ASSERT_TRUE(pitch) << pitch.error().text();
        const std::int64_t rating = c.coach == kHead ? 60 : 24;
        // Building the expected state with start_pitch from the same inputs checks what
        // prepare_pitch reads from the save: the seed, the year, the current week 2, the coach's
        // rating and the receptiveness. The deal itself is not tested here.
        EXPECT_EQ(*pitch, start_pitch(kSeed, kYear, 2, c.recruit, c.coach, rating, c.receptiveness))
            << c.recruit;
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM recruit_pitches"), 3);  // it wrote nothing
}

// The rating sets a base and the books add to it for a head coach only. At rating 60 the base is
// 4; $350,000 adds 3 for 7, and $1,000,000 adds 10 for 14, so a part of $100,000 counts for
// nothing. A negative line takes nothing away.
TEST(WeeklyPitchAllowance, by_role_rating_and_the_latest_books) {
    struct Case {
        const char* name;
        CoachRole role;
        std::int64_t recruiting;
        std::optional<std::int64_t> books;  // this year's recruiting line
        std::uint32_t allowance;
    };
    const Case cases[] = {
        {"head coach, $350,000", CoachRole::Head, 60, 350'000, 7},
        {"assistant, $350,000", CoachRole::Assistant, 99, 350'000, 5},
        {"assistant, 24", CoachRole::Assistant, 24, std::nullopt, 2},
        {"head coach without books", CoachRole::Head, 60, std::nullopt, 4},
        {"head coach, a negative line", CoachRole::Head, 60, -250'000, 4},
        {"head coach, $1,000,000", CoachRole::Head, 60, 1'000'000, 14},
        {"head coach, far more, at the cap", CoachRole::Head, 100, 40'000'000, 16},
    };
    for (const Case& c : cases) {
        Db db = recruiting_save();
        // If these books were read by mistake, a head coach rated 60 would get 4 + 9 = 13, a
        // number that no case expects.
        set_books(db, kUser, kYear - 1, 900'000);  // older books do not count
        if (c.books) set_books(db, kUser, kYear, *c.books);
        // Last year's books go too, so the cases without a value have no books of any year.
        if (!c.books) exec_ok(db, "DELETE FROM budgets");
        // The rating and the role are passed in, so the coaches in the save play no part; only the
        // program's books are read from it.
        const auto allowance = weekly_pitch_allowance(db, kUser, c.recruiting, c.role);
        ASSERT_TRUE(allowance) << allowance.error().text();
        EXPECT_EQ(*allowance, c.allowance) << c.name;
    }
}

// An ended pitch of the head coach at the five-star recruit.
PitchState ended_pitch(Db& db, PitchStatus status, std::int32_t gained) {
    // prepare_pitch supplies a state that carries the save's real year, week and ids. The helper
    // throws because a gtest ASSERT cannot be used in a function that returns a value.
    auto pitch = prepare_pitch(db, kFiveStar, kHead);
    if (!pitch) throw std::runtime_error(pitch.error().text());
    // The end is set by hand instead of played, so each status can be tried with a chosen gain and
    // without depending on the draws.
    pitch->pitch.status = status;
    pitch->pitch.gained = gained;
    return *pitch;
}

TEST(RecordPitch, writes_an_ended_pitch_once_under_the_week_it_started_in) {
    struct Case {
        PitchStatus status;
        std::int64_t gain;
        std::int64_t busted;
    };
    // The state holds a gain of 23 in all three cases. Banked and exhausted pitches store it; a
    // busted one stores 0 with the busted flag set.
    const Case cases[] = {
        {PitchStatus::Banked, 23, 0}, {PitchStatus::Exhausted, 23, 0}, {PitchStatus::Busted, 0, 1}};
    for (const Case& c : cases) {
        Db db = recruiting_save();
        PitchState pitch = ended_pitch(db, c.status, 23);
        // The game moves on before the write. The row must still carry year 2027 and week 1, so
        // record_pitch has to take them from the pitch and not from the game row.
        exec_ok(db, "UPDATE game SET recruiting_week = 3, year = 2028");
        ASSERT_TRUE(record_pitch(db, pitch, kUser));
        EXPECT_TRUE(pitch.recorded);
        // The recorded flag set by the first call makes this one succeed without an insert. A
        // second insert would be refused, as the last part of this test shows for a week that
        // already has its row.
        ASSERT_TRUE(record_pitch(db, pitch, kUser));  // a second call writes nothing
        auto rows = db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                      std::int64_t, std::int64_t, std::int64_t>>(
            "SELECT year, week, recruit_id, program_id, coach_id, gain, busted "
            "FROM recruit_pitches");
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(rows->front(), std::make_tuple(kYear, std::int64_t{1}, kFiveStar, kUser, kHead,
                                                 c.gain, c.busted));
    }

    Db db = recruiting_save();
    auto open = prepare_pitch(db, kFiveStar, kHead);
    ASSERT_TRUE(open);
    // Recording an open pitch is not an error: the call succeeds, writes no row and leaves the
    // flag unset, so the pitch can still be recorded once it ends.
    ASSERT_TRUE(record_pitch(db, *open, kUser));
    EXPECT_FALSE(open->recorded);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM recruit_pitches"), 0);

    // A row already there for the week (the write fails): the pitch stays unrecorded.
    PitchState late = ended_pitch(db, PitchStatus::Banked, 4);
    // This row must come after ended_pitch, whose prepare_pitch would otherwise refuse with
    // "already pitched this week". It belongs to the assistant while the late pitch is the head
    // coach's, so the clash is over the recruit, not the coach.
    add_pitch_row(db, 1, kFiveStar, kUser, kAssistant);
    EXPECT_NE(test::error_text(record_pitch(db, late, kUser)), "ok");
    EXPECT_FALSE(late.recorded);
}

// ---- The commands -------------------------------------------------------------

class PitchCommands : public ::testing::Test {
  protected:
    // Runs after the members are built, so each test starts with a session that already holds a
    // fresh save in memory.
    PitchCommands() { session_.hold().install(OpenSave{"pitch-test", recruiting_save()}); }

    Answer call(std::string_view name, json::Value args) {
        return invoker_.call(name, std::move(args));
    }
    static json::Value start_args(std::int64_t recruit, std::int64_t coach) {
        json::Value args = json::Object{};
        args.add("recruitId", recruit);
        args.add("coachId", coach);
        return args;
    }
    // Without a slot the "card" key is left out altogether, and that is how pitch_play is told to
    // bank the pitch.
    static json::Value card(std::optional<std::int64_t> slot) {
        json::Value args = json::Object{};
        if (slot) args.add("card", *slot);
        return args;
    }
    // Needs an open save, since the pointer from the session is followed unchecked. The result is
    // empty when no pitch has been started in that save.
    std::optional<PitchState> kept() { return user_pitch(*session_.hold().save()); }
    Db& db() { return session_.hold().save()->conn; }
    std::int64_t rows() { return count(db(), "SELECT COUNT(*) FROM recruit_pitches"); }

    // Must stay above invoker_: members are built in the order they are declared, and the invoker
    // is given this session.
    Session session_;
    Invoker invoker_{game_commands(), session_, 2};
};

// Turns an answer or an error into one string, so a single comparison covers both and a mismatch
// prints the whole text.
std::string text_of(const Answer& a) {
    return a ? json::write(*a) : "error: " + a.error();
}

TEST_F(PitchCommands, a_pitch_played_to_its_end_is_recorded_once_under_its_start) {
    const Answer started = call("pitch_start", start_args(kFiveStar, kHead));
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(started->find("status")->as_string(), "open");
    EXPECT_TRUE(started->find("result")->is_null());
    EXPECT_EQ(started->find("hand")->as_array().size(), 3u);
    EXPECT_TRUE(started->find("plays")->as_array().empty());

    // The week moves on while the pitch is in play; the row keeps its start.
    exec_ok(db(), "UPDATE game SET recruiting_week = 2");
    Answer last = started;
    // The limit of 50 turns keeps a pitch that never ends from hanging the test; the check on the
    // status below then fails instead.
    for (int turn = 0; turn < 50 && last->find("status")->as_string() == "open"; ++turn) {
        last = call("pitch_play", card(0));
        ASSERT_TRUE(last) << last.error();
    }
    const std::string status = last->find("status")->as_string();
    ASSERT_NE(status, "open");
    EXPECT_TRUE(last->find("hand")->is_null());
    const std::int64_t gained = last->find("gained")->as_int();
    const std::int64_t result = last->find("result")->as_int();
    // The gain shown and the result can differ: after a bust the result is 0 whatever had been
    // gained, and the row below must store the result.
    EXPECT_EQ(result, status == "busted" ? 0 : gained);

    auto row = db().one<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
        "SELECT year, week, gain, busted FROM recruit_pitches WHERE recruit_id = 100 "
        "AND program_id = 1 AND coach_id = 10");
    ASSERT_TRUE(row) << row.error().text();
    EXPECT_EQ(*row, std::make_tuple(kYear, std::int64_t{1}, result,
                                    std::int64_t{status == "busted" ? 1 : 0}));
    EXPECT_EQ(rows(), 1);

    // Over: no more plays, and the recruit has had his pitch of week 1.
    EXPECT_EQ(text_of(call("pitch_play", card(1))), "error: that pitch is over");
    EXPECT_EQ(text_of(call("pitch_play", card(std::nullopt))), "error: that pitch is over");
    // The week goes back to the one in the row. Nothing blocks a new start by now, since the kept
    // pitch is over, so the refusal comes from the stored row.
    exec_ok(db(), "UPDATE game SET recruiting_week = 1");
    EXPECT_EQ(text_of(call("pitch_start", start_args(kFiveStar, kHead))),
              "error: already pitched this week");
    EXPECT_EQ(rows(), 1);
}

TEST_F(PitchCommands, the_answer_lists_its_keys_in_order_with_cards_as_ranges_and_bust_chances) {
    const Answer started = call("pitch_start", start_args(kThreeStar, kAssistant));
    ASSERT_TRUE(started) << started.error();
    // The hand and the budget depend on the draws, so the expected text takes its numbers from the
    // kept state. What is tested is the order of the keys and the shape of the values.
    const PitchState state = *kept();
    const PitchCard& c = state.pitch.hand[0];
    const std::string text = json::write(*started);
    const std::string head = fmt::format(
        R"({{"recruit_id":101,"coach_id":11,"budget":{},"remaining":{},"gained":0,"status":"open",)"
        R"("hand":[{{"cost":{{"min":{},"max":{}}},"effect":{{"min":{},"max":{}}},"bust":{}}},)",
        state.pitch.budget, state.pitch.budget, c.cost.min, c.cost.max, c.effect.min, c.effect.max,
        json::write(json::Value(pitch_bust_chance(c, state.pitch.budget))));
    // Only the start is compared, up to the first card; the other two cards follow in the same
    // shape.
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    // The rival's interest is ahead of the user's; nothing is at stake yet.
    const std::string standing =
        R"("standing":{"start_rank":2,"rank":2,"interest":73,"above":{"program_id":2,)"
        R"("school":"Rival Tech","interest":104,"rank":1},"below":null,"passed":[],"to_pass":32}})";
    // To pass the rival the user needs one point more than the gap: 104 - 73 + 1 = 32.
    EXPECT_TRUE(text.ends_with(R"(],"plays":[],"result":null,)" + standing)) << text;

    // An empty object has no card, so this banks at once. With nothing played the gain and the
    // result are both 0, the budget is untouched and the standing reads as it did at the start.
    const Answer banked = call("pitch_play", json::Object{});
    ASSERT_TRUE(banked) << banked.error();
    EXPECT_EQ(json::write(*banked),
              fmt::format(R"({{"recruit_id":101,"coach_id":11,"budget":{},"remaining":{},)"
                          R"("gained":0,"status":"banked","hand":null,"plays":[],"result":0,)",
                          state.pitch.budget, state.pitch.budget) +
                  standing);
}

TEST_F(PitchCommands, an_open_pitch_is_shown_again_and_blocks_every_other) {
    const Answer first = call("pitch_start", start_args(kFiveStar, kHead));
    ASSERT_TRUE(first) << first.error();
    const PitchState before = *kept();

    // The same recruit with another coach: the open pitch, with its first coach.
    EXPECT_EQ(text_of(call("pitch_start", start_args(kFiveStar, kAssistant))), text_of(first));
    // Only the recruit already being pitched is answered with the open pitch; a start for another
    // one is refused. pitch_auto is refused for either, because it would have to replace the open
    // pitch.
    EXPECT_EQ(text_of(call("pitch_start", start_args(kThreeStar, kHead))),
              "error: finish the current pitch first");
    EXPECT_EQ(text_of(call("pitch_auto", start_args(kFiveStar, kHead))),
              "error: finish the current pitch first");
    EXPECT_EQ(text_of(call("pitch_auto", start_args(kThreeStar, kAssistant))),
              "error: finish the current pitch first");
    // The hand has slots 0 to 2, so slot 3 holds no card. The next check shows that the refusal
    // leaves the pitch open and unchanged.
    EXPECT_EQ(text_of(call("pitch_play", card(3))), "error: that pitch is over");
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(rows(), 0);
}

TEST_F(PitchCommands, refusals_before_any_pitch) {
    EXPECT_EQ(text_of(call("pitch_play", card(0))), "error: no pitch in progress");
    EXPECT_EQ(text_of(call("pitch_play", card(std::nullopt))), "error: no pitch in progress");
    EXPECT_EQ(text_of(call("pitch_start", start_args(kLastClass, kHead))),
              "error: not a recruit in this class");
    EXPECT_EQ(text_of(call("pitch_auto", start_args(kFiveStar, kFreeCoach))),
              "error: that coach isn't on your staff");
    // A refused start or automatic pitch must leave nothing behind in the session, or the next
    // start would be blocked by it.
    EXPECT_FALSE(kept());

    exec_ok(db(), "UPDATE game SET user_program_id = NULL");
    // The commands answer this before they reach prepare_pitch, whose own text for a missing
    // program is "choose a program first".
    EXPECT_EQ(text_of(call("pitch_play", card(0))), "error: no save is open");
    EXPECT_EQ(text_of(call("pitch_auto", start_args(kFiveStar, kHead))), "error: no save is open");
    EXPECT_EQ(rows(), 0);
}

TEST_F(PitchCommands, an_automatic_pitch_never_busts_and_is_recorded) {
    // Every recruit of the class, by the two coaches, over the four weeks.
    for (std::int32_t week = 1; week <= 4; ++week) {
        exec_ok(db(), fmt::format("UPDATE game SET recruiting_week = {}", week));
        for (std::int64_t recruit : {kFiveStar, kThreeStar}) {
            // Each coach makes one pitch a week, well inside his allowance, so no call is refused
            // for that reason.
            const std::int64_t coach = recruit == kFiveStar ? kHead : kAssistant;
            const Answer a = call("pitch_auto", start_args(recruit, coach));
            ASSERT_TRUE(a) << a.error();
            const std::string status = a->find("status")->as_string();
            EXPECT_TRUE(status == "banked" || status == "exhausted") << status;
            EXPECT_TRUE(a->find("hand")->is_null());
            EXPECT_EQ(a->find("result")->as_int(), a->find("gained")->as_int());
            // An automatic pitch is kept in the session like a played one, but already recorded,
            // so it does not block the next call.
            EXPECT_TRUE(kept()->recorded);
        }
    }
    // Two recruits in each of four weeks make 8 rows; a single bust would lower the count.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM recruit_pitches WHERE busted = 0"), 8);
    EXPECT_EQ(text_of(call("pitch_auto", start_args(kFiveStar, kHead))),
              "error: already pitched this week");
}

TEST_F(PitchCommands, a_pitch_left_open_when_the_save_closes_leaves_no_trace) {
    test::ScratchDir dir;
    const auto path = dir.file("pitch.sqlite");
    {
        // The number of migration scripts is the newest version, so the file has the current
        // tables. It must be a real file, because a save in memory would be gone once closed.
        Db file = test::save_at_version(path, static_cast<int>(migration_scripts().size()));
        fill_recruiting_save(file);
        session_.hold().install(OpenSave{"pitch", std::move(file)});
    }
    const Answer open = call("pitch_start", start_args(kFiveStar, kHead));
    ASSERT_TRUE(open) << open.error();
    // One card is played first, so the pitch that is dropped differs from a fresh one and the last
    // comparison can tell them apart.
    ASSERT_TRUE(call("pitch_play", card(1)));
    ASSERT_TRUE(call("close_save", json::Object{}));

    auto reopened = Db::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(reopened) << reopened.error().text();
    // SQLite keeps this setting for each connection and not in the file, so it has to be turned on
    // again after opening.
    ASSERT_TRUE(enable_foreign_keys(*reopened));
    session_.hold().install(OpenSave{"pitch", std::move(*reopened)});
    EXPECT_FALSE(kept());
    EXPECT_EQ(rows(), 0);
    // A pitch counts against the coach only through its row, so the one left open costs him
    // nothing.
    EXPECT_EQ(*coach_pitches_used(db(), kYear, 1, kHead), 0u);
    EXPECT_EQ(text_of(call("pitch_play", card(0))), "error: no pitch in progress");
    // The same recruit, coach and week start from the same draws again.
    EXPECT_EQ(text_of(call("pitch_start", start_args(kFiveStar, kHead))), text_of(open));
}

// A failed write of the pitch's row leaves the kept pitch and the table as
// they were, and the same call then succeeds.
TEST_F(PitchCommands, a_failed_record_keeps_the_pitch_as_before_the_call) {
    ASSERT_TRUE(call("pitch_start", start_args(kFiveStar, kHead)));

    // Plays card 2 until the next play of it would end the pitch.
    for (int turn = 0; turn < 50; ++turn) {
        // The play is tried on a copy that has its own generator. It draws what the real play
        // would draw, so the loop stops with the kept pitch still open and one play of card 2 away
        // from its end, where the row gets written.
        PitchState copy = *kept();
        ASSERT_TRUE(play_card(copy.pitch, 2, copy.generator));
        if (copy.pitch.status != PitchStatus::Open) break;
        ASSERT_TRUE(call("pitch_play", card(2)));
    }
    const PitchState before = *kept();
    // Fails the first statement of the call, then the second, and so on. Once nth is past the last
    // statement the call runs through and the loop ends, so every statement has failed once.
    for (std::uint64_t nth = 1;; ++nth) {
        ASSERT_LT(nth, 20u) << "the play never succeeded";
        db().fail_statement(nth);
        const Answer a = call("pitch_play", card(2));
        // Zero turns the fault off, so that the checks below can read the save.
        db().fail_statement(0);
        if (a) {
            EXPECT_NE(a->find("status")->as_string(), "open");
            break;
        }
        EXPECT_EQ(a.error(), "database error: disk I/O error (injected)");
        // The whole state is compared, not just the status. If a failed try used up draws, the
        // next one could end differently.
        EXPECT_EQ(kept(), before) << nth;
        EXPECT_EQ(rows(), 0) << nth;
    }
    EXPECT_TRUE(kept()->recorded);
    EXPECT_EQ(rows(), 1);

    // A bank of a new pitch, and an automatic pitch, the same way.
    for (const char* name : {"bank", "pitch_auto"}) {
        // "bank" is only a label of this loop, not a command; it stands for pitch_play without a
        // card.
        const bool bank = std::string_view(name) == "bank";
        if (bank) {
            ASSERT_TRUE(call("pitch_start", start_args(kThreeStar, kHead)));
        }
        // For the bank this is the pitch just opened. For the automatic pitch it is the banked one
        // before it, which must stay in place while the calls fail.
        const std::optional<PitchState> kept_before = kept();
        const std::int64_t rows_before = rows();
        for (std::uint64_t nth = 1;; ++nth) {
            ASSERT_LT(nth, 20u) << name;
            db().fail_statement(nth);
            const Answer a = bank ? call("pitch_play", card(std::nullopt))
                                  : call("pitch_auto", start_args(kOneStar, kAssistant));
            db().fail_statement(0);
            if (a) break;
            EXPECT_EQ(kept(), kept_before) << name << " " << nth;
            EXPECT_EQ(rows(), rows_before) << name << " " << nth;
        }
        EXPECT_TRUE(kept()->recorded) << name;
        // The table grows from 1 row to 2 with the bank and to 3 with the automatic pitch; the
        // failed tries add none.
        EXPECT_EQ(rows(), rows_before + 1) << name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
