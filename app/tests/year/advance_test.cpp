// The phase machine: the refusal of each phase that may not be left yet, the
// moves that are never refused, a whole year of moves back to the preseason
// with the new year's schedule, and failures inside a move and after it.
#include "year/advance.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "previews/rankings.hpp"
#include "recruiting/signing/signing.hpp"
#include "results/play_days.hpp"
#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "support/statement_trace.hpp"
#include "year/game_state.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Some SQL texts below spell out 2027 and program 4 as literals, so a change of kYear or kUser has
// to be made there too.
constexpr std::uint64_t kSeed = 0xadfa2ceULL;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;

void exec(Db& db, std::string_view sql) {
    test::exec_ok(db, sql);
}

// Every regular-season game gets a score, the home side winning.
void finish_regular_season_by_sql(Db& db) {
    // The home side gets 3 to 6 runs and the visitors 1 or 2, so no game can end level. Game 7
    // ends 6 to 2 and game 4 ends 3 to 1. Runs that are NULL mark a game as unplayed.
    exec(db,
         "UPDATE games SET home_runs = 3 + id % 4, away_runs = 1 + id % 2, home_hits = 7, "
         "away_hits = 5, home_errors = 0, away_errors = 1, linescore = '' WHERE stage = "
         "'regular'");
}

// The year's final with its champion, as the postseason leaves it.
void crown_champion_by_sql(Db& db, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) VALUES "
        "(?1, 'final', 1, 'series', 140, ?2)",
        kYear, program);
    // A fatal assertion leaves only this helper. The calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(r) << error_text(r);
}

// If the row can't be read the answer is Preseason, but the failure is already recorded, so a test
// that expects Preseason can't pass by accident.
Phase phase_of(Db& db) {
    auto row = load_game_row(db);
    EXPECT_TRUE(row) << error_text(row);
    return row ? row->phase : Phase::Preseason;
}

