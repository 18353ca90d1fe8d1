// Storing a finished game: the thousandths rule, the linescore text, every
// column of the games row and the box lines, and what a failing write leaves.
#include "results/game_result.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "results/plays_json.hpp"
#include "support/box_totals_check.hpp"
#include "support/fault_sweep.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 77;
// The sides of game 1 as SetUp inserts it: program 1 visits program 2.
constexpr std::int64_t kAwayProgram = 1;
constexpr std::int64_t kHomeProgram = 2;

using test::error_text;

// Covers rounding, NaN and both ends of the range. NaN is stored as 0, and values too large to
// hold, infinities included, stop at the nearest limit instead of overflowing the conversion.
TEST(Thousandths, round_half_away_from_zero_and_hold_to_the_64_bit_range) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // 0.0125 runs are 12.5 thousandths and go to 13, while -0.0125 goes to -13, so halves move
    // away from zero on both sides. 0.0004 is 0.4 of a thousandth and goes to 0.
    const struct {
        double runs;
        std::int64_t stored;
    } rows[] = {
        {0.0, 0},
        {0.0125, 13},
        {-0.0125, -13},
        {1.2344, 1234},
        {-1.2346, -1235},
        {0.0004, 0},
        {std::nan(""), 0},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        // 2^63 thousandths is one past the limit; -2^63 is the limit itself.
        {9223372036854775.808, kMax},
        {-9223372036854775.808, kMin},
    };
    for (const auto& row : rows)
        EXPECT_EQ(thousandths(row.runs), row.stored) << row.runs;
}

// A save with the twelve-program world and one scheduled game, 1 at 2.
class StoredGame : public ::testing::Test {
  protected:
    // The row and game_ must describe the same game, since the tests pass game_ to the store and
    // then read the row back by id 1.
    void SetUp() override {
        test::exec_ok(db_,
                      "INSERT INTO games (id, year, day, stage, home_id, away_id) "
                      "VALUES (1, 2027, 1, 'regular', 2, 1)");
        game_ = ScheduledGame{1, Stage::Regular, kHomeProgram, kAwayProgram, 1, false};
        away_ = roster_ids(kAwayProgram);
        home_ = roster_ids(kHomeProgram);
    }

    // Rostered players in id order, so the same index means the same player throughout a test. At
    // least four are needed because small_result() reaches home_[3]. A short list is recorded as a
    // failure but still returned.
    std::vector<std::int64_t> roster_ids(std::int64_t program) {
        auto ids = db_.all<std::int64_t>(
            "SELECT id FROM players WHERE program_id = ?1 AND status = 'rostered' ORDER BY id",
            program);
        EXPECT_TRUE(ids && ids->size() >= 4) << error_text(ids);
        return ids ? *ids : std::vector<std::int64_t>{};
    }

