// The carousel around Season Review on a twelve-program league: taking an
// offer, leaving Season Review (lapsed offers and invites, generated head
// coaches), the advance guard of a fired user, and the moves in and out of
// Season Review under faults and twice.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "achievements/achievements.hpp"
#include "career/accept_offer.hpp"
#include "career/evaluations.hpp"
#include "career/vacancies.hpp"
#include "commands.hpp"
#include "engine/career/evaluation.hpp"
#include "lib/invoke.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "support/temp_folder.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xca40u;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 8;

using test::count_of;
using test::error_text;

// The ASSERT ends this helper and not the test that called it, so after a failed statement the
// test runs on with the failure already recorded. The SQL is printed with the error because many
// calls share this one check.
template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// The fixture writes the season rows the records step would write (and
// bends them), so the moves here keep every step but that one.
Result<void> rows_already_written(Tx&, const Move&) {
    // Empty success lets the move carry on to its next step as if the rows had just been written.
    return {};
}

std::span<const PhaseMove> moves_with_written_rows() {
    static const std::vector<MoveStep> close = [] {
        std::vector<MoveStep> steps(phase_moves()[2].entering.begin(),
                                    phase_moves()[2].entering.end());
        steps[0] = MoveStep{"close_season_records", rows_already_written};
        return steps;
    }();
    static const std::vector<PhaseMove> moves = [] {
        std::vector<PhaseMove> m(phase_moves().begin(), phase_moves().end());
        m[2].entering = close;
        return m;
    }();
    return moves;
}

// Stands in for the plain advance in these tests. Called on a postseason save it enters Season
// Review, and called again from there it leaves for program_investment, so the same call covers
// both moves.
Result<void> advance_season(Db& db) {
    return advance_phase(db, moves_with_written_rows());
}

// A failed read records a failure and gives -1. It uses EXPECT because ASSERT can't be used in a
// function that returns a value.
std::int64_t coach_of(Db& db, std::int64_t program) {
    auto id = db.one<std::int64_t>("SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'",
                                   program);
    EXPECT_TRUE(id) << error_text(id);
    return id ? *id : -1;
}

// A failed read gives "?", which matches no phase, so the comparison in the test fails with
// something readable.
std::string phase_of(Db& db) {
    return db.one<std::string>("SELECT phase FROM game WHERE id = 1").value_or("?");
}