// The league is built once for the suite, and each test changes only its own copy in db_. The
// initialiser of db_ dereferences league_, which works because SetUpTestSuite runs before the
// first fixture object is made.
class Advance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "preseason"));
    }
    // The shared save is closed here, when the suite ends, and not during the destruction of
    // static objects at exit.
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // Writes the phase directly, without the steps of the moves that lead there. The other tables
    // stay as the preseason left them, so a test has to add whatever the guard or the steps of its
    // phase look for.
    void set_phase(std::string_view phase) {
        auto r = db_.execute("UPDATE game SET phase = ?1 WHERE id = 1", phase);
        ASSERT_TRUE(r) << error_text(r);
    }

    // Stops only itself on a failure, so tests check the phase afterwards where it matters.
    void advance_ok() {
        auto r = advance_phase(db_);
        ASSERT_TRUE(r) << error_text(r);
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* Advance::league_ = nullptr;

TEST_F(Advance, each_phase_that_may_not_be_left_refuses_with_its_text_and_changes_nothing) {
    // Each setup satisfies whatever else the phase needs and leaves one reason to refuse, so the
    // expected text can only come from that reason.
    const struct {
        const char* name;
        const char* phase;
        std::function<void(Db&)> setup;
        const char* refusal;
    } rows[] = {
        {"the preseason without a program", "preseason", [](Db&) {}, "choose a program first"},
        {"the regular season with one game unplayed", "regular_season",
         [](Db& db) {
             // All games are scored first and then the one with the highest id is cleared, which
             // shows that a single unplayed game is enough to hold the phase.
             finish_regular_season_by_sql(db);
             exec(db,
                  "UPDATE games SET home_runs = NULL, away_runs = NULL WHERE id = (SELECT "
                  "MAX(id) FROM games)");
         },
         "finish the regular season first"},
        {"the postseason without a champion", "postseason",
         [](Db& db) {
             finish_regular_season_by_sql(db);
             // The final exists but its champion_id is left NULL, so a bracket row alone doesn't
             // count as a finished postseason.
             exec(db,
                  "INSERT INTO brackets (year, stage, number, format, first_day) VALUES (2027, "
                  "'final', 1, 'series', 140)");
         },
         "the postseason isn't over"},
        {"the review after the user's coach was fired", "postseason_wrap",
         [](Db& db) {
             // The evaluation below is written for the head coach of this same program. The
             // refusal depends on the two matching, as the test of a coach with a new job shows.
             test::set_user_program(db, kUser);
             exec(db,
                  "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, "
                  "grade, security, seasons, outcome) SELECT id, 2027, program_id, 50, 20, 1, 0, "
                  "3, 'fired' FROM coaches WHERE program_id = 4 AND role = 'head'");
         },
         "take a job first"},
    };
    for (const auto& row : rows) {
        Db db = test::copy_of(db_);
        ASSERT_TRUE(db.execute("UPDATE game SET phase = ?1 WHERE id = 1", row.phase));
        row.setup(db);
        // The dump is taken after the setup, so that a difference can only come from the refused
        // move.
        const auto before = test::dump_tables(db);
        auto r = advance_phase(db);
        ASSERT_FALSE(r) << row.name;
        EXPECT_EQ(r.error().text(), row.refusal) << row.name;
        // A refusal has its own kind, which sets it apart from the Database kind that a failed
        // statement gives.
        EXPECT_EQ(r.error().kind, ErrorKind::Static) << row.name;
        EXPECT_EQ(test::dump_tables(db), before) << row.name;
    }
}

TEST_F(Advance, recruiting_refuses_until_signing_is_finished) {
    set_phase("recruiting");
    // Weeks 0 to 5 all count as unfinished and 6 is the first that lets the phase end. The same
    // save serves for each week because a refusal changes nothing, which is checked in every
    // round.
    for (int week = 0; week <= 5; ++week) {
        ASSERT_TRUE(db_.execute("UPDATE game SET recruiting_week = ?1 WHERE id = 1", week));
        const auto before = test::dump_tables(db_);
        auto r = advance_phase(db_);
        ASSERT_FALSE(r) << week;
        EXPECT_EQ(r.error().text(), "finish signing first") << week;
        EXPECT_EQ(test::dump_tables(db_), before) << week;
    }
    ASSERT_TRUE(db_.execute("UPDATE game SET recruiting_week = 6 WHERE id = 1"));
    advance_ok();
    EXPECT_EQ(phase_of(db_), Phase::ClassRankings);
}

TEST_F(Advance, a_fired_coach_no_longer_blocks_once_the_user_has_another_program) {
    set_phase("postseason_wrap");
    test::set_user_program(db_, kUser);
    exec(db_,
         "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
         "security, seasons, outcome) SELECT id, 2027, program_id, 50, 20, 1, 0, 3, 'fired' FROM "
         "coaches WHERE program_id = 4 AND role = 'head'");
    // The user takes the job at program 9: its head coach is now the user's.
    exec(db_, "DELETE FROM coaches WHERE program_id = 9 AND role = 'head'");
    // The old head coach of program 9 was removed first, so the program ends up with exactly one.
    // The evaluation row still names program 4 while the user is now at 9, and that is why it no
    // longer blocks.
    exec(db_, "UPDATE coaches SET program_id = 9 WHERE program_id = 4 AND role = 'head'");
    test::set_user_program(db_, 9);
    advance_ok();
    EXPECT_EQ(phase_of(db_), Phase::ProgramInvestment);
}

TEST_F(Advance, phases_without_a_guard_are_never_refused) {
    // No program is chosen, no game is scored and no champion is set here, so these moves must
    // also cope with a save where the earlier phases left nothing.
    for (const char* phase : {"program_investment", "roster_attrition", "class_rankings"}) {
        Db db = test::copy_of(db_);
        ASSERT_TRUE(db.execute("UPDATE game SET phase = ?1 WHERE id = 1", phase));
        auto r = advance_phase(db);
        EXPECT_TRUE(r) << phase << ": " << error_text(r);
    }
}

TEST_F(Advance, nine_moves_bring_the_save_to_the_next_preseason_with_its_schedule) {
    // The guards on the way are met in advance: a chosen program for leaving the preseason, scores
    // for the regular season and a champion for the postseason.
    test::set_user_program(db_, kUser);
    finish_regular_season_by_sql(db_);
    crown_champion_by_sql(db_, kUser);

    const Phase expected[] = {
        Phase::RegularSeason,     Phase::Postseason,      Phase::PostseasonWrap,
        Phase::ProgramInvestment, Phase::RosterAttrition, Phase::Recruiting,
        Phase::ClassRankings,     Phase::Development,     Phase::Preseason};
    for (const Phase phase : expected) {
        advance_ok();
        auto state = load_game_state("test", db_);
        ASSERT_TRUE(state) << error_text(state);
        EXPECT_EQ(state->phase, phase);
        // The year turns only on the last move, from development to the preseason. The eight
        // phases before it still belong to kYear.
        EXPECT_EQ(state->year, phase == Phase::Preseason ? kYear + 1 : kYear);
        if (phase == Phase::Recruiting) {
            // The class opens at week 1; past the pitching weeks the staff signs.
            EXPECT_EQ(state->recruiting_week, 1);
            // The loop's next move would be refused at week 5, so finish_signing has to carry the
            // save past it.
            exec(db_, "UPDATE game SET recruiting_week = 5 WHERE id = 1");
            auto signed_ = finish_signing(db_);
            ASSERT_TRUE(signed_) << error_text(signed_);
        }
        // Entering development closes recruiting.
        if (phase == Phase::Development || phase == Phase::Preseason) {
            EXPECT_EQ(state->recruiting_week, 0);
            EXPECT_EQ(state->signing_wave, 0);
        }
    }
    // The new schedule must be as large as the old one, and the count after this one shows that
    // none of its games carries a score over.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM games WHERE year = 2028 AND stage = 'regular'"),
              count_of(db_, "SELECT COUNT(*) FROM games WHERE year = 2027 AND stage = 'regular'"));
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM games WHERE year = 2028 AND home_runs IS NOT "
                       "NULL"),
              0);
}

