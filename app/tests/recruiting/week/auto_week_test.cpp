// The user's automatic recruiting week on a twelve-program league: its
// pitches against hand-played ones, a second call that finds only what is
// left, the places it reports, its refusals, and a failure that keeps nothing.
#include "recruiting/week/auto_week.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/week/scouting.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Runs auto_recruit_week on a generated league and checks its answer against the rows it wrote and
// against the same work done by hand. The fixed seed makes every auto_save with the same week
// start from the same league, which lets one save predict what the call will do on another.
// run_ok, list and field read the answer, and coach_of looks up which coach the call chose. The
// last test goes through the commands instead, where the session also holds a pitch in progress.
constexpr std::uint64_t kSeed = 0xa070eec;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 5;

using test::count_of;
using test::error_text;
using test::exec_ok;

// Marks the oldest classes departed, opens the new class, then sets the phase and week the call
// requires. Any week can be asked for, including ones the call refuses.
Db auto_save(std::int32_t week = 1) {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    exec_ok(db,
            fmt::format("UPDATE game SET phase = 'recruiting', recruiting_week = {} WHERE id = 1",
                        week));
    test::set_user_program(db, kUser);
    return db;
}

// On an error the test is marked failed and a null value comes back, because a gtest ASSERT cannot
// be used in a function that returns a value.
json::Value run_ok(Db& db) {
    auto r = auto_recruit_week(db);
    EXPECT_TRUE(r) << error_text(r);
    return r ? std::move(*r) : json::Value{};
}

const json::Array& list(const json::Value& answer, std::string_view key) {
    return answer.find(key)->as_array();
}

std::int64_t field(const json::Value& item, std::string_view key) {
    return item.find(key)->as_int();
}

// Needs the pitch to be on record already, as the result is read without a check; the caller asks
// only about recruits named in the answer.
std::int64_t coach_of(Db& db, std::int64_t recruit, std::int32_t week = 1) {
    return *db.one<std::int64_t>(
        "SELECT coach_id FROM recruit_pitches WHERE program_id = ?1 AND recruit_id = ?2 AND "
        "week = ?3",
        kUser, recruit, week);
}

TEST(AutoRecruitWeek, pitches_play_the_draws_of_a_hand_pitch_and_places_never_fall) {
    Db db = auto_save();
    // Copied before the call, so the hand-played pitches start from the same rows the automatic
    // ones did.
    Db hand = test::copy_of(db);
    const json::Value answer = run_ok(db);

    // Keys in order, for the screen that lists them.
    std::vector<std::string> keys;
    for (const auto& m : answer.as_object())
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"scouted", "pitches"}));

    const auto& pitches = list(answer, "pitches");
    ASSERT_GT(pitches.size(), 3u);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM recruit_pitches WHERE program_id = 5"),
              static_cast<std::int64_t>(pitches.size()));
    for (const json::Value& p : pitches) {
        std::vector<std::string> pitch_keys;
        for (const auto& m : p.as_object())
            pitch_keys.push_back(m.key);
        EXPECT_EQ(pitch_keys, (std::vector<std::string>{"recruit_id", "name", "position", "stars",
                                                        "coach", "gain", "before", "after"}));
        const std::int64_t recruit = field(p, "recruit_id");
        // Prepares the same recruit with the coach the call picked. Nothing is recorded in `hand`,
        // so each pitch is prepared without the others; equal gains therefore show that a pitch's
        // draws do not depend on the order or number of pitches played before it.
        auto by_hand = prepare_pitch(hand, recruit, coach_of(db, recruit));
        ASSERT_TRUE(by_hand) << error_text(by_hand);
        EXPECT_EQ(field(p, "gain"), auto_play(by_hand->pitch, by_hand->generator))
            << "recruit " << recruit;
        // Places count from 1 at the top, so a pitch that helps makes the number smaller: from 4
        // to 2 is a rise, and staying at 4 is allowed.
        EXPECT_LE(field(p, "after"), field(p, "before")) << "recruit " << recruit;
        EXPECT_GE(field(p, "after"), 1);
    }

    // Every coach within his allowance.
    auto over = db.one<std::int64_t>(
        "SELECT COUNT(*) FROM (SELECT coach_id, COUNT(*) AS n FROM recruit_pitches WHERE "
        "program_id = 5 GROUP BY coach_id) u JOIN coaches c ON c.id = u.coach_id "
        "WHERE u.n > 2 + MIN(c.recruiting, 100) / 25 + CASE WHEN c.role = 'head' THEN 10 ELSE 0 "
        "END");
    ASSERT_TRUE(over);
    EXPECT_EQ(*over, 0);

    // The scouting left went to recruits not seen before, each once.
    const auto& scouted = list(answer, "scouted");
    EXPECT_GT(scouted.size(), 0u);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM scouting_reports WHERE program_id = 5"),
              static_cast<std::int64_t>(scouted.size()));
    auto slots = staff_scouting(db, kUser, kYear, 1);
    ASSERT_TRUE(slots);
    // Every slot must be spent, so the call may not stop while a coach still has scouting left.
    for (const ScoutSlot& s : *slots)
        EXPECT_EQ(s.used, s.max) << "coach " << s.coach_id;
}