// The league is built once for the suite and kept as a template. Each test changes its own copy in
// db_, so tests can run in any order and none sees another's rows. Changes that all tests need
// belong in SetUpTestSuite, which runs before the first copy is taken.
class Carousel : public ::testing::Test {
  protected:
    // The postseason of 2027 just ended: every program has its season row
    // (the records step writes them first), the user is program 8.
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "postseason"));
        Db& db = *league_;
        test::set_user_program(db, kUser);
        run(db, "DELETE FROM preseason_rankings; DELETE FROM commitments");
        // With every hire dated 2020, a coach whose hired_year is 2028 can only have got it from
        // the moves under test.
        run(db, "UPDATE coaches SET hired_year = 2020");
        run(db,
            "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) VALUES "
            "(?1, 'final', 1, 'series', 140, 12)",
            kYear);
        // RPI ranks run against the ids: program 12 is first, the user's program 8 is 13 - 8 =
        // 5th. Every conf_rank is 3, so nobody holds a conference title until a test sets rank 1,
        // and prestige is the same before and after the season.
        run(db,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after) SELECT id, ?1, 30, 26, 15, 15, 3, 13 - id, "
            "'none', prestige, prestige FROM programs",
            kYear);
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // The user's coach fails his third straight season at program 8.
    void doom_the_user() {
        // Has to run before the save enters Season Review, since that move does the grading. The
        // current season loses its RPI rank, and 2025 and 2026 get evaluations with grade -20 and
        // security 20 that still ended in 'kept', so the firing itself is left to the 2027
        // evaluation.
        run(db_, "UPDATE seasons SET rpi_rank = NULL, prestige_before = 35 WHERE program_id = 8");
        const std::int64_t coach = coach_of(db_, kUser);
        for (std::int64_t year : {2025, 2026})
            run(db_,
                "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
                "security, seasons, outcome) VALUES (?1, ?2, 8, 50, 15, -20, 20, 1, 'kept')",
                coach, year);
    }

    // Like run, a failure here returns from the helper alone. Tests that depend on the new phase
    // or outcome assert it themselves afterwards.
    void advance_ok() {
        auto r = advance_season(db_);
        ASSERT_TRUE(r) << error_text(r);
    }

    // Writes an invite straight into the table without the checks that making one would involve.
    // The tests that use it look at year and status; the swap partner and the fee are there to
    // fill the row.
    void invite(std::int64_t year, std::string_view status, std::int64_t conference = 2) {
        run(db_,
            "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
            "swap_id, exit_fee, status) VALUES (?1, 8, ?2, 1, 12, 500000, ?3)",
            year, conference, status);
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* Carousel::league_ = nullptr;

TEST_F(Carousel, a_kept_user_moves_on_and_every_program_keeps_one_head_coach) {
    advance_ok();
    ASSERT_EQ(phase_of(db_), "postseason_wrap");
    // One evaluation for each of the twelve programs, the user's included.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM evaluations WHERE year = 2027"), 12);
    advance_ok();
    EXPECT_EQ(phase_of(db_), "program_investment");
    // Comparing with != 1 catches a program left empty as well as one that got a second head
    // coach.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM programs p WHERE (SELECT COUNT(*) FROM coaches c "
                       "WHERE c.program_id = p.id AND c.role = 'head') != 1"),
              0);
}

// Program 8 moved to the weaker East before the season, won it, and would
// sit among the West's schools: the West invites a coach who keeps his job.
TEST_F(Carousel, a_kept_champion_is_invited_and_a_fired_one_is_only_offered_jobs) {
    // Both the program and its season row need conference 1: the row says where the title was won,
    // the program says where it plays now. Rank 1 makes it the champion.
    run(db_, "UPDATE programs SET conference_id = 1, prestige = 60, lat = 39.5 WHERE id = 8");
    run(db_, "UPDATE seasons SET conference_id = 1, conf_rank = 1 WHERE program_id = 8");
    {
        // The helpers work on db_, so the copy is swapped in, advanced and swapped out again.
        // Afterwards kept holds the save in Season Review and db_ is still in the postseason,
        // ready for the second half to start from the same position.
        Db kept = test::copy_of(db_);
        std::swap(kept, db_);
        advance_ok();
        std::swap(kept, db_);
        EXPECT_EQ(count_of(kept,
                           "SELECT COUNT(*) FROM evaluations WHERE program_id = 8 AND "
                           "outcome = 'kept'"),
                  1);
        // swap_id names the West school that would go the other way, program 7 here.
        EXPECT_EQ(count_of(kept,
                           "SELECT COUNT(*) FROM conference_invites WHERE program_id = 8 "
                           "AND conference_id = 2 AND swap_id = 7"),
                  1);
    }
    doom_the_user();
    // An empty job at program 4 gives the carousel something to offer the fired coach.
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 4 AND role = 'head'");
    advance_ok();
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM evaluations WHERE program_id = 8 AND outcome "
                       "= 'fired'"),
              1);
    EXPECT_GT(count_of(db_, "SELECT COUNT(*) FROM job_offers WHERE year = 2027"), 0);
    // Program 8 still has the title that brought its invite in the kept copy, yet with its coach
    // fired no invite is written.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM conference_invites"), 0);
}