TEST_F(Advance, entering_the_postseason_creates_its_brackets_in_the_same_move) {
    set_phase("regular_season");
    // The season is played out here instead of being scored by SQL, so the brackets are seeded
    // from real results.
    auto played = play_days(db_, kNoLastDay);
    ASSERT_TRUE(played) << error_text(played);
    advance_ok();
    EXPECT_EQ(phase_of(db_), Phase::Postseason);
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM brackets WHERE year = 2027"), 0);
    EXPECT_GT(count_of(db_,
                       "SELECT COUNT(*) FROM games WHERE year = 2027 AND stage != "
                       "'regular'"),
              0);
}

TEST_F(Advance, a_failure_at_any_statement_of_a_move_leaves_the_old_phase_and_every_table) {
    set_phase("regular_season");
    finish_regular_season_by_sql(db_);
    // The sweep must leave db_ itself in the regular season, because the clean move below starts
    // from it.
    const auto n = test::sweep_faults(
        db_, [](Db& d) { return advance_phase(d); }, "into the postseason");
    // The postseason's brackets and first games were in reach of the sweep.
    EXPECT_GT(n, 20u);
    advance_ok();
    EXPECT_EQ(phase_of(db_), Phase::Postseason);
}

// Writes to every program before it fails, so that the rollback has a visible change to undo. A
// step that failed without writing would prove nothing about its own rows.
Result<void> failing_step(Tx& tx, const Move&) {
    TP_TRY(tx.execute("UPDATE programs SET prestige = prestige + 1"));
    return std::unexpected(Error::database("the records could not be closed"));
}

