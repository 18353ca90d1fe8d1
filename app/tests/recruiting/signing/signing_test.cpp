// Signing day on a save: the replay of stored waves, the user's turn and
// picks, the refusals, waves run to the close, the close itself, and a
// failed call that keeps nothing.
#include "recruiting/signing/signing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "recruiting/world/class_opening.hpp"
#include "support/in_transaction.hpp"
#include "support/player_fixture.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5167e5;
// The SQL texts below spell this year out as 2027, and the departed and earlier classes are set
// relative to it, so a change here has to be carried into them.
constexpr std::int64_t kYear = 2027;
// Also written as a plain 4 in the SQL and in one expected message; the two must stay in step.
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;
using test::exec_ok;

// The twelve-program league in signing week: seniors gone, the class open,
// program 4 the user's, with three recruits it pitched hard enough to lead.
Db signing_save(std::optional<std::int64_t> user = kUser) {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    // Departed players no longer count as rostered, which is what gives the programs spots to fill
    // on signing day.
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    // Phase and week must both match, or run_signing_wave answers that signing isn't open. Week 5
    // is the signing week and 6 the closed class.
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 5 WHERE id = 1");
    test::set_user_program(db, user);
    // A gain of 500 for each of the first three recruits by id puts program 4 in front. Several
    // tests need the user to lead at least two recruits and check for it before going on.
    exec_ok(db,
            "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
            "busted) SELECT 2027, 1, id, 4, (SELECT MIN(id) FROM coaches WHERE program_id = "
            "4), 500, 0 FROM players WHERE hs_class = 2027 ORDER BY id LIMIT 3");
    return db;
}

// Throws on failure because the fatal assertions of GoogleTest work only in functions that return
// nothing; the exception still fails the test that called.
RecruitingWorld world_of(Db& db) {
    auto world = load_recruiting_world(db);
    if (!world) throw std::runtime_error(error_text(world));
    return std::move(*world);
}

// Replays the stored commitments on a freshly loaded world, so it reflects whatever the last call
// wrote. Without up_to the replay goes as far as the game row's wave. No program is named, since
// the helper hands back only the state and drops the list of passes.
CommitmentState state_of(Db& db, std::optional<std::int64_t> up_to = std::nullopt) {
    const RecruitingWorld world = world_of(db);
    auto rebuilt = rebuild_commitment_state(world, db, std::nullopt, up_to);
    if (!rebuilt) throw std::runtime_error(error_text(rebuilt));
    return rebuilt->state;
}

// A program that leads nobody has no entry among the leads; the lookup then gives an empty list.
std::vector<std::int64_t> led_by(Db& db, std::int64_t program) {
    return wave_leads(state_of(db))[program];
}

// Runs one call in its own transaction and commits only if it succeeds, as TP_TRY returns before
// the commit on an error. Picks have three meanings: none given means the user has not chosen, an
// empty list passes on everyone, and a filled one names the signings. With finish set, the waves
// run on without waiting for the user.
Result<void> signing_call(Db& db, std::optional<std::vector<std::int64_t>> picks, bool finish) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(run_signing_wave(tx.writes(), std::move(picks), finish));
    return tx.commit();
}

// Sorted by id so that results can be compared as plain lists. A failed query is reported and
// gives an empty list, and the test carries on.
std::vector<std::int64_t> signed_by(Db& db, std::int64_t program) {
    auto ids = db.all<std::int64_t>(
        "SELECT recruit_id FROM commitments WHERE program_id = ?1 ORDER BY recruit_id", program);
    if (!ids) {
        ADD_FAILURE() << error_text(ids);
        return {};
    }
    return *ids;
}

