// The awards step on saves whose season totals are written row by row: the
// candidates (a player of two programs, award positions, freshmen), the
// stored rows and their order, reruns, a year without totals and a damaged
// listed position.
#include "records/season_awards.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "records/award_repairs.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::exec_ok;
using test::kStatsYear;

// Stores one line of 50 games. pa is bound to both pa and ab, so every plate appearance is an
// at-bat, and p_r to both p_r and p_er, so every run is earned. A failed ASSERT_TRUE returns from
// this helper only: the test is marked failed but its caller runs on.
void season(Db& db, std::int64_t player, std::int64_t program, std::uint32_t pa, std::uint32_t h,
            std::uint32_t p_g = 0, std::uint32_t p_gs = 0, std::uint32_t p_outs = 0,
            std::uint32_t p_r = 0) {
    auto r = db.execute(
        "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, p_g, p_gs, "
        "p_outs, p_r, p_er, p_def) VALUES (?1, ?2, ?3, 50, ?4, ?4, ?5, ?6, ?7, ?8, ?9, ?9, 500)",
        player, kStatsYear, program, pa, h, p_g, p_gs, p_outs, p_r);
    ASSERT_TRUE(r) << r.error().text();
}

// The plate appearances at a position are derived as four per game, so 35 games at short store
// 140. They are separate from the season's own total, which season() stores, and nothing here
// makes the two agree.
void fielding(Db& db, std::int64_t player, std::int64_t program, std::string_view position,
              std::int64_t g, std::int64_t outs, std::int64_t fld = 0) {
    auto r = db.execute(
        "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, fld) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?5 * 4, ?6, ?7)",
        player, kStatsYear, program, position, g, outs, fld);
    ASSERT_TRUE(r) << r.error().text();
}

// Programs 1 and 2 in the East, 3 and 4 in the West. Player 50 played short
// for program 1 and second for program 3.
Db closed_year() {
    Db db = test::stats_save(4, "postseason_wrap");
    // He is listed with program 3 only, while his rows below belong to programs 1 and 3, so
    // candidates have to follow the season rows and not the player's current program.
    add_player(db, 50, 3, "SS");
    season(db, 50, 1, 150, 50);
    fielding(db, 50, 1, "SS", 35, 800, 4000);
    season(db, 50, 3, 120, 45);
    fielding(db, 50, 3, "2B", 30, 600, 2000);
    // A second, shorter line for the same program: 30 games at second against 5 at short. The
    // expected position there is 2B, although he is listed as a shortstop.
    fielding(db, 50, 3, "SS", 5, 60);
    add_player(db, 51, 1, "C");
    season(db, 51, 1, 200, 70);
    fielding(db, 51, 1, "C", 50, 900, 1000);
    add_player(db, 52, 2, "SP");
    // Twelve starts in 15 games keep this pitcher a starter. The next one, also listed as SP,
    // starts 4 of 20 and is expected as RP, so the listed position alone doesn't settle a
    // pitcher's role.
    season(db, 52, 2, 0, 0, 15, 12, 270, 20);
    add_player(db, 53, 4, "SP");  // mostly relieved
    season(db, 53, 4, 0, 0, 20, 4, 90, 5);
    add_player(db, 54, 4, "CF");
    exec_ok(db, "UPDATE players SET hs_class = 2026 WHERE id = 54");  // a freshman
    season(db, 54, 4, 180, 60);
    fielding(db, 54, 4, "CF", 45, 700, 3000);
    add_player(db, 55, 2, "LF");  // short of every threshold
    // No fielding row goes with this season, which leaves the listed LF as his position. He is
    // still a candidate: the thresholds he misses don't keep him out of that list.
    season(db, 55, 2, 99, 40);
    return db;
}

TEST(SeasonAwards, candidates_take_each_programs_lines_and_award_position) {
    Db db = closed_year();
    const auto candidates = award_candidates(db, kStatsYear);
    ASSERT_TRUE(candidates) << candidates.error().text();
    std::vector<std::string> got;
    for (const AwardCandidate& c : *candidates)
        got.push_back(fmt::format("{}@{} c{} {} {} lines {} fresh {} def {}", c.player_id,
                                  c.program_id, c.conference_id, position_text(c.position),
                                  c.batting.pa, c.fielding.size(), c.freshman, c.pitching.def));
    // Player 50 gives two entries, each with its own program's numbers: 150 plate appearances and
    // one fielding line at program 1, 120 and two lines at program 3. The conference follows the
    // program as well, c1 and then c2. The stored p_def of 500 reads back as 0.5. The comparison
    // covers the order too, by player and then program.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "50@1 c1 SS 150 lines 1 fresh false def 0.5",
                       "50@3 c2 2B 120 lines 2 fresh false def 0.5",
                       "51@1 c1 C 200 lines 1 fresh false def 0.5",
                       "52@2 c1 SP 0 lines 0 fresh false def 0.5",
                       "53@4 c2 RP 0 lines 0 fresh false def 0.5",
                       "54@4 c2 CF 180 lines 1 fresh true def 0.5",
                       "55@2 c1 LF 99 lines 0 fresh false def 0.5",
                   }));
}