TEST_F(Advance, a_step_that_fails_in_the_season_close_rolls_back_the_whole_move) {
    set_phase("postseason");
    finish_regular_season_by_sql(db_);
    crown_champion_by_sql(db_, 1);
    const auto before = test::dump_tables(db_);

    // The moves are copied so that one step can be swapped for this call alone. Index 2 is the
    // move out of the postseason, an order that the test of the listed moves keeps fixed.
    std::vector<PhaseMove> moves(phase_moves().begin(), phase_moves().end());
    std::vector<MoveStep> close(moves[2].entering.begin(), moves[2].entering.end());
    // The second step is replaced, so close_season_records has already run for real and its rows
    // must be rolled back together with those of failing_step.
    close[1] = MoveStep{"record_promotions", failing_step};
    moves[2].entering = close;

    auto r = advance_phase(db_, moves);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "database error: the records could not be closed");
    EXPECT_EQ(phase_of(db_), Phase::Postseason);
    EXPECT_EQ(test::dump_tables(db_), before);
}

// Mount Rushmore's changes reach the boosters' step of the same move as a
// typed argument, whatever runs between them.
Result<RushmoreChanges> handed_changes(Tx&, const Move&) {
    // One made-up change for program 1 and player 2, easy to recognise at the receiving end.
    RushmoreScore carved;
    carved.player_id = 2;
    return RushmoreChanges{{Scope::program(1), {carved}}};
}
Result<void> take_changes(Tx& tx, const Move&, const RushmoreChanges& changes) {
    // The size is checked first, so a missing or extra entry is answered as an error before the
    // map is searched. A wrong key would make at() throw.
    if (changes.size() != 1 || changes.at(Scope::program(1)).at(0).player_id != 2)
        return std::unexpected(Error::database("the changes did not arrive"));
    return tx.execute("UPDATE programs SET prestige = 7 WHERE id = 1");
}

TEST_F(Advance, the_season_close_hands_mount_rushmore_changes_to_the_boosters_step) {
    set_phase("postseason");
    finish_regular_season_by_sql(db_);
    crown_champion_by_sql(db_, 1);

    std::vector<PhaseMove> moves(phase_moves().begin(), phase_moves().end());
    std::vector<MoveStep> close(moves[2].entering.begin(), moves[2].entering.end());
    // The two steps are found by name, not by place, and those between them stay as they are. The
    // hand-over is thus tested across close_rivalries, which knows nothing of the changes.
    for (MoveStep& step : close) {
        if (step.name == "close_rushmore") step.hands_rushmore = handed_changes;
        if (step.name == "update_boosters") step.takes_rushmore = take_changes;
    }
    moves[2].entering = close;

    ASSERT_TRUE(advance_phase(db_, moves));
    EXPECT_EQ(phase_of(db_), Phase::PostseasonWrap);
    // take_changes writes this 7 only after its check of the changes has passed, so the value
    // proves both that it ran and what it received.
    EXPECT_EQ(*db_.one<std::int64_t>("SELECT prestige FROM programs WHERE id = 1"), 7);
}

TEST_F(Advance, the_moves_are_listed_in_phase_order_with_their_steps_in_order) {
    // Each move becomes one line: the phase it leaves, then its leaving steps with a minus and its
    // entering steps with a plus. Adding, renaming or reordering a step changes a line, and a
    // phase with no steps, such as recruiting, shows its name alone.
    std::vector<std::string> names;
    for (const PhaseMove& move : phase_moves()) {
        std::string line(phase_text(move.from));
        for (const MoveStep& s : move.leaving)
            line += fmt::format(" -{}", s.name);
        for (const MoveStep& s : move.entering)
            line += fmt::format(" +{}", s.name);
        names.push_back(line);
    }
    const std::vector<std::string> expected = {
        "preseason +ai_training_picks",
        "regular_season +create_postseason",
        "postseason +close_season_records +record_promotions +close_season_totals +close_awards "
        "+close_rushmore +close_rivalries +update_boosters +evaluate_coaches +close_coach_awards "
        "+close_record_leaders",
        "postseason_wrap -fill_head_vacancies -apply_promotions +compute_budgets",
        "program_investment -ai_assistant_market",
        "roster_attrition +depart_graduates +open_recruiting_class",
        "recruiting",
        "class_rankings +run_development +close_recruiting +keep_class_ranks",
        "development +complete_projects +prune_box_lines +prune_recruit_pitches +prune_training "
        "+release_free_pages",
    };
    EXPECT_EQ(names, expected);
}