// Plays signing day by hand, storing only what a save keeps (commitment rows and the wave count),
// and then checks that a replay from those rows gives back the state after each wave.
TEST(RebuildCommitmentState, replays_each_stored_wave_exactly) {
    Db db = signing_save(std::nullopt);
    const RecruitingWorld world = world_of(db);
    auto start = rebuild_commitment_state(world, db, std::nullopt, std::nullopt);
    ASSERT_TRUE(start) << error_text(start);
    EXPECT_TRUE(start->passed.empty());

    // Waves driven here: each leader signs its first led recruit, except in
    // wave 2, when nobody signs and no row is stored.
    CommitmentState state = start->state;
    // Entry k is the state after k waves, with the untouched start at 0; the comparison below
    // relies on this numbering.
    std::vector<CommitmentState> captured = {state};
    std::set<std::int64_t> passed_by_user;
    while (!state.recruits.empty()) {
        // Stops the test if the waves no longer use up the recruits, which would otherwise loop
        // forever.
        ASSERT_LT(captured.size(), 200u);
        // Read before resolve_wave, which moves the state on to the next wave; the stored row
        // needs the wave in which the signing happened.
        const std::uint32_t wave = state.wave;
        WaveSignings signings;
        // With no signings at all, each leader passes on those it leads. The replay has to work
        // that out from the absence of rows.
        if (wave != 2)
            for (const auto& [program, led] : wave_leads(state))
                signings[program] = {led.front()};
        auto outcome = resolve_wave(state, signings);
        ASSERT_TRUE(outcome) << outcome.error().message();
        for (const Signing& c : outcome->signed_)
            exec_ok(db, fmt::format("INSERT INTO commitments (recruit_id, program_id, year, wave) "
                                    "VALUES ({}, {}, 2027, {})",
                                    c.recruit_id, c.program_id, wave));
        // The save has no user, so the passes of program 4 are gathered here to compare with a
        // rebuild that is asked for that program.
        for (const auto& [recruit, program] : outcome->passed)
            if (program == kUser) passed_by_user.insert(recruit);
        // Counted in wave 2 as well, though it stores no row. Without this the game row would fall
        // behind and the rebuild with no wave given would stop too early.
        exec_ok(db, "UPDATE game SET signing_wave = signing_wave + 1 WHERE id = 1");
        captured.push_back(state);
    }
    // More than three states means at least three waves were played, so wave 3 exists for the
    // altered row at the end.
    ASSERT_GT(captured.size(), 3u);

    for (std::size_t k = 0; k < captured.size(); ++k) {
        auto rebuilt = rebuild_commitment_state(world, db, std::nullopt, std::int64_t(k));
        ASSERT_TRUE(rebuilt) << error_text(rebuilt);
        EXPECT_EQ(rebuilt->state, captured[k]) << "after wave " << k;
    }
    // No wave given: up to the game row's wave, the last one.
    auto latest = rebuild_commitment_state(world, db, kUser, std::nullopt);
    ASSERT_TRUE(latest) << error_text(latest);
    EXPECT_EQ(latest->state, captured.back());
    EXPECT_EQ(latest->passed, passed_by_user);
    // Waves past the last stored one only count.
    auto beyond = rebuild_commitment_state(world, db, std::nullopt, std::int64_t{4000000000});
    ASSERT_TRUE(beyond) << error_text(beyond);
    EXPECT_EQ(beyond->state.commitments, captured.back().commitments);

    // A stored row that does not fit the replay is refused with its text.
    exec_ok(db, "UPDATE commitments SET wave = 1 WHERE wave = 3");
    auto refused = rebuild_commitment_state(world, db, std::nullopt, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_NE(error_text(refused).find("program "), std::string::npos);
}

// Waiting is a success, not an error: the call returns normally but leaves every table as it was.
TEST(RunSigningWave, waits_for_the_user_who_leads_and_has_not_chosen) {
    Db db = signing_save();
    // If the user led nobody, the call would have nothing to wait for and would play waves
    // instead.
    ASSERT_FALSE(led_by(db, kUser).empty());
    const auto before = test::dump_tables(db);
    auto r = signing_call(db, std::nullopt, false);
    ASSERT_TRUE(r) << error_text(r);
    EXPECT_EQ(test::dump_tables(db), before);
}

TEST(RunSigningWave, picks_serve_the_first_wave_alone) {
    Db db = signing_save();
    const auto led = led_by(db, kUser);
    ASSERT_GE(led.size(), 2u);
    // Picks the second recruit, not the first, so a call that ignored the list and took the top of
    // the leads would fail.
    auto r = signing_call(db, std::vector<std::int64_t>{led[1]}, false);
    ASSERT_TRUE(r) << error_text(r);
    // Exactly one signing, even if the call played further waves: the list is not used again after
    // the first.
    EXPECT_EQ(signed_by(db, kUser), (std::vector<std::int64_t>{led[1]}));
    EXPECT_EQ(
        count_of(db, fmt::format("SELECT wave FROM commitments WHERE recruit_id = {}", led[1])), 1);
    // Signing takes effect at once: the recruit is on the roster of program 4 without waiting for
    // the close.
    EXPECT_EQ(count_of(db, fmt::format("SELECT COUNT(*) FROM players WHERE id = {} AND program_id "
                                       "= 4 AND status = 'rostered'",
                                       led[1])),
              1);
    EXPECT_GE(count_of(db, "SELECT signing_wave FROM game"), 1);
    // The call stops again only where the user leads someone, or at the close.
    if (count_of(db, "SELECT recruiting_week FROM game") == 5) {
        EXPECT_FALSE(led_by(db, kUser).empty());
    }
}

TEST(RunSigningWave, an_empty_pick_list_passes_everyone_the_user_leads) {
    Db db = signing_save();
    const auto led = led_by(db, kUser);
    // An empty list is a decision, unlike no list, so the wave runs instead of waiting.
    auto r = signing_call(db, std::vector<std::int64_t>{}, false);
    ASSERT_TRUE(r) << error_text(r);
    EXPECT_TRUE(signed_by(db, kUser).empty());
    const RecruitingWorld world = world_of(db);
    // Passes are not read from a table of their own; the replay works them out, and only for the
    // program named here.
    auto rebuilt = rebuild_commitment_state(world, db, kUser, std::nullopt);
    ASSERT_TRUE(rebuilt) << error_text(rebuilt);
    for (std::int64_t id : led)
        EXPECT_TRUE(rebuilt->passed.contains(id)) << id;
}

TEST(RunSigningWave, refusals_keep_nothing) {
    Db base = signing_save();
    const auto led = led_by(base, kUser);
    const auto open = open_spots(state_of(base), kUser);
    ASSERT_GE(led.size(), 2u);
    // One pick more than the open spots, each of them a recruit nobody leads. Both rules are
    // broken, so the message shows which is checked first.
    std::vector<std::int64_t> too_many(open + 1, 999999);
    struct Case {
        std::string name;
        std::string setup;
        std::optional<std::vector<std::int64_t>> picks;
        std::string message;
    };
    // The first three cases fail on the picks and the last three on the game row. The second list
    // begins with a good pick, showing that one bad entry refuses the whole list. The repeated
    // recruit makes two picks, so he gets past the count of spots only because the user has at
    // least two.
    const Case cases[] = {
        {"more picks than spots, before any pick is looked at", "", too_many,
         "more signings than open roster spots"},
        {"a recruit the user does not lead", "", std::vector<std::int64_t>{led[0], 999999},
         "you can only sign recruits you lead"},
        {"the same recruit twice", "", std::vector<std::int64_t>{led[0], led[0]},
         fmt::format("program 4 listed recruit {} twice", led[0])},
        {"a pitching week", "UPDATE game SET recruiting_week = 4 WHERE id = 1", std::nullopt,
         "signing isn't open"},
        {"a closed class", "UPDATE game SET recruiting_week = 6 WHERE id = 1", std::nullopt,
         "signing isn't open"},
        {"another phase", "UPDATE game SET phase = 'class_rankings' WHERE id = 1", std::nullopt,
         "signing isn't open"},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(base);
        if (!c.setup.empty()) exec_ok(db, c.setup);
        // Taken after the setup, so the case's own change does not count as a difference.
        const auto before = test::dump_tables(db);
        auto r = signing_call(db, c.picks, false);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(error_text(r), c.message) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

// What must hold once the class is closed: week 6, nobody of the 2027 class still undecided, no
// roster below its limit, and each committed recruit on the roster of the program he chose. A
// roster above its limit is allowed.
void expect_closed_class(Db& db) {
    EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 6);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = "
                       "'recruit'"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM programs p WHERE p.roster_limit > (SELECT "
                       "COUNT(*) FROM players x WHERE x.program_id = p.id AND x.status = "
                       "'rostered')"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players p JOIN commitments c ON c.recruit_id = "
                       "p.id WHERE p.status != 'rostered' OR p.program_id != c.program_id"),
              0);
}

TEST(RunSigningWave, without_a_user_or_when_finishing_the_waves_run_to_the_close) {
    // The flag serves twice: without a user the call is not told to finish, and with one it is.
    // Both must reach the close in a single call.
    for (bool user : {false, true}) {
        Db db = signing_save(user ? std::optional<std::int64_t>(kUser) : std::nullopt);
        auto r = signing_call(db, std::nullopt, user);
        ASSERT_TRUE(r) << error_text(r);
        expect_closed_class(db);
        // The last waves may pass without a signing, so the count can be higher than the latest
        // stored wave but not lower.
        EXPECT_GE(count_of(db, "SELECT signing_wave FROM game"),
                  count_of(db, "SELECT MAX(wave) FROM commitments"));
        EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM commitments"), 0);
        // Recruits left over at the close must be marked, which shows that the class was larger
        // than the room for it.
        EXPECT_GT(count_of(db,
                           "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = "
                           "'unsigned'"),
                  0);
        // A call with nobody left undecided closes at once; a second finds it closed.
        EXPECT_EQ(error_text(signing_call(db, std::nullopt, true)), "signing isn't open");
    }
}

// Closes the class straight from the opening state with no wave played, so nobody of the 2027
// class has committed and the rosters grow by walk-ons alone.
TEST(CloseRecruitingClass, marks_the_rest_and_fills_short_rosters) {
    Db db = signing_save(std::nullopt);
    // An old unsigned recruit stays as he is; a program over its limit loses no one.
    test::NewPlayer old;
    old.program = std::nullopt;
    old.status = "recruit";
    // From the class before, so the close, which marks this year's recruits, has to leave him
    // alone.
    old.hs_class = 2026;
    const std::int64_t old_id = test::add_player(db, old);
    // Below the roster program 2 already has; the count that follows is the one it must keep.
    exec_ok(db, "UPDATE programs SET roster_limit = 10 WHERE id = 2");
    const auto rostered_2 = count_of(db,
                                     "SELECT COUNT(*) FROM players WHERE program_id = 2 AND "
                                     "status = 'rostered'");
    // Well above what program 3 has, so that it needs many walk-ons.
    exec_ok(db, "UPDATE programs SET roster_limit = 60 WHERE id = 3");
    // Copied after the changes above, so both saves start out equal. Closing each and comparing
    // every table shows that the made-up walk-ons come out the same each time.
    Db twin = test::copy_of(db);

    auto game = load_game_row(db);
    ASSERT_TRUE(game);
    for (Db* d : {&db, &twin}) {
        auto r = test::in_transaction(*d, close_recruiting_class, *game);
        ASSERT_TRUE(r) << error_text(r);
    }
    EXPECT_EQ(test::dump_tables(db), test::dump_tables(twin));
    EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 6);
    EXPECT_EQ(count_of(db, fmt::format("SELECT COUNT(*) FROM players WHERE id = {} AND status = "
                                       "'recruit'",
                                       old_id)),
              1);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = "
                       "'recruit'"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE program_id = 2 AND status = "
                       "'rostered'"),
              rostered_2);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE program_id = 3 AND status = "
                       "'rostered'"),
              60);
    // The walk-ons belong to this year's class.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE program_id = 3 AND status = "
                       "'rostered' AND hs_class = 2027 AND stars IS NULL"),
              60 - count_of(db,
                            "SELECT COUNT(*) FROM players WHERE program_id = 3 AND status = "
                            "'rostered' AND hs_class < 2027"));
}

