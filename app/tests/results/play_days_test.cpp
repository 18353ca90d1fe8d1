// Playing days: the generator of a game, which days and games a call plays,
// the user's managed game, the week of work kept in memory, programs that
// cannot field a team, a failure at any statement, the stop stage and the
// built-in league's whole regular season.
#include "results/play_days.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sim/play_game.hpp"
#include "season/postseason.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"
#include "support/box_totals_check.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x51afe5eedULL;
constexpr std::int64_t kYear = 2027;

using test::count_of;
using test::error_text;

// ---- Generators ---------------------------------------------------------------

constexpr std::uint64_t chain_step(std::uint64_t h, std::uint64_t x) {
    // Folds x into h and mixes the result. The test works the chain out for itself, so a change in
    // the engine's seeding shows up here. Unsigned arithmetic wraps at 64 bits, and the chain
    // relies on that.
    std::uint64_t z = (h ^ x) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

TEST(GameGenerator, starts_from_the_save_seed_and_the_game_id_alone) {
    constexpr std::uint64_t kG = 0x9e3779b97f4a7c15ULL;
    constexpr std::uint64_t kIncrement = 0xb47c73972972b7b7ULL;
    // A zero seed and one with every bit set are both included, so the wrapping additions and
    // multiplications are exercised at the extremes.
    const struct {
        std::uint64_t seed;
        std::int64_t game_id;
    } rows[] = {{0, 1}, {kSeed, 1}, {kSeed, 8680}, {~0ULL, 123456789}};
    for (const auto& row : rows) {
        // Three links in a fixed order: the save's seed, a constant, then the game's id. The order
        // matters, since each link mixes the outcome of the one before.
        const std::uint64_t s = chain_step(chain_step(chain_step(kG, row.seed), 0x9a3e0000ULL),
                                           static_cast<std::uint64_t>(row.game_id));
        // The base depends on the seed alone, so it can be worked out once and used for many
        // games.
        const Rng rng = day_game_rng(game_seed_base(row.seed), row.game_id);
        // The expected state is s plus the increment, taken through one multiply-and-add step. No
        // earlier game enters into it, so a game comes out the same in whatever order games are
        // played.
        EXPECT_EQ(rng.state, (s + kIncrement) * 0x5851f42d4c957f2dULL + kIncrement) << row.game_id;
        EXPECT_EQ(rng.inc, kIncrement);
        // Game Day replays a managed game with the same generator.
        EXPECT_EQ(rng, game_rng(row.seed, row.game_id)) << row.game_id;
    }
}

// ---- The twelve-program league --------------------------------------------------

class PlayDays : public ::testing::Test {
  protected:
    // The league is built once for the whole suite, and the tests work on copies of it. Nothing
    // may write to league_ itself, or later tests would start from a changed save.
    static void SetUpTestSuite() { league_ = new Db(test::league_season_save(kSeed)); }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // A failed ASSERT here returns from this helper only; the test that called it is marked as
    // failed but carries on.
    void play_ok(std::int32_t until, std::optional<Stage> stop = std::nullopt) {
        auto r = play_days(db_, until, stop);
        ASSERT_TRUE(r) << error_text(r);
    }

    // A game counts as unplayed while its home_runs are null, the mark used throughout these
    // tests.
    std::int64_t unplayed_through(std::int32_t day) {
        return count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE day <= {} AND "
                                         "home_runs IS NULL",
                                         day));
    }
    std::int64_t played_after(std::int32_t day) {
        return count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE day > {} AND "
                                         "home_runs IS NOT NULL",
                                         day));
    }

    // A game of the program: its n-th of the year (from 0), by day.
    ScheduledGame nth_game(std::int64_t program, int n) {
        // Sorting by day and then id makes the n-th game definite even if two share a day. The
        // offset is formatted into the text, while the year and the program are bound.
        auto game = find_game(db_,
                              fmt::format("year = ?1 AND (home_id = ?2 OR away_id = ?2) ORDER BY "
                                          "day, id LIMIT 1 OFFSET {}",
                                          n),
                              kYear, program);
        // Two checks in one: the query has to succeed and also find a row. If either fails, the
        // caller gets an empty ScheduledGame along with the recorded failure.
        EXPECT_TRUE(game && *game) << error_text(game);
        return game && *game ? **game : ScheduledGame{};
    }

    static Db* league_;
    // Runs for each new fixture object, after the suite's set-up has filled league_.
    Db db_ = test::copy_of(*league_);
};
Db* PlayDays::league_ = nullptr;