TEST_F(Advance, the_new_year_drops_the_closed_class_pitches_and_the_last_preseason_picks) {
    set_phase("development");
    // Rows of the closed year, and of the new one (which only its own
    // preseason could write) at the edge.
    for (const std::int64_t year : {kYear, kYear + 1}) {
        // Each year gets 3 pitches and 4 training rows. The different numbers keep the two tables
        // apart in the final counts, and the fixed order makes both years use the same players and
        // coaches.
        auto r = db_.execute(
            "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
            "busted) SELECT ?1, 1, p.id, c.program_id, c.id, 5, 0 FROM players p, coaches c "
            "WHERE c.role = 'head' ORDER BY p.id, c.id LIMIT 3",
            year);
        ASSERT_TRUE(r) << error_text(r);
        r = db_.execute(
            "INSERT INTO training (player_id, year, rating, gain) SELECT id, ?1, 'Contact', 1 "
            "FROM players WHERE status = 'rostered' ORDER BY id LIMIT 4",
            year);
        ASSERT_TRUE(r) << error_text(r);
    }
    advance_ok();
    ASSERT_EQ(phase_of(db_), Phase::Preseason);
    for (std::string_view table : {"recruit_pitches", "training"})
        EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM {} WHERE year <> {}", table,
                                            kYear + 1)),
                  0)
            << table;
    // The rows of 2028 must survive. A cut that was off by one year would take them too and leave
    // 0, which the check of other years above could not notice.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM recruit_pitches"), 3);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM training"), 4);
}

TEST_F(Advance, the_new_year_opens_the_facilities_ready_by_it_and_no_later_ones) {
    set_phase("development");
    // The query returns an id and not a count; the helper serves for any single whole number.
    // Taking a program that already has facilities gives the finished project a level to raise.
    const std::int64_t program =
        count_of(db_, "SELECT program_id FROM facilities ORDER BY program_id LIMIT 1");
    // Ready by the new year, and a year after it.
    for (const auto& [kind, ready] :
         {std::pair{"field", kYear + 1}, std::pair{"stadium", kYear + 2}}) {
        // The field is ready in 2028, the year being entered, and the stadium in 2029. Both ask
        // for level 5, so only the ready year decides which one opens.
        auto r = db_.execute(
            "INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year) "
            "VALUES (?1, ?2, 5, 1, ?3, ?4)",
            program, kind, kYear, ready);
        ASSERT_TRUE(r) << error_text(r);
    }
    advance_ok();
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM facilities WHERE program_id = {} "
                                        "AND kind = 'field' AND level = 5 AND opened_year = {}",
                                        program, kYear + 1)),
              1);
    // Exactly one project may be closed. Together with the next check this shows that the stadium
    // still waits, unfinished and with its ready year unchanged.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM projects WHERE done = 1"), 1);
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM projects WHERE done = 0 AND "
                                        "ready_year = {}",
                                        kYear + 2)),
              1);
}