TEST(CommittedSinceWave, lists_read_in_the_filters_order) {
    Db db = signing_save();
    auto r = signing_call(db, std::nullopt, true);
    ASSERT_TRUE(r) << error_text(r);
    // Done after the class is closed, because the close reads positions and would fail on an
    // unknown one.
    exec_ok(db,
            "UPDATE players SET position = 'QB' WHERE id = (SELECT recruit_id FROM "
            "commitments WHERE program_id = 4 ORDER BY recruit_id LIMIT 1)");
    // Leaves the reader to fall back on its own default colour, checked in the loop below.
    exec_ok(db, "UPDATE programs SET primary_color = NULL WHERE id = 4");

    // The filter is added to the query's own text, and its parameter has to be ?3, the first one
    // free after the year and the wave. Waves are counted from 1, so 0 lets all of them in.
    auto mine =
        committed_since_wave(db, kYear, 0, "AND c.program_id = ?3 ORDER BY p.national_rank", kUser);
    ASSERT_TRUE(mine) << error_text(mine);
    ASSERT_EQ(static_cast<std::int64_t>(mine->size()),
              count_of(db, "SELECT COUNT(*) FROM commitments WHERE program_id = 4"));
    ASSERT_FALSE(mine->empty());
    int unknown = 0;
    for (std::size_t i = 0; i < mine->size(); ++i) {
        const CommittedRecruit& c = (*mine)[i];
        if (i > 0) {
            // Strictly rising ranks prove both the order asked for and that no recruit is listed
            // twice.
            EXPECT_LT((*mine)[i - 1].national_rank, c.national_rank);
        }
        EXPECT_EQ(c.colors.primary, "#5a5f66");
        EXPECT_FALSE(c.passed);
        EXPECT_GE(c.wave, 1);
        // A position the code does not know is listed as DH and does not fail the read. Checking
        // the stored text tells the altered recruit from a real DH, and exactly one is expected.
        unknown += c.position == Position::DH &&
                   count_of(db, fmt::format("SELECT position = 'QB' FROM players WHERE id = {}",
                                            c.recruit_id)) == 1;
    }
    EXPECT_EQ(unknown, 1);

    auto best = committed_since_wave(db, kYear, 0, "ORDER BY p.national_rank LIMIT ?3", 8);
    ASSERT_TRUE(best) << error_text(best);
    EXPECT_EQ(best->size(), 8u);
    // Commitments of the waves up to the one given are left out.
    auto later = committed_since_wave(db, kYear, 1, "ORDER BY p.national_rank LIMIT ?3", 100000);
    ASSERT_TRUE(later) << error_text(later);
    EXPECT_EQ(static_cast<std::int64_t>(later->size()),
              count_of(db, "SELECT COUNT(*) FROM commitments WHERE wave > 1"));
}