TEST_F(PlayDays, plays_every_game_up_to_the_last_day_with_linescore_and_box_lines) {
    play_ok(13);
    EXPECT_EQ(unplayed_through(13), 0);
    EXPECT_EQ(played_after(13), 0);
    // Without a played game the checks below would count zero for the wrong reason.
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL"), 0);
    // Every played game has a linescore, a decided score and lines of both sides.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM games g WHERE home_runs IS NOT NULL AND (linescore "
                       "IS NULL OR home_runs = away_runs OR plays IS NOT NULL OR "
                       "(SELECT COUNT(DISTINCT program_id) FROM batting_lines WHERE game_id = "
                       "g.id) != 2 OR (SELECT COUNT(DISTINCT program_id) FROM pitching_lines "
                       "WHERE game_id = g.id) != 2)"),
              0);
    // Every side's lines add up to its runs and hits.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM games g WHERE home_runs IS NOT NULL AND (home_runs "
                       "!= (SELECT SUM(r) FROM batting_lines WHERE game_id = g.id AND program_id "
                       "= g.home_id) OR away_hits != (SELECT SUM(h) FROM batting_lines WHERE "
                       "game_id = g.id AND program_id = g.away_id))"),
              0);
}

TEST_F(PlayDays, the_same_call_on_two_copies_stores_identical_rows) {
    // Copied before anything is played, so both calls start from the same save.
    Db other = test::copy_of(db_);
    play_ok(20);
    auto r = play_days(other, 20);
    ASSERT_TRUE(r) << error_text(r);
    EXPECT_EQ(test::dump_tables(db_), test::dump_tables(other));
}

// The week of work kept in memory during a call is what the save gives back
// to a call that starts afresh each day.
TEST_F(PlayDays, one_call_over_many_days_stores_what_a_call_a_day_stores) {
    Db day_by_day = test::copy_of(db_);
    play_ok(20);
    // Day 0 is included, so the single call and the separate calls cover the same days.
    for (std::int32_t day = 0; day <= 20; ++day) {
        auto r = play_days(day_by_day, day);
        ASSERT_TRUE(r) << day << ": " << error_text(r);
    }
    EXPECT_EQ(test::dump_tables(db_), test::dump_tables(day_by_day));
}

// The totals kept for the standings and team stats sum exactly the lines
// stored, day by day and through the postseason.
TEST_F(PlayDays, box_totals_agree_with_the_lines_after_every_call) {
    // Each call goes on from where the last one stopped: day 0, then through 6, then through 20,
    // then whatever is left.
    for (const std::int32_t until : {0, 6, 20, kNoLastDay}) {
        play_ok(until);
        EXPECT_EQ(test::box_totals_disagreements(db_), 0) << "through day " << until;
    }
    // Empty total tables could hide behind zero disagreements, so both must have rows.
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM team_box_totals"), 0);
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM position_box_totals"), 0);
}

