// The season close as the phase machine runs it on a played twelve-program
// season: a failure at any statement of the moves into the season review,
// recruiting, development and the next preseason leaves every table as it
// was, and a second close of a closed year fails and changes nothing.
#include <gtest/gtest.h>

#include <string_view>

#include "results/play_days.hpp"
#include "store/game_row.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"
#include "year/sim.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5ea50c1;
constexpr std::int64_t kUser = 3;

Phase phase_of(Db& db) {
    auto row = load_game_row(db);
    EXPECT_TRUE(row) << row.error().text();
    return row ? row->phase : Phase::Preseason;
}

bool integrity_ok(Db& db) {
    auto r = db.one<std::string>("PRAGMA integrity_check");
    return r && *r == "ok";
}

// Fails the move at statement n for a spread of n (every one at first, then
// more sparsely) until it goes through; each failure must leave the save as
// it was. Answers how many statements the move ran.
std::uint64_t sweep_move(Db& db, Phase from) {
    const auto before = test::dump_tables(db);
    std::uint64_t n = 1;
    for (;; n += 1 + n / 16) {
        db.fail_statement(n);
        auto r = advance_phase(db);
        db.fail_statement(0);
        if (r) break;
        // A failure after the commit (the new year's schedule) keeps the
        // move, and the season it began never starts without its games.
        if (phase_of(db) != from) {
            Db started = test::copy_of(db);
            EXPECT_TRUE(advance_phase(started)) << n;
            EXPECT_EQ(phase_of(started), Phase::RegularSeason) << n;
            EXPECT_GT(test::count_of(started,
                                     "SELECT COUNT(*) FROM games g JOIN game ON g.year "
                                     "= game.year WHERE g.stage = 'regular'"),
                      0)
                << n;
            break;
        }
        EXPECT_FALSE(db.in_transaction()) << n;
        EXPECT_TRUE(integrity_ok(db)) << n;
        const auto after = test::dump_tables(db);
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table << " after a failure at statement " << n;
        if (::testing::Test::HasFailure()) break;
    }
    return n;
}

TEST(SeasonCloseMoves, a_failure_anywhere_in_the_offseason_moves_changes_nothing) {
    Db db = test::league_season_save(kSeed, test::small_rules(), "regular_season");
    test::set_user_program(db, kUser);
    ASSERT_TRUE(play_days(db, kNoLastDay));
    ASSERT_TRUE(advance_phase(db));
    ASSERT_TRUE(sim_days(db, {SimScopeKind::Phase}));
    ASSERT_EQ(phase_of(db), Phase::Postseason);

    // Into the season review: records, totals and awards of twelve programs.
    EXPECT_GT(sweep_move(db, Phase::Postseason), 60u);
    ASSERT_EQ(phase_of(db), Phase::PostseasonWrap);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM seasons"), 12);
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(*) FROM seasons s JOIN programs p ON "
                             "p.id = s.program_id WHERE p.prestige != s.prestige_after"),
              0);
    EXPECT_GT(test::count_of(db, "SELECT COUNT(*) FROM awards"), 0);

    // A second close of the closed year fails and keeps everything.
    {
        Db again = test::copy_of(db);
        test::exec_ok(again, "UPDATE game SET phase = 'postseason'");
        const auto before = test::dump_tables(again);
        const auto r = advance_phase(again);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().text().starts_with("database error: ")) << r.error().text();
        EXPECT_EQ(test::dump_tables(again), before);
    }

    ASSERT_TRUE(advance_phase(db));  // the budget
    ASSERT_TRUE(advance_phase(db));  // roster turnover
    sweep_move(db, Phase::RosterAttrition);
    ASSERT_EQ(phase_of(db), Phase::Recruiting);
    EXPECT_GT(test::count_of(db, "SELECT COUNT(*) FROM players WHERE status = 'departed'"), 0);

    // Recruiting counts as finished until signing day can end it.
    test::exec_ok(db, "UPDATE game SET recruiting_week = 6 WHERE id = 1");
    ASSERT_TRUE(advance_phase(db));
    EXPECT_GT(sweep_move(db, Phase::ClassRankings), 200u);
    ASSERT_EQ(phase_of(db), Phase::Development);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM development"),
              test::count_of(db,
                             "SELECT COUNT(*) FROM players WHERE status = 'rostered' AND "
                             "hs_class < 2027"));

    sweep_move(db, Phase::Development);
    ASSERT_EQ(phase_of(db), Phase::Preseason);
    // Only the user's games of the closed year keep their lines.
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(*) FROM batting_lines b JOIN games g ON "
                             "g.id = b.game_id WHERE g.home_id != 3 AND g.away_id != 3"),
              0);
    EXPECT_GT(test::count_of(db, "SELECT COUNT(*) FROM batting_lines"), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