    // A 2-3 home win: the away side's starter, a pinch runner and a hitter
    // with fielding runs; the home side's winner, loser's opponent and closer.
    GameResult small_result() const {
        // The lines are not meant to add up to the score: the home side has 3 runs and its only
        // batting line has one. Storing takes the values as given, and the tests look for them
        // column by column.
        GameResult r;
        // Index 0 is the away side and 1 the home side, here and in the arrays below. The home
        // list has eight entries because a side ahead after the top of the ninth does not bat
        // again.
        r.innings = {{{0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 2, 0, 0, 0}}};
        r.runs = {2, 3};
        r.hits = {7, 9};
        r.errors = {1, 0};

        BattingLine starter;
        starter.id = away_[0];
        starter.position = Position::Short;
        starter.pa = 4;
        starter.ab = 3;
        starter.h = 2;
        starter.bb = 1;
        starter.fo = 27;
        starter.po = 2;
        starter.a = 5;
        // The two fielding values sit on a half in opposite directions and are read back as 13 and
        // -13, so the stored columns are seen to use the thousandths rule.
        starter.oaa = 0.0125;
        starter.fld = -0.0125;
        starter.rng = 1.5;
        starter.arm = -2.25;
        starter.frm = 0.0;
        // Counts left unset here are expected back as 0; the runner's only count is the stolen
        // base.
        BattingLine runner;
        runner.id = away_[1];
        runner.position = Position::Left;
        runner.entered = Entered::PinchRunner;
        runner.sb = 1;
        // The position in this list becomes the stored slot: the starter 0, the runner 1.
        r.batting[0] = {starter, runner};

        PitchingLine loser;
        loser.id = away_[2];
        loser.outs = 24;
        loser.bf = 33;
        loser.pitches = 104;
        loser.h = 9;
        loser.r = 3;
        loser.er = 2;
        loser.decision = Decision::L;
        // 456.7 thousandths, read back as 457.
        loser.def = 0.4567;
        r.pitching[0] = {loser};

        BattingLine home_hitter;
        home_hitter.id = home_[0];
        home_hitter.position = Position::C;
        home_hitter.entered = Entered::Defense;
        home_hitter.hr = 1;
        home_hitter.r = 1;
        home_hitter.rbi = 2;
        r.batting[1] = {home_hitter};
        PitchingLine winner;
        winner.id = home_[1];
        winner.outs = 21;
        winner.decision = Decision::W;
        // No decision is set, which must be stored as null and not as an empty text.
        PitchingLine middle;
        middle.id = home_[2];
        middle.outs = 3;
        PitchingLine closer;
        closer.id = home_[3];
        closer.outs = 3;
        closer.decision = Decision::S;
        // Order of appearance, stored as seq 0, 1 and 2. The outs are 21 + 3 + 3 = 27, a full nine
        // innings.
        r.pitching[1] = {winner, middle, closer};

        // One event is enough to tell kept plays from plays that were dropped.
        PlayEvent play;
        play.inning = 1;
        play.top = true;
        play.batter = away_[0];
        play.pitcher = home_[1];
        r.plays = {play};
        return r;
    }

    // Every test has its own fixture object and so its own save, and writes to it freely.
    Db db_ = test::world_save(kSeed, test::twelve_universe());
    ScheduledGame game_;
    std::vector<std::int64_t> away_;
    std::vector<std::int64_t> home_;
};

TEST_F(StoredGame, the_games_row_takes_score_hits_errors_linescore_and_kept_plays) {
    const GameResult result = small_result();
    auto stored = store_game_result(db_, game_, result, KeepPlays::Yes);
    ASSERT_TRUE(stored) << error_text(stored);

    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t, std::string, std::optional<std::string>, bool>;
    // The columns are read into the tuple by position, so this list and Row must stay in the same
    // order.
    auto row = db_.one<Row>(
        "SELECT away_runs, home_runs, away_hits, home_hits, away_errors, home_errors, linescore, "
        "plays, managed FROM games WHERE id = 1");
    ASSERT_TRUE(row) << error_text(row);
    // The plays column must hold the text plays_json() gives for the same events, and managed
    // stays false for a game stored this way.
    EXPECT_EQ(*row, (Row{2, 3, 7, 9, 1, 0, "0,0,1,0,0,0,0,1,0|1,0,0,0,2,0,0,0",
                         plays_json(result.plays), false}));
}

TEST_F(StoredGame, plays_not_kept_are_null) {
    ASSERT_TRUE(store_game_result(db_, game_, small_result(), KeepPlays::No));
    // Read as an optional, so that a null column can be told from an empty text.
    auto plays = db_.one<std::optional<std::string>>("SELECT plays FROM games WHERE id = 1");
    ASSERT_TRUE(plays) << error_text(plays);
    EXPECT_EQ(*plays, std::nullopt);
}