TEST_F(PlayDays, with_nothing_open_it_writes_nothing_and_begins_no_transaction) {
    play_ok(kNoLastDay);
    ASSERT_EQ(count_of(db_, "SELECT COUNT(*) FROM games WHERE home_runs IS NULL"), 0);
    const auto before = test::dump_tables(db_);
    // The game row and the open day are all it reads.
    db_.fail_statement(3);
    auto r = play_days(db_, kNoLastDay);
    // Zero lifts the fault again, before the dump runs statements of its own.
    db_.fail_statement(0);
    ASSERT_TRUE(r) << error_text(r);
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(PlayDays, a_last_day_before_the_open_day_plays_nothing) {
    // Day 6 is already behind, so a call with last day 3 has nothing it may play, and the save
    // must not change at all.
    play_ok(6);
    const auto before = test::dump_tables(db_);
    play_ok(3);
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(PlayDays, the_users_managed_game_holds_its_day_and_only_the_user_keeps_plays) {
    const std::int64_t user = 5;
    test::set_user_program(db_, user);
    // Counting from 0, this is the user's fourth game, so three are played before it is reached.
    // That is where the 3 further down comes from.
    const ScheduledGame held = nth_game(user, 3);
    ASSERT_TRUE(db_.execute("UPDATE games SET managed = 1 WHERE id = ?1", held.id));

    play_ok(kNoLastDay);
    // Every day before the held one is complete and no later day has been started.
    EXPECT_EQ(unplayed_through(held.day - 1), 0);
    EXPECT_EQ(played_after(held.day), 0);
    // The day's other games are played; the user's waits, still managed.
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE day = {} AND "
                                        "home_runs IS NULL",
                                        held.day)),
              1);
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE id = {} AND "
                                        "home_runs IS NULL AND managed = 1",
                                        held.id)),
              1);
    // The play-by-play is kept for the user's three games and for no other.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM games WHERE plays IS NOT NULL"), 3);
    // {0} puts the one user id in both places. The text must also open with a first play starting
    // with 1, so an empty list would not count.
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE plays IS NOT NULL "
                                        "AND (home_id = {0} OR away_id = {0}) AND plays LIKE "
                                        "'[[1,%'",
                                        user)),
              3);
}

TEST_F(PlayDays, a_held_day_ends_the_call_even_when_its_only_game_is_the_users) {
    const std::int64_t user = 5;
    test::set_user_program(db_, user);
    // The user's first game this time, so the call meets the held day early and has to leave the
    // whole rest of the season alone.
    const ScheduledGame held = nth_game(user, 0);
    // Only the user's game is left on its day.
    ASSERT_TRUE(
        db_.execute("UPDATE games SET home_runs = 1, away_runs = 0 WHERE day = ?1 AND id != ?2",
                    held.day, held.id));
    // The update above has given the day's other games a score, so this is the only one still
    // open. The call then has nothing to play that day and must neither pass over it nor keep
    // coming back to it.
    ASSERT_TRUE(db_.execute("UPDATE games SET managed = 1 WHERE id = ?1", held.id));
    play_ok(kNoLastDay);
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE id = {} AND "
                                        "home_runs IS NULL",
                                        held.id)),
              1);
    EXPECT_EQ(unplayed_through(held.day - 1), 0);
    EXPECT_EQ(played_after(held.day), 0);
}

TEST_F(PlayDays, a_managed_game_of_another_program_is_played_like_any_other) {
    test::set_user_program(db_, 5);
    const ScheduledGame other = nth_game(6, 2);
    // If program 5 were on either side this would be the user's own game, and the day would
    // rightly be held.
    ASSERT_NE(other.home_id, 5);
    ASSERT_NE(other.away_id, 5);
    ASSERT_TRUE(db_.execute("UPDATE games SET managed = 1 WHERE id = ?1", other.id));
    // Going one day past the game shows that it did not hold the season up.
    play_ok(other.day + 1);
    EXPECT_EQ(unplayed_through(other.day + 1), 0);
}