TEST_F(Carousel, leaving_season_review_lapses_the_years_offers_and_fills_every_vacancy) {
    // Setting the phase by hand skips the steps that enter Season Review, so the offers and
    // invites below are the whole set and the expected lists can be written out in full.
    run(db_, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
    run(db_,
        "INSERT INTO job_offers (year, program_id, status) VALUES (2027, 3, 'open'), (2027, 4, "
        "'open'), (2027, 5, 'accepted'), (2026, 6, 'open'), (2026, 7, 'declined')");
    invite(2027, "open", 2);
    invite(2026, "open", 2);
    // Three programs stand empty: a retirement, a firing, a coach who left.
    run(db_,
        "UPDATE coaches SET program_id = NULL WHERE program_id IN (2, 9, 11) AND role = 'head'");
    run(db_, "UPDATE programs SET prestige = 77 WHERE id = 9");
    advance_ok();

    // Only the open offers of 2027 lapse. The accepted one keeps its status, and the 2026 rows
    // stay as they were, even the open one.
    EXPECT_EQ(db_.all<std::string>(
                     "SELECT year || ':' || program_id || ':' || status FROM job_offers ORDER BY "
                     "year, program_id")
                  .value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"2026:6:open", "2026:7:declined", "2027:3:declined",
                                        "2027:4:declined", "2027:5:accepted"}));
    EXPECT_EQ(
        db_.all<std::string>("SELECT year || ':' || status FROM conference_invites ORDER BY year")
            .value_or(std::vector<std::string>{}),
        (std::vector<std::string>{"2026:open", "2027:declined"}));
    using New = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Hires are dated to the coming season, 2027 + 1 = 2028, which picks out the generated
    // coaches. A remainder of 0 means the salary is a whole number of thousands.
    const auto hired = db_.all<New>(
        "SELECT c.program_id, c.hired_year, c.hire_prestige, c.salary % 1000 FROM coaches c WHERE "
        "c.role = 'head' AND c.hired_year = 2028 ORDER BY c.program_id");
    ASSERT_TRUE(hired) << error_text(hired);
    // Each new coach records the prestige of his program at the time of hiring: program 9 shows
    // the 77 set above.
    EXPECT_EQ(*hired, (std::vector<New>{{2, 2028, 5, 0}, {9, 2028, 77, 0}, {11, 2028, 50, 0}}));
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM programs p WHERE (SELECT COUNT(*) FROM coaches c "
                       "WHERE c.program_id = p.id AND c.role = 'head') != 1"),
              0);
}

TEST_F(Carousel, a_program_vacated_in_two_years_hires_two_different_coaches) {
    using Coach = std::tuple<std::string, std::string, std::int64_t, std::int64_t, std::int64_t>;
    std::vector<Coach> coaches;
    // Both rounds start from the same save with the same seed and the same vacancy. Only the year
    // differs, so a different coach can only come from the year taking part in the draw.
    for (std::int64_t year : {2027, 2028}) {
        Db db = test::copy_of(db_);
        run(db, "DELETE FROM coaches WHERE program_id = 5 AND role = 'head'");
        // The step is called directly inside a transaction, with the game row handed to it. That
        // lets 2028 be tried without playing a season or changing the stored year.
        auto r = test::in_transaction(db, fill_head_vacancies,
                                      GameRow{kSeed, year, Phase::PostseasonWrap, kUser});
        ASSERT_TRUE(r) << error_text(r);
        auto c = db.one<Coach>(
            "SELECT first_name, last_name, recruiting, scouting, development FROM coaches WHERE "
            "program_id = 5 AND role = 'head'");
        ASSERT_TRUE(c) << error_text(c);
        coaches.push_back(*c);
    }
    // Names and ratings are compared as one tuple, so two coaches may share a first name or a
    // rating without failing the test.
    EXPECT_NE(coaches[0], coaches[1]);
}