// Only the innings change from row to row while the runs stay 2 and 3, so the text has to come
// from the inning lists and not from the score. A side without innings leaves its part empty, but
// the bar stays.
TEST_F(StoredGame, linescore_follows_the_inning_lists_exactly) {
    const struct {
        const char* name;
        std::vector<std::uint32_t> away;
        std::vector<std::uint32_t> home;
        const char* text;
    } rows[] = {
        {"home side did not bat in the ninth",
         {0, 0, 1, 0, 0, 0, 0, 2, 0},
         {1, 0, 0, 0, 3, 0, 0, 0},
         "0,0,1,0,0,0,0,2,0|1,0,0,0,3,0,0,0"},
        {"extra innings",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
         "0,0,0,0,0,0,0,0,0,1|0,0,0,0,0,0,0,0,0,2"},
        {"a half inning of more than 255 runs", {300}, {0}, "300|0"},
        {"the home side without an inning", {0, 1, 0}, {}, "0,1,0|"},
        {"neither side with an inning", {}, {}, "|"},
    };
    for (const auto& row : rows) {
        // Every round stores the same game with the same players, so the lines of the round before
        // must go first or the insert would break a UNIQUE constraint.
        test::exec_ok(db_, "DELETE FROM batting_lines; DELETE FROM pitching_lines");
        GameResult r = small_result();
        r.innings = {row.away, row.home};
        auto stored = store_game_result(db_, game_, r, KeepPlays::No);
        ASSERT_TRUE(stored) << row.name << ": " << error_text(stored);
        auto text = db_.one<std::string>("SELECT linescore FROM games WHERE id = 1");
        ASSERT_TRUE(text) << error_text(text);
        EXPECT_EQ(*text, row.text) << row.name;
    }
}