// The statements of a clean move out of the save's phase, as SQLite counts them.
std::uint64_t statements_of_a_move(const Db& start) {
    // The move is made on a copy, so the caller's save keeps its phase. The trace starts after the
    // copying and counts only what the move runs, including the work done after its commit. The
    // sweeps below use the count as their upper bound.
    Db db = test::copy_of(start);
    test::StatementTrace trace(db);
    auto r = advance_phase(db);
    EXPECT_TRUE(r) << error_text(r);
    return trace.count();
}

TEST_F(Advance, a_new_year_whose_schedule_fails_keeps_its_move_and_gets_it_before_it_starts) {
    set_phase("development");
    test::set_user_program(db_, kUser);
    // Counted before the move, so that a schedule broken off halfway would show up as extra games.
    const auto games = count_of(db_, "SELECT COUNT(*) FROM games");
    // A failure inside the move leaves the old phase and is answered; the
    // first one after its commit falls in the schedule, which is logged and
    // the move answered as made.
    const std::uint64_t total = statements_of_a_move(db_);
    for (std::uint64_t n = 1; n <= total; ++n) {
        Db db = test::copy_of(db_);
        db.fail_statement(n);
        auto r = advance_phase(db);
        // Switched off before phase_of reads the save, so that a fault still pending can't hit the
        // check.
        db.fail_statement(0);
        const Phase phase = phase_of(db);
        // An error answer means that the move was not committed, so the save must still be in
        // development. The sweep then goes on to the next statement.
        if (!r) {
            ASSERT_EQ(phase, Phase::Development) << n << ": " << error_text(r);
            continue;
        }
        // Failed after the commit: the new year stands without its games,
        // and gets them before its season starts.
        ASSERT_EQ(phase, Phase::Preseason) << n;
        EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM games"), games) << n;
        // Leaving the preseason is the second chance for the schedule: this move has to create the
        // missing games of 2028 before the regular season opens.
        auto started = advance_phase(db);
        ASSERT_TRUE(started) << error_text(started);
        EXPECT_EQ(phase_of(db), Phase::RegularSeason);
        EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM games WHERE year = 2028"), 0) << n;
        // Only the first failure past the commit is followed up; the statements after it are left
        // to the ranking test.
        return;
    }
    // Reached only if every failure up to the last statement was answered with an error, so that
    // none fell into the schedule.
    FAIL() << "no failure fell after the commit";
}

TEST_F(Advance, a_new_year_is_ranked_after_its_schedule_and_a_failed_ranking_keeps_the_move) {
    set_phase("development");
    // Most rounds are skipped by the conditions below. Without this flag the test would pass even
    // if no failure had ever hit the ranking.
    bool ranking_failed = false;
    const std::uint64_t total = statements_of_a_move(db_);
    for (std::uint64_t n = 1; n <= total; ++n) {
        Db db = test::copy_of(db_);
        db.fail_statement(n);
        auto r = advance_phase(db);
        db.fail_statement(0);
        if (!r) {
            // Only a failure inside the move is answered, and it keeps nothing.
            ASSERT_EQ(phase_of(db), Phase::Development) << n << ": " << error_text(r);
            continue;
        }
        // A year without games means that the schedule failed, which the test before this one
        // covers.
        if (count_of(db, "SELECT COUNT(*) FROM games WHERE year = 2028") == 0) continue;
        // Rankings that are already there mean that the fault fell elsewhere and left them whole.
        // What remains is a year with games but no ranking at all.
        if (count_of(db, "SELECT COUNT(*) FROM preseason_rankings WHERE year = 2028") > 0) continue;
        // The schedule stands, the ranking failed whole: the next open ranks the year.
        ranking_failed = true;
        // Repeating the ranking on the same save must succeed without another move, since the
        // phase has already changed.
        auto again = ensure_preseason_rankings(db);
        ASSERT_TRUE(again) << error_text(again);
        EXPECT_GT(count_of(db, "SELECT COUNT(*) FROM preseason_rankings WHERE year = 2028"), 0)
            << n;
    }
    EXPECT_TRUE(ranking_failed);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