// Returns the year's awards as text, in rowid order so that the order of storing can be compared.
// COALESCE is needed because joining a NULL conference or slot with || would make the whole line
// NULL. A failed query is reported and gives an empty list, so the caller goes on.
std::vector<std::string> stored_awards(Db& db) {
    auto rows = db.all<std::string>(
        "SELECT kind || ' ' || COALESCE(conference_id, '-') || ' ' || team || ' ' || "
        "COALESCE(slot, '-') || ' ' || player_id || '@' || program_id FROM awards WHERE year = ?1 "
        "ORDER BY rowid",
        kStatsYear);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<std::string>{};
}

// Works like stored_awards, with the rank in the place of team and slot: kind, conference or '-',
// rank, then player@program. The winner check below builds its text in exactly this form.
std::vector<std::string> stored_finalists(Db& db) {
    auto rows = db.all<std::string>(
        "SELECT kind || ' ' || COALESCE(conference_id, '-') || ' ' || rank || ' ' || player_id "
        "|| '@' || program_id FROM award_finalists WHERE year = ?1 ORDER BY rowid",
        kStatsYear);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<std::string>{};
}

TEST(SeasonAwards, the_step_stores_the_year_in_order_and_a_rerun_leaves_one_set) {
    Db db = closed_year();
    ASSERT_TRUE(test::in_transaction(db, close_awards, kStatsYear));
    const auto candidates = award_candidates(db, kStatsYear);
    ASSERT_TRUE(candidates);
    std::vector<std::string> expected;
    // The expected lines come from season_awards on the same candidates, so this comparison tests
    // what is stored and in which order, not whether the choices are good. The text has to match
    // the format of stored_awards, down to '-' for no conference or slot.
    for (const Award& a : season_awards(*candidates))
        expected.push_back(fmt::format("{} {} {} {} {}@{}", award_kind_text(a.kind),
                                       a.conference_id ? std::to_string(*a.conference_id) : "-",
                                       a.team, award_slot_text(a.slot).value_or("-"), a.player_id,
                                       a.program_id));
    const std::vector<std::string> awards = stored_awards(db);
    EXPECT_EQ(awards, expected);
    // Player 50's seasons at both programs earned something on their own.
    EXPECT_NE(std::find(awards.begin(), awards.end(), "gold_glove 2 1 2B 50@3"), awards.end());
    // The two gloves differ in conference and position, 2B in conference 2 and SS in conference 1,
    // which works only if his two seasons are never added together.
    EXPECT_NE(std::find(awards.begin(), awards.end(), "gold_glove 1 1 SS 50@1"), awards.end());

    const std::vector<std::string> finalists = stored_finalists(db);
    ASSERT_FALSE(finalists.empty());
    // Every single award's winner is rank 1 of its scope's finalists.
    for (const std::string& a : awards) {
        // Only kinds with "_of_year" in their text have a single winner to look up; the team and
        // position awards are skipped.
        if (a.find("_of_year") == std::string::npos) continue;
        // Cuts at team 1 with no slot. A row "x_of_year 2 1 - 54@4" leaves "x_of_year 2", the
        // winner after the last space is "54@4", and the finalist looked for is "x_of_year 2 1
        // 54@4". For a national award the scope is '-' and the cut works the same way.
        const std::string kind_scope = a.substr(0, a.find(" 1 - "));
        const std::string winner = a.substr(a.rfind(' ') + 1);
        EXPECT_NE(std::find(finalists.begin(), finalists.end(),
                            fmt::format("{} 1 {}", kind_scope, winner)),
                  finalists.end())
            << a;
    }

    // The second run has to replace the first one's rows. Adding to them would double both lists,
    // and another order of storing would fail as well.
    ASSERT_TRUE(test::in_transaction(db, close_awards, kStatsYear));
    EXPECT_EQ(stored_awards(db), awards);
    EXPECT_EQ(stored_finalists(db), finalists);
}