TEST_F(Carousel, two_copies_closed_and_left_write_the_same_rows) {
    doom_the_user();
    // Open jobs for the carousel to fill, and coaches to grade.
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id IN (3, 10) AND role = 'head'");
    std::vector<std::map<std::string, std::vector<std::string>>> dumps;
    // Each round swaps a fresh copy into db_, takes it into Season Review, through the job offer
    // and out again, then swaps the untouched original back for the next round. Any draw that
    // depended on something outside the save would show up as differing dumps.
    for (int copy = 0; copy < 2; ++copy) {
        Db db = test::copy_of(db_);
        std::swap(db, db_);
        advance_ok();
        // The user was just fired, so he must take a job before the second advance. Program 3 was
        // emptied above and so has one to offer.
        auto took = accept_offer(db_, 3);
        ASSERT_TRUE(took) << error_text(took);
        advance_ok();
        dumps.push_back(test::dump_tables(db_));
        std::swap(db, db_);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Guards against two dumps that agree because nothing was written. It follows the comparison
    // because [] on a map adds a missing key.
    EXPECT_GT(dumps[0]["evaluations"].size(), 0u);
    EXPECT_FALSE(dumps[0]["job_offers"].empty());
}

TEST_F(Carousel, a_fired_user_must_take_a_job_before_the_season_moves_on) {
    doom_the_user();
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 4 AND role = 'head'");
    advance_ok();
    // Asserted and not just expected, because the refusal below means nothing unless he really was
    // fired.
    ASSERT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM evaluations WHERE outcome = 'fired' AND "
                       "program_id = 8"),
              1);
    // The whole save is compared, so a refused advance may not leave even a partial write such as
    // the phase or a new coach.
    const auto before = test::dump_tables(db_);
    auto refused = advance_season(db_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "take a job first");
    EXPECT_EQ(test::dump_tables(db_), before);

    auto took = accept_offer(db_, 4);
    ASSERT_TRUE(took) << error_text(took);
    advance_ok();
    EXPECT_EQ(phase_of(db_), "program_investment");
    // His old program hired a new coach on the way out.
    EXPECT_EQ(
        count_of(db_, "SELECT hired_year FROM coaches WHERE program_id = 8 AND role = 'head'"),
        2028);
}