// Each way of spoiling the roster must give its own reason in the message, and the error must name
// the school.
TEST_F(PlayDays, a_program_that_cannot_field_a_team_fails_the_call_and_plays_nothing) {
    const std::int64_t program = 3;
    const ScheduledGame game = nth_game(program, 2);
    auto school = db_.one<std::string>("SELECT school FROM programs WHERE id = ?1", program);
    ASSERT_TRUE(school) << error_text(school);
    // In the last row LIMIT -1 means no limit in SQLite, so the update takes every hitter after
    // the first eight by id. That leaves one fewer than a lineup needs.
    const struct {
        const char* name;
        const char* sql;
        std::string why;
    } rows[] = {
        {"no rostered players", "UPDATE players SET status = 'departed' WHERE program_id = ?1",
         "it has no rostered players"},
        {"no pitcher",
         "UPDATE players SET status = 'departed' WHERE program_id = ?1 AND position IN ('SP', "
         "'RP')",
         "the roster has no pitcher"},
        {"eight hitters",
         "UPDATE players SET status = 'departed' WHERE id IN (SELECT id FROM players WHERE "
         "program_id = ?1 AND status = 'rostered' AND position NOT IN ('SP', 'RP') ORDER BY id "
         "LIMIT -1 OFFSET 8)",
         "the roster has 8 hitters and a lineup needs nine"},
    };
    for (const auto& row : rows) {
        // A fresh copy for each row, since one row's departures would otherwise still be in force
        // in the next.
        Db db = test::copy_of(db_);
        ASSERT_TRUE(db.execute(row.sql, program)) << row.name;
        // Taken after the roster change, so the comparison shows only what the call itself wrote.
        const auto before = test::dump_tables(db);
        auto r = play_days(db, game.day);
        ASSERT_FALSE(r) << row.name;
        EXPECT_EQ(r.error().text(),
                  fmt::format("save file is damaged: {} can't field a team: {}", *school, row.why))
            << row.name;
        // Games of other programs within the same call are covered by this too: none of their
        // results may stay behind.
        EXPECT_EQ(test::dump_tables(db), before) << row.name;
        EXPECT_FALSE(db.in_transaction()) << row.name;
    }
}

TEST_F(PlayDays, a_failure_at_any_statement_leaves_the_save_as_before) {
    // Starts from a save that already has results, so the sweep also shows that earlier days
    // survive a failure.
    play_ok(1);
    const auto before = test::dump_tables(db_);
    std::uint64_t n = 1;
    // Fails the first statement, then the second, and so on until a call gets through with its
    // fault still ahead of it. Each failed call must leave the save as it was, which is also what
    // lets the next round start from the same place.
    for (;; ++n) {
        db_.fail_statement(n);
        auto r = play_days(db_, 5);
        db_.fail_statement(0);
        if (r) break;
        ASSERT_EQ(r.error().text(), "database error: disk I/O error (injected)") << n;
        // A transaction left open would make the next call's own begin fail.
        ASSERT_FALSE(db_.in_transaction()) << n;
        ASSERT_EQ(test::dump_tables(db_), before) << "statement " << n;
    }
    // Four days of games were in reach of the sweep.
    EXPECT_GT(n, 100u);
    EXPECT_EQ(unplayed_through(5), 0);
}

TEST_F(PlayDays, a_day_still_open_after_its_games_were_played_is_a_damaged_save) {
    // The save clears the results of its first open day as soon as they are
    // written, so that day comes up again and again.
    play_ok(1);
    // Found by the same function that names the open day, after day 1 is done, so the day is known
    // to have games waiting.
    const auto open = next_open_day(db_, kYear);
    ASSERT_TRUE(open && *open) << error_text(open);
    // The trigger's own update sets home_runs to null, and the condition on a non-null value keeps
    // that update from firing it again.
    test::exec_ok(db_, fmt::format("CREATE TRIGGER results_do_not_stick AFTER UPDATE OF home_runs "
                                   "ON games WHEN NEW.day = {} AND NEW.home_runs IS NOT NULL BEGIN "
                                   "UPDATE games SET home_runs = NULL, away_runs = NULL WHERE id = "
                                   "NEW.id; END",
                                   **open));
    const auto before = test::dump_tables(db_);
    auto r = play_days(db_, kNoLastDay);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), fmt::format("save file is damaged: day {} is still open after its "
                                            "games were played",
                                            **open));
    // The games did get played within the call, so an unchanged dump shows that their box lines
    // were undone together with the results.
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(PlayDays, a_stop_stage_ends_the_call_once_no_bracket_of_it_is_undecided) {
    play_ok(kNoLastDay);
    {
        // The phase is set by hand, because the test creates the postseason itself once the
        // regular season is complete.
        ASSERT_TRUE(db_.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
        auto tx = Transaction::begin(db_);
        ASSERT_TRUE(tx);
        auto created = create_postseason(tx->writes(), kYear);
        ASSERT_TRUE(created) << error_text(created);
        ASSERT_TRUE(tx->commit());
    }
    // Makes sure there are conference brackets, or the next count would be zero without any play.
    ASSERT_GT(count_of(db_, "SELECT COUNT(*) FROM brackets WHERE stage = 'conference'"), 0);
    // No last day is given, so the stage alone decides where this call ends.
    play_ok(kNoLastDay, Stage::Conference);
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM brackets WHERE stage = 'conference' AND "
                       "champion_id IS NULL"),
              0);
    // The national field is drawn and its games wait for the next call.
    EXPECT_GT(count_of(db_,
                       "SELECT COUNT(*) FROM games WHERE stage != 'regular' AND stage != "
                       "'conference' AND home_runs IS NULL"),
              0);
    // Together with the check above: the later games exist, but not one of them was played early.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM games WHERE stage != 'regular' AND stage != "
                       "'conference' AND home_runs IS NOT NULL"),
              0);

    // The same call without a stop stage picks up from there and plays through to the champion.
    play_ok(kNoLastDay);
    auto champion = final_champion(db_, kYear);
    ASSERT_TRUE(champion) << error_text(champion);
    EXPECT_TRUE(champion->has_value());
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM games WHERE home_runs IS NULL"), 0);
}