TEST(SeasonAwards, a_year_without_totals_loses_its_awards_and_gets_none) {
    Db db = closed_year();
    ASSERT_TRUE(test::in_transaction(db, close_awards, kStatsYear));
    exec_ok(db, "DELETE FROM player_fielding; DELETE FROM player_seasons");
    // No candidates are left, yet the step must still clear what the first run stored. Returning
    // early on an empty year would leave the old awards behind.
    ASSERT_TRUE(test::in_transaction(db, close_awards, kStatsYear));
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM awards"), 0);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM award_finalists"), 0);
}

TEST(SeasonAwards, a_damaged_listed_position_fails_and_keeps_the_old_awards) {
    Db db = closed_year();
    ASSERT_TRUE(test::in_transaction(db, close_awards, kStatsYear));
    const std::vector<std::string> before = stored_awards(db);
    exec_ok(db, "UPDATE players SET position = 'XX' WHERE id = 52");
    const auto r = test::in_transaction(db, close_awards, kStatsYear);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: unknown position: XX");
    // The step replaces a year's rows, so a failure must not leave the year emptied or half
    // written.
    EXPECT_EQ(stored_awards(db), before);
}

TEST(AwardRepairs, past_years_get_what_they_lack_and_a_complete_save_is_only_read) {
    Db db = closed_year();
    // Coaches of the year need an evaluated head coach whose program played.
    exec_ok(db,
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) VALUES "
            "(9, 1, 'Pat', 'Coach', 'head', 50);"
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
            "prestige_before, prestige_after, conference_id) VALUES "
            "(1, 2027, 30, 20, 0, 0, 1, 'none', 50, 50, 1);"
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (9, 2027, 1, 40, 50, 3, 50, 1, 'kept')");
    // closed_year fills the totals but never runs close_awards, so the year lacks all its awards
    // here. Unlike close_awards, the repair is called without in_transaction.
    ASSERT_TRUE(repair_past_awards(db));
    const std::vector<std::string> awards = stored_awards(db);
    const std::vector<std::string> finalists = stored_finalists(db);
    ASSERT_FALSE(awards.empty());
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM coach_awards WHERE year = 2027"), 2);

    // Deleted awards come back row for row.
    exec_ok(db, "DELETE FROM awards; DELETE FROM award_finalists");
    // Only the two player tables were emptied. Both lists are read in rowid order, so the restored
    // rows must also come back in their first order.
    ASSERT_TRUE(repair_past_awards(db));
    EXPECT_EQ(stored_awards(db), awards);
    EXPECT_EQ(stored_finalists(db), finalists);

    // Awards without finalists get only their finalists: the awards stay as
    // they are, even when they are not what the step would choose.
    exec_ok(db, "DELETE FROM award_finalists; UPDATE awards SET team = 7 WHERE rowid = 1");
    ASSERT_TRUE(repair_past_awards(db));
    EXPECT_EQ(stored_finalists(db), finalists);
    // The altered team serves as a marker: had the repair rebuilt the year's awards, the 7 would
    // be gone.
    EXPECT_EQ(test::count_of(db, "SELECT team FROM awards WHERE rowid = 1"), 7);

    // Awards without position awards get those added, nothing deleted.
    exec_ok(db, "DELETE FROM awards WHERE kind IN ('gold_glove', 'silver_slugger')");
    // Counted after the delete, so any added row shows. The full list can't be compared with the
    // earlier one any more, since row 1 keeps its altered team.
    const auto kept = test::count_of(db, "SELECT COUNT(*) FROM awards");
    ASSERT_TRUE(repair_past_awards(db));
    EXPECT_GT(test::count_of(db, "SELECT COUNT(*) FROM awards"), kept);
    EXPECT_EQ(test::count_of(db, "SELECT team FROM awards WHERE rowid = 1"), 7);

    // A complete save: nothing is written.
    const auto changes = db.total_changes();
    ASSERT_TRUE(repair_past_awards(db));
    EXPECT_EQ(db.total_changes(), changes);
}

TEST(AwardRepairs, a_failure_keeps_every_year_as_it_was) {
    Db db = closed_year();
    // The lambda captures nothing: the repair works on the Db that the sweep hands it.
    const auto nth = test::sweep_faults(
        db, [](Db& d) { return repair_past_awards(d); }, "award repairs");
    // Every award row was in reach of the sweep.
    EXPECT_GT(nth, static_cast<std::uint64_t>(test::count_of(db, "SELECT COUNT(*) FROM awards")));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