// Each case breaks one rule, or two to show which is reported first. The phase comes before the
// rest: an open offer or a missing program makes no difference outside Season Review.
TEST_F(Carousel, accept_offer_refuses_in_order_and_writes_nothing) {
    struct Case {
        const char* name;
        std::function<void(Db&)> setup;
        std::int64_t program;
        const char* text;
        ErrorKind kind;
    };
    // Program 3 has the one offer that can be taken. The others are declined, accepted or a year
    // old, and 9 has none at all, so the four failing lookups share a single setup.
    auto in_review = [](Db& db) {
        run(db, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
        run(db,
            "INSERT INTO job_offers (year, program_id, status) VALUES (2027, 3, 'open'), (2027, "
            "4, 'declined'), (2027, 5, 'accepted'), (2026, 6, 'open')");
    };
    const Case cases[] = {
        {"outside Season Review, with an open offer",
         [](Db& db) { run(db, "INSERT INTO job_offers (year, program_id) VALUES (2027, 3)"); }, 3,
         "offers are taken during Season Review", ErrorKind::Static},
        {"outside Season Review without a program",
         [](Db& db) { test::set_user_program(db, std::nullopt); }, 3,
         "offers are taken during Season Review", ErrorKind::Static},
        {"no program chosen",
         [&](Db& db) {
             in_review(db);
             test::set_user_program(db, std::nullopt);
         },
         3, "choose a program first", ErrorKind::Static},
        {"a program that made no offer", in_review, 9, "that offer isn't open", ErrorKind::Static},
        {"an offer declined", in_review, 4, "that offer isn't open", ErrorKind::Static},
        {"an offer accepted", in_review, 5, "that offer isn't open", ErrorKind::Static},
        {"an offer of an earlier year", in_review, 6, "that offer isn't open", ErrorKind::Static},
        {"the user's program without a head coach",
         [&](Db& db) {
             // The offer from program 3 is open here, so the missing head coach is the one thing
             // left to refuse. It is reported as Damaged and not Static, since the save itself is
             // at fault and not the user's choice.
             in_review(db);
             run(db, "UPDATE coaches SET role = 'assistant' WHERE program_id = 8");
         },
         3, "save file is damaged: your program has no head coach", ErrorKind::Damaged},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy, so a setup such as clearing the user's program can't leak
        // into the next.
        Db db = test::copy_of(db_);
        c.setup(db);
        const auto before = test::dump_tables(db);
        auto r = accept_offer(db, c.program);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.text) << c.name;
        EXPECT_EQ(r.error().kind, c.kind) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

TEST_F(Carousel, accepting_an_offer_moves_the_coach_and_clears_the_old_setup) {
    run(db_, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
    // A prestige of 61 makes the expected hire_prestige traceable to program 3.
    run(db_, "UPDATE programs SET prestige = 61 WHERE id = 3");
    run(db_,
        "INSERT INTO job_offers (year, program_id, status) VALUES (2027, 3, 'open'), (2027, 4, "
        "'open'), (2026, 6, 'open')");
    invite(2027, "open", 2);
    invite(2026, "open", 2);
    // Cards and charts of both programs and of a third, and a starred recruit.
    for (std::int64_t program : {3, 8, 5}) {
        run(db_,
            "INSERT INTO lineup_cards (program_id, kind, slot, player_id) SELECT ?1, 'rotation', "
            "1, MIN(id) FROM players WHERE program_id = ?1",
            program);
        run(db_,
            "INSERT INTO depth_charts (program_id, position, player_id, rest_below) VALUES (?1, "
            "'C', NULL, 0)",
            program);
    }
    run(db_, "INSERT INTO recruit_favorites (recruit_id) SELECT MIN(id) FROM players");
    // Read before the move: once the offer is taken, looking up program 8 would no longer find
    // him.
    const std::int64_t coach = coach_of(db_, kUser);
    const std::int64_t displaced = coach_of(db_, 3);
    // Empties the job first, so that program 3 ends with one head coach and not two.
    run(db_, "UPDATE coaches SET program_id = NULL WHERE id = ?1", displaced);

    auto r = accept_offer(db_, 3);
    ASSERT_TRUE(r) << error_text(r);
    using Moved = std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>,
                             std::optional<std::int64_t>, std::string>;
    // The same coach row moves, found by its id, and its hire terms restart: hired for 2028, the
    // season after the one under review, at the new program's prestige of 61. A failed read falls
    // back to an empty tuple, which can't match.
    EXPECT_EQ(db_.one<Moved>("SELECT program_id, hired_year, hire_prestige, role FROM coaches "
                             "WHERE id = ?1",
                             coach)
                  .value_or(Moved{}),
              (Moved{3, 2028, 61, "head"}));
    EXPECT_EQ(count_of(db_, "SELECT user_program_id FROM game"), 3);
    // The cards and charts of both the program he left and the one he joined are cleared. Program
    // 5 is the control: its card must survive, which rules out a delete without a filter.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM lineup_cards WHERE program_id IN (3, 8)"), 0);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM depth_charts WHERE program_id IN (3, 8)"), 0);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM lineup_cards WHERE program_id = 5"), 1);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM recruit_favorites"), 0);
    // Taking one offer settles the others of that year: 3 becomes accepted and 4 declined, while
    // the open offer of 2026 is left alone.
    EXPECT_EQ(db_.all<std::string>("SELECT year || ':' || program_id || ':' || status FROM "
                                   "job_offers ORDER BY year, program_id")
                  .value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"2026:6:open", "2027:3:accepted", "2027:4:declined"}));
    EXPECT_EQ(
        db_.all<std::string>("SELECT year || ':' || status FROM conference_invites ORDER BY year")
            .value_or(std::vector<std::string>{}),
        (std::vector<std::string>{"2026:open", "2027:declined"}));

    // The offer from program 4 was open until the first acceptance declined it, so a second job
    // can't be taken in the same review.
    auto again = accept_offer(db_, 4);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text(), "that offer isn't open");
}