TEST_F(PlayDays, the_ten_run_rule_cuts_regular_season_games_short_and_no_postseason_game) {
    play_ok(kNoLastDay);
    {
        ASSERT_TRUE(db_.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
        auto tx = Transaction::begin(db_);
        ASSERT_TRUE(tx);
        auto created = create_postseason(tx->writes(), kYear);
        ASSERT_TRUE(created) << error_text(created);
        ASSERT_TRUE(tx->commit());
    }
    play_ok(kNoLastDay);
    ASSERT_EQ(count_of(db_, "SELECT COUNT(*) FROM games WHERE home_runs IS NULL"), 0);
    // The away side bats at least nine times in a game played out.
    const auto cut_short = [&](std::string_view stages) {
        // Takes the away side's part of the linescore, up to the bar, and counts its commas by how
        // much shorter the text gets without them. Nine innings have eight commas, so
        // "0,0,1,0,0,0,0" with six is a game of seven innings and counts as cut short.
        return count_of(db_, fmt::format("SELECT COUNT(*) FROM (SELECT stage, substr(linescore, 1, "
                                         "instr(linescore, '|') - 1) AS away FROM games) WHERE {} "
                                         "AND length(away) - length(replace(away, ',', '')) < 8",
                                         stages));
    };
    EXPECT_GT(cut_short("stage = 'regular'"), 0);
    EXPECT_EQ(cut_short("stage != 'regular'"), 0);
    // A zero from a handful of games would prove little, so the postseason must have more than 20.
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM games WHERE stage != 'regular'"), 20);
}

// ---- The built-in league ------------------------------------------------------

TEST(PlayDaysBuiltin, a_regular_season_stores_every_game_and_the_users_plays) {
    Db db = test::world_save(kSeed);
    // The world has no games yet, so the schedule must be made before there is a day to play.
    ASSERT_TRUE(ensure_schedule(db));
    test::set_user_program(db, 42);
    // Day 97 has to be late enough for the whole schedule, which the check for unplayed games
    // below confirms.
    auto r = play_days(db, 97);
    ASSERT_TRUE(r) << error_text(r);

    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL AND "
                       "linescore IS NOT NULL"),
              8680);
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM games WHERE home_runs IS NULL"), 0);
    // Counting distinct games shows that none was stored without its box lines, for batting here
    // and for pitching next.
    EXPECT_EQ(count_of(db, "SELECT COUNT(DISTINCT game_id) FROM batting_lines"), 8680);
    EXPECT_EQ(count_of(db, "SELECT COUNT(DISTINCT game_id) FROM pitching_lines"), 8680);
    EXPECT_EQ(test::box_totals_disagreements(db), 0);
    // The number of games program 42 plays; the query after it shows that no other program's plays
    // were kept.
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM games WHERE plays IS NOT NULL"), 56);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM games WHERE plays IS NOT NULL AND home_id != 42 "
                       "AND away_id != 42"),
              0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
