// Box-line pruning and whose season the user played: no user program, a
// user who took another job at the close, a user program without a head
// coach or without an evaluation; other years and the box totals stay.
#include "offseason/box_prune.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/box_lines_fixture.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::exec_ok;
using test::kStatsYear;

// Four games of the year (1-2, 3-4, 2-3, 4-1) and one of last year (1-2)
// stored between them, so that its id falls inside the year's, each with a
// batting and a pitching line for both sides.
Db four_games() {
    Db db = test::stats_save(4, "preseason");
    for (std::int64_t p = 1; p <= 4; ++p) {
        add_player(db, 10 * p, p, "SS");
        add_player(db, 10 * p + 1, p, "SP");
    }
    const std::pair<std::int64_t, std::int64_t> pairs[] = {{1, 2}, {3, 4}, {2, 3}, {4, 1}};
    std::vector<std::pair<std::int64_t, std::int64_t>> games;
    for (const auto& [home, away] : pairs) {
        games.emplace_back(add_game(db, home, away, 3, 2), home);
        if (games.size() == 2) games.emplace_back(add_game(db, 1, 2, 3, 2, 1, kStatsYear - 1), 1);
    }
    for (const auto& [game, home] : games) {
        const std::int64_t away =
            db.one<std::int64_t>("SELECT away_id FROM games WHERE id = ?1", game).value_or(0);
        for (const std::int64_t p : {home, away}) {
            add_bat(db, {.game = game, .player = 10 * p, .program = p, .pa = 4, .ab = 4});
            add_pitch(db, {.game = game, .player = 10 * p + 1, .program = p, .outs = 27});
        }
    }
    return db;
}

void head_coach(Db& db, std::int64_t id, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO coaches (id, program_id, first_name, last_name, role, "
        "recruiting) VALUES (?1, ?2, 'Pat', 'Coach', 'head', 50)",
        id, program);
    ASSERT_TRUE(r) << r.error().text();
}

void evaluation(Db& db, std::int64_t coach, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, "
        "grade, security, seasons, outcome) VALUES (?1, ?2, ?3, 50, 50, 2.5, 50, "
        "1, 'kept')",
        coach, kStatsYear, program);
    ASSERT_TRUE(r) << r.error().text();
}

// The year's games (home-away) whose lines are all still there.
std::vector<std::string> games_with_lines(Db& db) {
    auto rows = db.all<std::string>(
        "SELECT g.home_id || '-' || g.away_id FROM games g WHERE g.year = ?1 "
        "AND (SELECT COUNT(*) FROM batting_lines b WHERE b.game_id = g.id) = 2 "
        "AND (SELECT COUNT(*) FROM pitching_lines l WHERE l.game_id = g.id) = 2 ORDER BY g.id",
        kStatsYear);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<std::string>{};
}

TEST(BoxPrune, keeps_only_the_games_of_the_users_season_program) {
    struct Row {
        const char* name;
        std::optional<std::int64_t> user;
        void (*setup)(Db&);
        std::optional<std::int64_t> season_program;
        std::vector<std::string> kept;
    };
    const Row rows[] = {
        {"no user program: every line of the year goes",
         std::nullopt,
         [](Db&) {},
         std::nullopt,
         {}},
        {"a user who took another job keeps his old program's games",
         2,
         [](Db& db) {
             head_coach(db, 7, 2);
             evaluation(db, 7, 1);
         },
         1,
         {"1-2", "4-1"}},
        {"a user program without a head coach keeps its own games",
         3,
         [](Db&) {},
         3,
         {"3-4", "2-3"}},
        {"a head coach without an evaluation keeps the current program's games",
         4,
         [](Db& db) { head_coach(db, 7, 4); },
         4,
         {"3-4", "4-1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Db db = four_games();
        row.setup(db);
        const auto totals = db.all<std::string>(
            "SELECT year || program_id || games || pa || p_outs FROM team_box_totals "
            "ORDER BY year, program_id");
        ASSERT_TRUE(totals);
        const auto program = user_season_program(db, row.user, kStatsYear);
        ASSERT_TRUE(program) << program.error().text();
        EXPECT_EQ(*program, row.season_program);
        ASSERT_TRUE(test::in_transaction(db, prune_box_lines, kStatsYear, *program));

        EXPECT_EQ(games_with_lines(db), row.kept);
        // Only whole games are kept or pruned.
        EXPECT_EQ(test::count_of(db,
                                 "SELECT COUNT(*) FROM batting_lines b JOIN games g ON "
                                 "g.id = b.game_id WHERE g.year = 2027"),
                  2 * static_cast<std::int64_t>(row.kept.size()));
        EXPECT_EQ(test::count_of(db,
                                 "SELECT COUNT(*) FROM pitching_lines l JOIN games g ON "
                                 "g.id = l.game_id WHERE g.year = 2027"),
                  2 * static_cast<std::int64_t>(row.kept.size()));
        // Last year, the games themselves and the box totals are untouched.
        EXPECT_EQ(test::count_of(db,
                                 "SELECT COUNT(*) FROM batting_lines b JOIN games g ON "
                                 "g.id = b.game_id WHERE g.year = 2026"),
                  2);
        EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL"), 5);
        EXPECT_EQ(*db.all<std::string>("SELECT year || program_id || games || pa || p_outs FROM "
                                       "team_box_totals ORDER BY year, program_id"),
                  *totals);
    }
}

// The prune sets the lines' indexes aside while it deletes: they come back
// with the same definitions, whole, and a player's lines are found by them.
TEST(BoxPrune, the_lines_indexes_come_back_as_they_were) {
    Db db = four_games();
    const std::string kIndexes =
        "SELECT name || ': ' || sql FROM sqlite_schema WHERE type = 'index' AND tbl_name IN "
        "('batting_lines', 'pitching_lines') AND sql IS NOT NULL ORDER BY name";
    const auto before = db.all<std::string>(kIndexes);
    ASSERT_TRUE(before) << before.error().text();
    ASSERT_TRUE(
        test::in_transaction(db, prune_box_lines, kStatsYear, std::optional<std::int64_t>(1)));

    EXPECT_EQ(*db.all<std::string>(kIndexes), *before);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    // Where players' lines are found: program 1's and its opponents' players
    // keep the year, program 3's (no game against 1) lose it; last year stays.
    const auto years = db.all<std::string>(
        "SELECT player_id || ':' || year || ':' || program_id FROM player_box_years "
        "ORDER BY player_id, year");
    ASSERT_TRUE(years) << years.error().text();
    const auto y = [](std::int64_t player, std::int64_t year, std::int64_t program) {
        return fmt::format("{}:{}:{}", player, year, program);
    };
    EXPECT_EQ(*years, (std::vector<std::string>{y(10, kStatsYear - 1, 1), y(10, kStatsYear, 1),
                                                y(11, kStatsYear - 1, 1), y(11, kStatsYear, 1),
                                                y(20, kStatsYear - 1, 2), y(20, kStatsYear, 2),
                                                y(21, kStatsYear - 1, 2), y(21, kStatsYear, 2),
                                                y(40, kStatsYear, 4), y(41, kStatsYear, 4)}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