// The waves run without trouble and the failure comes only at the close. Since both belong to one
// transaction, the signings already made must disappear with it.
TEST(FinishSigning, an_unknown_position_fails_the_close_and_keeps_nothing) {
    OpenSave save{"signing", signing_save()};
    // A walk-on of this year at no position: only the close reads him.
    exec_ok(save.conn,
            "UPDATE players SET position = 'XX', hs_class = 2027 WHERE id = (SELECT MIN(id) FROM "
            "players WHERE status = 'rostered')");
    const auto before = test::dump_tables(save.conn);
    auto r = finish_signing_command(save);
    ASSERT_FALSE(r);
    EXPECT_EQ(error_text(r), "unknown position: XX");
    EXPECT_EQ(test::dump_tables(save.conn), before);
}

// Lets the command fail at its first statement, then at its second, and so on until it gets
// through, checking after each failure that the save is either untouched or fully closed.
TEST(FinishSigning, answers_week_six_and_a_failure_anywhere_keeps_nothing) {
    Db base = signing_save();
    // Keeps the three tables in which signing day shows, which is enough to notice a half-finished
    // call.
    auto snapshot = [](Db& d) {
        auto tables = test::dump_tables(d);
        return std::tuple{tables["game"], tables["commitments"], tables["players"]};
    };
    const auto before = snapshot(base);
    std::uint64_t n = 1;
    for (;; ++n) {
        // A fresh copy for each round, so that one failure cannot leave anything behind for the
        // next.
        OpenSave save{"signing", test::copy_of(base)};
        save.conn.fail_statement(n);
        auto r = finish_signing_command(save);
        // Switched off before the checks, which run statements of their own and could otherwise
        // hit the planned failure.
        save.conn.fail_statement(0);
        // The first success means n is past the last statement the command runs, so each of them
        // has failed once and the sweep is done.
        if (r) {
            EXPECT_EQ(r->find("recruiting_week")->as_int(), 6);
            EXPECT_TRUE(r->find("can_advance")->as_bool());
            expect_closed_class(save.conn);
            break;
        }
        // A transaction left open would block the next call on this connection and make the checks
        // below read uncommitted rows.
        ASSERT_FALSE(save.conn.in_transaction()) << n;
        if (count_of(save.conn, "SELECT recruiting_week FROM game") == 6) {
            // Failed after the commit, while the answer was read: the close stands.
            expect_closed_class(save.conn);
            continue;
        }
        // Week 5 here means the commit did not happen, so nothing of the waves or the close may
        // remain.
        ASSERT_EQ(snapshot(save.conn), before) << "statement " << n;
        ASSERT_EQ(count_of(save.conn, "SELECT recruiting_week FROM game"), 5);
    }
    // Guards the sweep itself: if the command succeeded after a few rounds, hardly any failures
    // would have been tried.
    EXPECT_GT(n, 100u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