TEST_F(Carousel, accepting_without_an_open_invite_leaves_the_invites_alone) {
    run(db_, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
    run(db_, "INSERT INTO job_offers (year, program_id) VALUES (2027, 3)");
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 3 AND role = 'head'");
    invite(2027, "declined", 2);
    // The auto copies the rows out of the temporary map, so they stay valid for the comparison
    // after the call.
    const auto before = test::dump_tables(db_)["conference_invites"];
    ASSERT_TRUE(accept_offer(db_, 3));
    EXPECT_EQ(test::dump_tables(db_)["conference_invites"], before);
}

// Every statement of each step in turn fails: the save stays exactly as it was.
TEST_F(Carousel, a_failure_anywhere_in_the_carousel_leaves_the_save_as_it_was) {
    doom_the_user();
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id IN (3, 10) AND role = 'head'");
    // The order matters, as each action needs the phase and the offers that the one before it
    // leaves behind. The first and last are the same call made from different phases.
    const std::function<Result<void>(Db&)> actions[] = {
        [](Db& db) { return advance_season(db); },   // into Season Review
        [](Db& db) { return accept_offer(db, 3); },  // taking the job
        [](Db& db) { return advance_season(db); },   // out of Season Review
    };
    for (std::size_t step = 0; step < std::size(actions); ++step) {
        // The sweep has to leave db_ at its starting point, because the same step is then run once
        // for real to set up the next one. The count must pass 3, so a sweep that hardly tried
        // anything doesn't count as a success.
        const auto n = test::sweep_faults(db_, actions[step], fmt::format("carousel step {}", step),
                                          {.next = test::next_fault_statement});
        EXPECT_GT(n, 3u) << step;
        ASSERT_TRUE(actions[step](db_)) << step;
    }
    EXPECT_EQ(phase_of(db_), "program_investment");
}

TEST_F(Carousel, a_second_close_of_the_same_year_rolls_the_move_back) {
    advance_ok();
    // Puts the phase back by hand while the evaluations of 2027 are still stored, so the next
    // advance tries to close a year that is already closed.
    run(db_, "UPDATE game SET phase = 'postseason' WHERE id = 1");
    const auto before = test::dump_tables(db_);
    auto r = advance_season(db_);
    ASSERT_FALSE(r);
    // The failure comes from the database and not from a refusal with a text of its own, and the
    // transaction takes back everything the move had written by then.
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    EXPECT_EQ(test::dump_tables(db_), before);
}

class CarouselUnlocks : public testing::DataFolderTest {};

TEST_F(CarouselUnlocks, taking_a_job_unlocks_moving_up_once_the_move_is_stored) {
    // This test goes through the session and the command table instead of calling accept_offer
    // directly, so it builds its own save, already in Season Review.
    Db db = test::league_season_save(kSeed, test::small_rules(), "postseason_wrap");
    test::set_user_program(db, kUser);
    run(db, "INSERT INTO job_offers (year, program_id) VALUES (2027, 3)");
    run(db, "UPDATE coaches SET program_id = NULL WHERE program_id = 3 AND role = 'head'");
    Session session;
    // The save is moved into the session here, so all SQL setup has to be done before this line.
    session.hold().install(OpenSave{"career", std::move(db)});
    Invoker invoker(game_commands(), session, 2);
    json::Value args = json::Object{};
    args.add("programId", 3);
    const Answer state = invoker.call("accept_offer", std::move(args));
    ASSERT_TRUE(state) << state.error();
    // The argument is programId but the answered state uses user_program_id.
    EXPECT_EQ(state->find("user_program_id")->as_int(), 3);
    std::vector<std::string> names;
    const json::Value unlocks = take_unlocks_command(session);
    for (const auto& a : unlocks.as_array())
        names.push_back(a.find("name")->as_string());
    // Other unlocks may come along with it, so the test looks for the name and not for an exact
    // list.
    EXPECT_NE(std::ranges::find(names, "Moving Up"), names.end());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