// The probe runs the call once to learn whom it picks first. The second save starts out identical,
// so doing those two jobs by hand there takes away exactly the call's first choices.
TEST(AutoRecruitWeek, a_second_call_takes_only_what_is_left) {
    Db probe = auto_save();
    const json::Value first = run_ok(probe);
    const std::int64_t chased = field(list(first, "pitches").front(), "recruit_id");
    const std::int64_t seen = field(list(first, "scouted").front(), "recruit_id");

    // By hand first: a pitch at the recruit the call would chase first and a
    // report on the one it would scout first.
    Db db = auto_save();
    const std::int64_t head =
        *db.one<std::int64_t>("SELECT id FROM coaches WHERE program_id = 5 AND role = 'head'");
    auto pitch = prepare_pitch(db, chased, head);
    ASSERT_TRUE(pitch) << error_text(pitch);
    // Played before it is recorded, because record_pitch takes the pitch in the state auto_play
    // leaves it.
    auto_play(pitch->pitch, pitch->generator);
    ASSERT_TRUE(record_pitch(db, *pitch, kUser));
    ASSERT_TRUE(scout_recruit(db, seen));

    const json::Value answer = run_ok(db);
    for (const json::Value& p : list(answer, "pitches"))
        EXPECT_NE(field(p, "recruit_id"), chased);
    for (const json::Value& s : list(answer, "scouted"))
        EXPECT_NE(field(s, "recruit_id"), seen);
    // The report made by hand used one slot, so the call has one fewer to give: if the probe
    // scouted 8, this one scouts 7.
    EXPECT_EQ(list(answer, "scouted").size() + 1, list(first, "scouted").size());
    // The pitch made by hand counts against the same allowance, so the hand pitch plus the
    // automatic ones come to the probe's total.
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM recruit_pitches WHERE program_id = 5"),
              count_of(probe, "SELECT COUNT(*) FROM recruit_pitches WHERE program_id = 5"));

    // Nothing left: both lists empty and nothing written.
    const auto before = test::dump_tables(db);
    const json::Value again = run_ok(db);
    EXPECT_TRUE(list(again, "scouted").empty());
    EXPECT_TRUE(list(again, "pitches").empty());
    EXPECT_EQ(test::dump_tables(db), before);
}

TEST(AutoRecruitWeek, refusals_change_nothing) {
    struct Case {
        const char* name;
        const char* situation;
        const char* text;
    };
    const Case cases[] = {
        {"signing week", "UPDATE game SET recruiting_week = 5", "recruiting weeks are over"},
        {"another phase", "UPDATE game SET phase = 'development'", "recruiting weeks are over"},
        {"no program", "UPDATE game SET user_program_id = NULL", "choose a program first"},
    };
    for (const Case& c : cases) {
        Db db = auto_save();
        exec_ok(db, c.situation);
        // Taken after the situation is set up, so the dump compares only what the refused call
        // itself did.
        const auto before = test::dump_tables(db);
        EXPECT_EQ(error_text(auto_recruit_week(db)), c.text) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

// The call writes both reports and pitches, so a failure between the two must undo the first as
// well. The floor of 50 on the sweep's count keeps a sweep that hardly ran from passing.
TEST(AutoRecruitWeek, a_failure_anywhere_keeps_neither_reports_nor_pitches) {
    const Db db = auto_save(3);
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return auto_recruit_week(d); }, "auto week"),
              50u);
}

// An unfinished pitch blocks the call and must stay in the session, so the user can still play it
// out. Once it has ended, the session must drop it even though week 5 makes the call itself
// refuse; otherwise a finished pitch would linger.
TEST(AutoRecruitWeekCommand, an_ended_pitch_is_let_go_even_when_the_call_is_refused) {
    Session session;
    session.hold().install(OpenSave{"auto-test", auto_save()});
    Invoker invoker{game_commands(), session, 2};
    // Refers to the connection inside the open save, so the SQL run here changes the same database
    // the commands work on.
    Db& db = session.hold().save()->conn;
    const std::int64_t recruit =
        *db.one<std::int64_t>("SELECT MIN(id) FROM players WHERE hs_class = 2027");
    json::Value args = json::Object{};
    args.add("recruitId", recruit);
    args.add("coachId", *db.one<std::int64_t>(
                            "SELECT id FROM coaches WHERE program_id = 5 AND role = 'head'"));

    ASSERT_TRUE(invoker.call("pitch_start", args));
    Answer a = invoker.call("auto_recruit_week", json::Object{});
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error(), "finish the current pitch first");
    EXPECT_TRUE(session.hold().save()->pitch);

    ASSERT_TRUE(invoker.call("pitch_play", json::Object{}));  // banks it
    exec_ok(db, "UPDATE game SET recruiting_week = 5");
    a = invoker.call("auto_recruit_week", json::Object{});
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error(), "recruiting weeks are over");
    EXPECT_FALSE(session.hold().save()->pitch);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