TEST_F(StoredGame, batting_lines_keep_slot_position_entry_counts_and_thousandths) {
    ASSERT_TRUE(store_game_result(db_, game_, small_result(), KeepPlays::No));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string,
                           std::optional<std::string>, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Ordering by program and slot puts the away side first, because it is program 1.
    auto rows = db_.all<Row>(
        "SELECT player_id, program_id, slot, position, entered, pa, h, bb, sb, hr, rbi, fo, a, "
        "oaa, fld, rng, arm, frm FROM batting_lines ORDER BY program_id, slot");
    ASSERT_TRUE(rows) << error_text(rows);
    // A starter's entered column is null; the runner and the defensive substitute keep how they
    // came in.
    const std::vector<Row> expected = {
        {away_[0], kAwayProgram, 0, "SS", std::nullopt, 4, 2, 1, 0, 0, 0, 27, 5, 13, -13, 1500,
         -2250, 0},
        {away_[1], kAwayProgram, 1, "LF", "pinch_runner", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Slots start again at 0 for the home side.
        {home_[0], kHomeProgram, 0, "C", "defense", 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(*rows, expected);
}

TEST_F(StoredGame, pitching_lines_keep_order_of_appearance_decisions_and_runs_saved) {
    ASSERT_TRUE(store_game_result(db_, game_, small_result(), KeepPlays::No));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t, std::optional<std::string>, std::int64_t>;
    // Sorting by program and seq lets the expected rows follow the order of the lists in
    // small_result().
    auto rows = db_.all<Row>(
        "SELECT player_id, program_id, seq, outs, pitches, er, decision, def FROM pitching_lines "
        "ORDER BY program_id, seq");
    ASSERT_TRUE(rows) << error_text(rows);
    const std::vector<Row> expected = {
        {away_[2], kAwayProgram, 0, 24, 104, 2, "L", 457},
        {home_[1], kHomeProgram, 0, 21, 0, 0, "W", 0},
        {home_[2], kHomeProgram, 1, 3, 0, 0, std::nullopt, 0},
        {home_[3], kHomeProgram, 2, 3, 0, 0, "S", 0},
    };
    EXPECT_EQ(*rows, expected);
}

TEST_F(StoredGame, box_totals_take_both_sides_of_the_game_at_once) {
    ASSERT_TRUE(store_game_result(db_, game_, small_result(), KeepPlays::No));
    EXPECT_EQ(test::box_totals_disagreements(db_), 0);
    using Team = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Plate appearances are 4 for the away side, from its starter alone, and 0 for the home side,
    // whose hitter has none set. Three home pitchers make three lines but only one start.
    EXPECT_EQ(*db_.all<Team>("SELECT program_id, games, pa, p_lines, p_starts FROM "
                             "team_box_totals ORDER BY program_id"),
              (std::vector<Team>{{kAwayProgram, 1, 4, 1, 1}, {kHomeProgram, 1, 0, 3, 1}}));
}

// The box years are kept by player, year and program whatever the size of
// the id: past two thousand million and up to the largest a save holds.
TEST_F(StoredGame, box_years_take_players_of_any_id) {
    // The first id is 2^31, one more than a signed 32-bit integer holds. The third is 2^62 and the
    // last the largest signed 64-bit value, so an id that is narrowed or packed into fewer bits
    // would come back changed.
    constexpr std::int64_t kIds[] = {std::int64_t{2147483648}, std::int64_t{2300000000},
                                     std::int64_t{4611686018427387904},
                                     std::numeric_limits<std::int64_t>::max()};
    GameResult r = small_result();
    // Three away lines and one home line take the new ids, so both batting and pitching lines are
    // covered on the away side, and the home program is covered too.
    r.batting[0][0].id = kIds[0];
    r.batting[0][1].id = kIds[1];
    r.pitching[0][0].id = kIds[2];
    r.batting[1][0].id = kIds[3];
    ASSERT_TRUE(store_game_result(db_, game_, r, KeepPlays::No));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // The filter leaves out the home pitchers, who keep their ordinary roster ids.
    EXPECT_EQ(*db_.all<Row>("SELECT player_id, year, program_id FROM player_box_years "
                            "WHERE player_id >= 2147483648 ORDER BY player_id"),
              (std::vector<Row>{{kIds[0], 2027, kAwayProgram},
                                {kIds[1], 2027, kAwayProgram},
                                {kIds[2], 2027, kAwayProgram},
                                {kIds[3], 2027, kHomeProgram}}));
}

TEST_F(StoredGame, a_player_listed_twice_fails_with_the_database_error) {
    GameResult r = small_result();
    // Copies the home hitter's line, so the same player appears twice in one game. Appending a
    // vector's own element is allowed even when the vector has to grow.
    r.batting[1].push_back(r.batting[1].front());
    auto stored = store_game_result(db_, game_, r, KeepPlays::No);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind, ErrorKind::Database);
    EXPECT_NE(stored.error().text().find("UNIQUE constraint failed"), std::string::npos)
        << stored.error().text();
}

TEST_F(StoredGame, a_game_missing_from_the_schedule_is_refused_and_writes_nothing) {
    const auto before = test::dump_tables(db_);
    ScheduledGame missing = game_;
    // Only the id changes; the sides and the result remain valid, so the refusal can only be about
    // the schedule.
    missing.id = 99;
    auto stored = store_game_result(db_, missing, small_result(), KeepPlays::No);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind, ErrorKind::Damaged);
    EXPECT_EQ(stored.error().text(), "save file is damaged: game 99 is not on the schedule");
    // No transaction is opened here that could undo a write, so equal dumps mean the call itself
    // left nothing behind.
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(StoredGame, a_failure_at_any_statement_is_returned_and_rolled_back_by_the_caller) {
    const GameResult result = small_result();
    // Plays the caller's part: a failed store returns before the commit, and the transaction left
    // uncommitted is rolled back as it goes out of scope.
    const auto store = [&](Db& d) -> Result<void> {
        Transaction tx = TP_TRY(Transaction::begin(d));
        TP_TRY(store_game_result(tx.writes(), game_, result, KeepPlays::Yes));
        return tx.commit();
    };
    // One update, the three batting lines one a statement, the four pitching
    // lines in one, two team totals and three position totals: all in reach.
    const auto n = test::sweep_faults(db_, store, "store game result",
                                      {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                                          // Whichever statement fails, the error must arrive as a
                                          // database error and not be turned into another kind.
                                          EXPECT_EQ(e.kind, ErrorKind::Database) << nth;
                                      }});
    // The statements listed above come to 1 + 3 + 1 + 2 + 3 = 10, so a count above ten shows that
    // the sweep went past all of them.
    EXPECT_GT(n, 10u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
