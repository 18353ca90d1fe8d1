/*
 * Checks how a save file is opened, set up and brought to the current schema by the numbered
 * migrations. Most tests take one path: save_at_version writes a file of an older version, plain
 * SQL fills it, the inner block closes that connection, and upgrade() reopens the file, which runs
 * the remaining migrations. The test then compares the carried rows with worked-out values and the
 * schema with that of a fresh save. Other tests cover migrations that fail midway, files of a
 * later version, files that are no database and the copy in memory.
 */
#include "store/save_db.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "results/plays_json.hpp"
#include "roster/development_report.hpp"
#include "support/box_totals_check.hpp"
#include "support/save_test_support.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::error_text;
using test::exec_ok;
using test::save_at_version;
using test::schema_of;
using test::ScratchDir;

// Rows every fixture version can hold: they use only the first migration's columns.
constexpr std::string_view kWorld = R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'Coastal', 'CST'), (2, 'Prairie', 'PRA');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige, roster_limit)
VALUES (3, 1, 'Harbor State', 'Gulls', 'Harbor', 'HS', 30.5, -81.25, 60, 35),
       (4, 2, 'Plains Tech', 'Hawks', 'Plains', 'PT', 41.0, -96.0, 45, 35);
INSERT INTO game (id, name, seed, created_at, year, phase, user_program_id)
VALUES (1, 'Old save', 77, '2027-01-01 00:00:00', 2030, 'preseason', 3);
INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, throws, hs_class,
                     hometown, home_state, home_lat, home_lon)
VALUES (10, 3, 'rostered', 'Ade', 'Brook', 'SS', 'R', 'R', 2028, 'Harbor', 'HS', 30.0, -81.0),
       (11, 3, 'rostered', 'Cal', 'Dune', 'SP', 'L', 'L', 2028, 'Harbor', 'HS', 30.0, -81.0),
       (12, 3, 'rostered', 'Eli', 'Fenn', 'RP', 'R', 'R', 2029, 'Harbor', 'HS', 30.0, -81.0),
       (13, 4, 'rostered', 'Gus', 'Hale', 'SP', 'R', 'R', 2029, 'Plains', 'PT', 41.0, -96.0);
)sql";

// Creates a save by opening a path that does not exist yet. It throws because fatal asserts need a
// void function; GoogleTest turns the exception into a failure of the running test. The file name
// is fixed, so one ScratchDir holds one fresh save.
Db fresh_save(const ScratchDir& dir) {
    auto db = open_save_connection(dir.file("fresh.sqlite"));
    if (!db) throw std::runtime_error(db.error().text());
    return std::move(*db);
}

// Opening is what migrates, so this reopens a file written at an older version. Callers close the
// old connection first, which is why their setup stands in a block of its own.
Db upgrade(const std::filesystem::path& path) {
    auto db = open_save_connection(path);
    if (!db) throw std::runtime_error(db.error().text());
    return std::move(*db);
}

TEST(SaveConnection, embedded_scripts_are_the_numbered_migrations_in_order) {
    auto scripts = migration_scripts();
    ASSERT_EQ(scripts.size(), static_cast<std::size_t>(kSchemaVersion));
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // Numbers start at 1 and indexes at 0, so scripts[12] is migration 13. Later tests rely on
        // this when they pick a script by index or work out a version from its number.
        EXPECT_EQ(scripts[i].number, static_cast<int>(i) + 1);
        EXPECT_FALSE(scripts[i].sql.empty());
    }
    EXPECT_EQ(scripts[12].name, "facility_age_and_setup_man");
}

TEST(SaveConnection, new_file_reaches_current_version_with_its_settings) {
    ScratchDir dir;
    Db db = fresh_save(dir);
    EXPECT_EQ(*schema_version(db), kSchemaVersion);
    EXPECT_EQ(*db.one<std::string>("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(*db.one<std::int64_t>("PRAGMA synchronous"), 1);  // NORMAL
    // Foreign keys and the busy timeout belong to the connection and not to the file, so every
    // open has to set them again. The timeout is in milliseconds.
    EXPECT_EQ(*db.one<std::int64_t>("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(*db.one<std::int64_t>("PRAGMA busy_timeout"), 5000);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    // The migrations must not leave a transaction open behind them.
    EXPECT_FALSE(db.in_transaction());
}

// Fills a table with pages' worth of rows and deletes them, as a season's
// pruned box lines leave the file, then hands the room back inside a
// transaction as the new season's move does.
std::int64_t free_pages_after_release(Db& db) {
    // With pages of 4096 bytes, only one row of 3000 bytes fits on a page, so deleting the 200
    // rows frees about 200 pages. That is well above the 100 expected below.
    exec_ok(db,
            "CREATE TABLE filler (x BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
            "i + 1 FROM n WHERE i < 200) INSERT INTO filler SELECT zeroblob(3000) FROM n; "
            "DELETE FROM filler");
    EXPECT_GT(*db.one<std::int64_t>("PRAGMA freelist_count"), 100);
    {
        auto tx = Transaction::begin(db);
        if (!tx) {
            ADD_FAILURE() << tx.error().text();
            // -1 fails both callers' checks, the one for exactly 0 and the one for more than 100.
            return -1;
        }
        auto released = release_free_pages(db);
        EXPECT_TRUE(released) << released.error().text();
        EXPECT_TRUE(tx->commit());
    }
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    return *db.one<std::int64_t>("PRAGMA freelist_count");
}

TEST(SaveConnection, a_new_save_gives_freed_room_back_and_an_older_one_keeps_it) {
    ScratchDir dir;
    Db fresh = fresh_save(dir);
    EXPECT_EQ(*fresh.one<std::int64_t>("PRAGMA auto_vacuum"), 2);  // incremental
    EXPECT_EQ(free_pages_after_release(fresh), 0);

    // A file made before the page map can't be given one without rewriting
    // it whole: it opens as it is and the release leaves its room in place.
    const auto path = dir.file("older.sqlite");
    (void)save_at_version(path, kSchemaVersion);
    Db older = upgrade(path);
    EXPECT_EQ(*older.one<std::int64_t>("PRAGMA auto_vacuum"), 0);
    EXPECT_GT(free_pages_after_release(older), 100);
}

TEST(SaveConnection, every_earlier_version_upgrades_to_the_fresh_schema) {
    ScratchDir dir;
    Db fresh = fresh_save(dir);
    const auto expected = schema_of(fresh);
    ASSERT_FALSE(expected.empty());
    // Version 0 is a file no migration has run on, so the loop starts from every version below the
    // current one. Each version gets its own file, and comparing whole schemas catches a migration
    // that leaves a table, index or check different from a fresh save.
    for (int version = 0; version < kSchemaVersion; ++version) {
        const auto path = dir.file(fmt::format("v{}.sqlite", version));
        {
            Db old = save_at_version(path, version);
            EXPECT_EQ(*schema_version(old), version);
        }
        Db db = upgrade(path);
        EXPECT_EQ(*schema_version(db), kSchemaVersion) << "from version " << version;
        EXPECT_EQ(schema_of(db), expected) << "from version " << version;
    }
}

TEST(SaveConnection, version_12_save_gets_facility_ages_fielding_and_hit_batters) {
    ScratchDir dir;
    const auto path = dir.file("v12.sqlite");
    {
        Db db = save_at_version(path, 12);
        exec_ok(db, kWorld);
        // The game row stands in 2030, so games 1 and 3 belong to the closed 2029 season and game
        // 2 to the one being played. Several rows are there to be left out: the lines of game 2,
        // the batting line with an empty position, and the pitching line of player 12, whose
        // season row has no outs.
        exec_ok(db, R"sql(
INSERT INTO facilities (program_id, kind, level) VALUES (3, 'stadium', 2), (4, 'field', 1);
INSERT INTO lineup_cards VALUES (3, 'order', 1, 10, 'SS'), (3, 'closer', 1, 12, NULL);
INSERT INTO games (id, year, day, stage, home_id, away_id)
VALUES (1, 2029, 3, 'regular', 3, 4), (2, 2030, 3, 'regular', 3, 4), (3, 2029, 10, 'regular', 4, 3);
INSERT INTO batting_lines VALUES
  (1, 10, 3, 1, 'SS', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
  (3, 10, 3, 1, 'SS', 5, 4, 1, 2, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0),
  (2, 10, 3, 1, 'SS', 3, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0),
  (1, 11, 3, 9, '', 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
INSERT INTO pitching_lines VALUES
  (1, 11, 3, 0, 18, 25, 90, 5, 2, 2, 1, 6, 2, 0, 'W'),
  (3, 11, 3, 0, 15, 22, 85, 6, 3, 3, 2, 4, 1, 1, 'L'),
  (2, 11, 3, 0, 21, 26, 95, 4, 1, 1, 0, 7, 5, 0, NULL),
  (1, 12, 3, 1, 3, 4, 15, 1, 0, 0, 0, 1, 4, 0, NULL);
INSERT INTO player_seasons (player_id, year, program_id, g, pa, p_outs)
VALUES (10, 2029, 3, 2, 9, 0), (11, 2029, 3, 0, 0, 33), (12, 2029, 3, 0, 0, 0),
       (13, 2029, 4, 0, 0, 9);
)sql");
    }
    Db db = upgrade(path);

    // Age spread: program 3's stadium in 2030 opened 2030 - ((3*7 + 115) % 18) = 2020.
    using Facility = std::tuple<std::int64_t, std::string, std::int64_t>;
    EXPECT_EQ(*db.all<Facility>("SELECT program_id, kind, opened_year FROM facilities "
                                "ORDER BY program_id"),
              (std::vector<Facility>{{3, "stadium", 2020}, {4, "field", 2026}}));

    // The rebuilt card keeps its rows and now takes a setup man.
    using Card = std::tuple<std::string, std::int64_t, std::optional<std::string>>;
    EXPECT_EQ(*db.all<Card>("SELECT kind, player_id, position FROM lineup_cards ORDER BY kind"),
              (std::vector<Card>{{"closer", 12, std::nullopt}, {"order", 10, "SS"}}));
    EXPECT_TRUE(db.exec("INSERT INTO lineup_cards VALUES (3, 'setup', 1, 11, NULL)"));

    // Fielding from the closed season's lines only; lines without a position don't count.
    using Fielding = std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t, std::int64_t,
                                std::int64_t>;
    // Player 10 has two lines at SS in 2029, with 4 + 5 = 9 in `pa`; the 3 of game 2 are from
    // 2030. Player 11's line has no position and makes no row. The old lines carried no fielding
    // numbers, so the sum of those columns is 0.
    EXPECT_EQ(*db.all<Fielding>("SELECT player_id, year, position, g, pa, po + a + e + fld + rng "
                                "FROM player_fielding"),
              (std::vector<Fielding>{{10, 2029, "SS", 2, 9, 0}}));

    // Hit batters of that season's pitching lines, for pitchers who got outs.
    using Hbp = std::tuple<std::int64_t, std::int64_t>;
    // Player 11 gets 2 + 1 = 3 from games 1 and 3, without the 5 of game 2. Player 12 hit 4
    // batters in game 1 but has `p_outs` 0 in his season row, so he stays at 0. Player 13 has outs
    // but no pitching lines.
    EXPECT_EQ(*db.all<Hbp>("SELECT player_id, p_hbp FROM player_seasons ORDER BY player_id"),
              (std::vector<Hbp>{{10, 0}, {11, 3}, {12, 0}, {13, 0}}));

    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, version_23_save_gets_its_universe_and_season_conferences) {
    ScratchDir dir;
    const auto path = dir.file("v23.sqlite");
    {
        Db db = save_at_version(path, 23);
        exec_ok(db, kWorld);
        // The inserts name no columns, so their values follow the column order of `seasons` at
        // version 23, which has no conference yet.
        exec_ok(db, R"sql(
INSERT INTO seasons VALUES
  (3, 2028, 30, 26, 12, 12, 4, 80, 'none', 60, 59),
  (3, 2029, 40, 18, 17, 7, 1, 20, 'regional', 59, 62),
  (4, 2029, 22, 34, 9, 15, 8, NULL, 'none', 45, 44);
)sql");
    }
    Db db = upgrade(path);
    // The upgrade gives an older save a universe but leaves `rules` at NULL.
    EXPECT_EQ(*db.one<std::string>("SELECT universe FROM game WHERE id = 1"), "Dire Divar 2027");
    EXPECT_EQ(*db.one<std::optional<std::string>>("SELECT rules FROM game WHERE id = 1"),
              std::nullopt);
    using Season = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // Each past season takes the conference its program is in now: 1 for both years of program 3,
    // and 2 for program 4.
    EXPECT_EQ(*db.all<Season>("SELECT program_id, year, conference_id FROM seasons "
                              "ORDER BY program_id, year"),
              (std::vector<Season>{{3, 2028, 1}, {3, 2029, 1}, {4, 2029, 2}}));
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, version_25_save_releases_held_booster_money) {
    ScratchDir dir;
    const auto path = dir.file("v25.sqlite");
    {
        Db db = save_at_version(path, 25);
        exec_ok(db, kWorld);
        exec_ok(db, R"sql(
UPDATE programs SET reserves = 1000 WHERE id = 3;
UPDATE programs SET reserves = 200 WHERE id = 4;
INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, camps,
                     university, salaries, scholarships, upkeep, travel, restricted, projects)
VALUES (3, 2028, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 700, 100),
       (3, 2029, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 50),
       (4, 2029, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30, 0);
INSERT INTO restricted_funds VALUES (3, 'stadium', 250), (3, 'field', 50);
)sql");
    }
    Db db = upgrade(path);
    using Book = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // What stood in `restricted` is added to `projects` of the same year, so the books keep their
    // total: 700 + 100 = 800, 0 + 50 = 50 and 30 + 0 = 30.
    EXPECT_EQ(*db.all<Book>("SELECT program_id, year, projects FROM budgets "
                            "ORDER BY program_id, year"),
              (std::vector<Book>{{3, 2028, 800}, {3, 2029, 50}, {4, 2029, 30}}));
    using Reserves = std::tuple<std::int64_t, std::int64_t>;
    // Program 3's two funds go into its reserves: 1000 + 250 + 50 = 1300. Program 4 held no funds
    // and keeps its 200.
    EXPECT_EQ(*db.all<Reserves>("SELECT id, reserves FROM programs ORDER BY id"),
              (std::vector<Reserves>{{3, 1300}, {4, 200}}));
    // The old column and the old table must both be gone, so the money cannot be counted a second
    // time from there.
    EXPECT_EQ(*db.one<std::int64_t>(
                  "SELECT COUNT(*) FROM pragma_table_info('budgets') WHERE name = 'restricted'"),
              0);
    EXPECT_EQ(
        *db.one<std::int64_t>("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'restricted_funds'"),
        0);
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, version_34_save_freezes_recruit_positions_of_ranked_players) {
    ScratchDir dir;
    const auto path = dir.file("v34.sqlite");
    {
        Db db = save_at_version(path, 34);
        exec_ok(db, kWorld);
        exec_ok(db, R"sql(
UPDATE players SET national_rank = 40, position_rank = 5 WHERE id = 10;
UPDATE players SET national_rank = 3 WHERE id = 11;
UPDATE players SET national_rank = 1, position_rank = 1 WHERE id = 12;
)sql");
    }
    Db db = upgrade(path);
    using Player = std::tuple<std::int64_t, std::optional<std::string>>;
    // The position is frozen only where both ranks are set. Player 11 has a national rank but no
    // position rank and stays NULL, just like the unranked player 13.
    EXPECT_EQ(
        *db.all<Player>("SELECT id, recruit_position FROM players ORDER BY id"),
        (std::vector<Player>{{10, "SS"}, {11, std::nullopt}, {12, "RP"}, {13, std::nullopt}}));
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, version_39_save_keeps_every_pitching_line_through_the_rebuild) {
    // quote() writes NULL as a word and text in quotes, so a NULL decision stays apart from an
    // empty one; joined without it, one NULL would make the whole line NULL. The inner ORDER BY
    // gives both readings the same row order. The query uses only columns that exist before and
    // after the upgrade.
    constexpr std::string_view kLines =
        "SELECT group_concat(line, ';') FROM (SELECT quote(game_id) || ',' || quote(player_id) "
        "|| ',' || quote(program_id) || ',' || quote(seq) || ',' || quote(outs) || ',' || "
        "quote(bf) || ',' || quote(pitches) || ',' || quote(h) || ',' || quote(r) || ',' || "
        "quote(er) || ',' || quote(bb) || ',' || quote(so) || ',' || quote(hbp) || ',' || "
        "quote(hr) || ',' || quote(decision) || ',' || quote(def) AS line "
        "FROM pitching_lines ORDER BY game_id, player_id)";
    ScratchDir dir;
    const auto path = dir.file("v39.sqlite");
    std::string before;
    {
        Db db = save_at_version(path, 39);
        exec_ok(db, kWorld);
        exec_ok(db, R"sql(
INSERT INTO games (id, year, day, stage, home_id, away_id)
VALUES (1, 2030, 3, 'regular', 3, 4), (2, 2030, 4, 'regular', 4, 3);
INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles,
                           triples, hr, rbi, bb, so, hbp, sb, cs, sf, po, a, e, fo, oaa, fld)
VALUES (1, 10, 3, 0, 'SS', 4, 4, 1, 2, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 2, 3, 1, 27, -500, 250),
       (2, 10, 3, 0, 'SS', 5, 4, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 4, 0, 27, 125, -40),
       (1, 13, 4, 0, 'DH', 3, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO pitching_lines VALUES
  (1, 11, 3, 0, 18, 25, 90, 5, 2, 2, 1, 6, 2, 0, 'W', 1250),
  (1, 12, 3, 1, 9, 11, 40, 1, 0, 0, 0, 3, 0, 0, 'S', -375),
  (1, 13, 4, 0, 24, 30, 101, 7, 4, 3, 2, 5, 1, 1, 'L', 0),
  (2, 11, 3, 0, 15, 22, 85, 6, 3, 3, 2, 4, 1, 1, NULL, 42);
)sql");
        before = *db.one<std::string>(kLines);
    }
    Db db = upgrade(path);
    EXPECT_EQ(*db.one<std::string>(kLines), before);
    // The totals of the lines already played are there from the start.
    EXPECT_EQ(test::box_totals_disagreements(db), 0);
    using Team = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Program 3 has lines in two games: `h` is 2 + 1 = 3 from batting, and `p_def` is 1250 - 375 +
    // 42 = 917 over three pitching lines. Program 4 has lines in game 1 only, so it counts one
    // game although it took part in both.
    EXPECT_EQ(*db.all<Team>("SELECT program_id, games, h, p_lines, p_def FROM team_box_totals "
                            "ORDER BY program_id"),
              (std::vector<Team>{{3, 2, 3, 3, 917}, {4, 1, 0, 1, 0}}));
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));

    // The rebuilt check allows what the old one did and nothing else.
    const struct {
        const char* decision;
        bool allowed;
    } cases[] = {{"NULL", true}, {"'W'", true},  {"'L'", true}, {"'S'", true},
                 {"'X'", false}, {"'w'", false}, {"''", false}, {"'W '", false}};
    for (const auto& c : cases) {
        const auto r = db.exec(fmt::format(
            "INSERT INTO pitching_lines VALUES (2, 12, 3, 1, 3, 4, 15, 1, 0, 0, 0, 1, 0, 0, {}, 0)",
            c.decision));
        EXPECT_EQ(r.has_value(), c.allowed) << c.decision;
        if (!r) {
            // SQLite adds the failed constraint after this prefix, so only the start of the text
            // is compared.
            EXPECT_TRUE(error_text(r).starts_with("database error: CHECK constraint failed"))
                << error_text(r);
        }
        // Runs whether or not the insert went in, so the next case again finds no row for this
        // game and player.
        exec_ok(db, "DELETE FROM pitching_lines WHERE game_id = 2 AND player_id = 12");
    }
}

// The version a save had before its box lines were rebuilt without references.
int version_before_box_lines_rebuild() {
    // The script is found by name, so the tests do not depend on its number. One less than that
    // number is the last version before it ran.
    for (const MigrationScript& script : migration_scripts())
        if (script.name == "box_lines_without_references") return script.number - 1;
    ADD_FAILURE() << "no box lines rebuild among the migrations";
    return 0;
}

// Two games' box lines as an older save stored them: out of key order, a
// substitute, texts and NULLs, negative thousandths.
constexpr const char* kTwoGamesOfLines = R"sql(
INSERT INTO games (id, year, day, stage, home_id, away_id)
VALUES (1, 2030, 3, 'regular', 3, 4), (2, 2030, 4, 'regular', 4, 3);
INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles,
                           triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, po, a, e, fo, oaa,
                           fld, rng, arm, frm)
VALUES (2, 10, 3, 0, 'SS', 5, 4, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, NULL, 1, 4, 0, 27, 125, -40,
        7, -3, 0),
       (1, 13, 4, 1, 'DH', 3, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 'pinch_hitter', 0, 0, 0, 0,
        0, 0, 0, 0, 0),
       (1, 10, 3, 0, 'SS', 4, 4, 1, 2, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, NULL, 2, 3, 1, 27, -500, 250,
        1500, -2250, 15);
INSERT INTO pitching_lines VALUES
  (1, 12, 3, 1, 9, 11, 40, 1, 0, 0, 0, 3, 0, 0, 'S', -375),
  (1, 11, 3, 0, 18, 25, 90, 5, 2, 2, 1, 6, 2, 0, 'W', 1250),
  (2, 11, 3, 0, 15, 22, 85, 6, 3, 3, 2, 4, 1, 1, NULL, 42);
)sql";

TEST(SaveConnection, box_lines_keep_every_row_and_their_player_indexes_through_the_rebuild) {
    // The rows are inserted out of key order, and a rebuild may store them in another order. Both
    // tables are therefore sorted by game and player before they are joined into one string, so
    // that a difference can only come from the content.
    constexpr std::string_view kLines =
        "SELECT (SELECT group_concat(line, ';') FROM (SELECT quote(game_id) || ',' || "
        "quote(player_id) || ',' || quote(program_id) || ',' || quote(slot) || ',' || "
        "quote(position) || ',' || quote(pa) || ',' || quote(h) || ',' || quote(entered) || ',' || "
        "quote(fo) || ',' || quote(oaa) || ',' || quote(frm) AS line FROM batting_lines "
        "ORDER BY game_id, player_id)) || ' / ' || (SELECT group_concat(line, ';') FROM (SELECT "
        "quote(game_id) || ',' || quote(player_id) || ',' || quote(program_id) || ',' || "
        "quote(seq) || ',' || quote(outs) || ',' || quote(decision) || ',' || quote(def) AS line "
        "FROM pitching_lines ORDER BY game_id, player_id))";
    ScratchDir dir;
    const auto path = dir.file("before-rebuild.sqlite");
    std::string before;
    {
        // The same rows are read once before the block closes this connection and once after the
        // upgrade.
        Db db = save_at_version(path, version_before_box_lines_rebuild());
        exec_ok(db, kWorld);
        exec_ok(db, kTwoGamesOfLines);
        before = *db.one<std::string>(kLines);
    }
    Db db = upgrade(path);
    EXPECT_EQ(*db.one<std::string>(kLines), before);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM pragma_foreign_key_list('batting_lines') "
                                    "UNION ALL SELECT COUNT(*) FROM "
                                    "pragma_foreign_key_list('pitching_lines')"),
              0);
    // A player's lines are still found: his years and programs are listed.
    EXPECT_EQ(*db.one<std::string>("SELECT group_concat(player_id || ':' || year || ':' || "
                                   "program_id, ' ') FROM player_box_years"),
              "10:2030:3 11:2030:3 12:2030:3 13:2030:4");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, a_save_from_before_kept_league_sums_keeps_those_of_its_closed_years) {
    // The search and the comparison with end() call migration_scripts() separately, so the calls
    // have to give views of the same array for the iterators to be comparable.
    const auto script =
        std::find_if(migration_scripts().begin(), migration_scripts().end(),
                     [](const MigrationScript& m) { return m.name == "league_sums"; });
    // A fatal assert, because `script` is dereferenced below and must not be the end iterator.
    ASSERT_NE(script, migration_scripts().end());
    ScratchDir dir;
    const auto path = dir.file("sums.sqlite");
    {
        Db db = save_at_version(path, script->number - 1);
        exec_ok(db, kWorld);
        exec_ok(db, R"sql(
INSERT INTO player_seasons (player_id, year, program_id, pa, ab, h, hr, bb, p_g, p_outs, p_r, p_er,
                            p_so, p_def)
VALUES (10, 2028, 3, 200, 180, 60, 9, 15, 0, 0, 0, 0, 0, 0),
       (11, 2028, 3, 0, 0, 0, 0, 0, 20, 150, 20, 18, 40, 1500),
       (10, 2029, 3, 150, 140, 40, 4, 8, 0, 0, 0, 0, 0, 0),
       (13, 2029, 4, 10, 9, 2, 0, 1, 12, 90, 11, 9, 25, -250);
INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, oaa, fld, rng, arm)
VALUES (10, 2028, 3, 'SS', 40, 160, 300, 2500, 3000, 2000, 1000),
       (10, 2029, 3, 'SS', 30, 120, 200, -500, 250, -250, 0),
       (10, 2029, 3, '2B', 5, 30, 40, 125, 100, 0, 25),
       (13, 2029, 4, 'SS', 2, 10, 12, 0, -40, 0, 0);
)sql");
    }
    Db db = upgrade(path);
    using Year = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                            std::int64_t>;
    // The sums run over all programs of a year. For 2029, `pa` is 150 + 10 = 160, `h` is 40 + 2 =
    // 42, and the pitching columns come from player 13 alone, with the sign of `p_def` kept.
    EXPECT_EQ(
        *db.all<Year>("SELECT year, pa, h, p_outs, p_r, p_def FROM league_year_sums ORDER BY year"),
        (std::vector<Year>{{2028, 200, 60, 150, 20, 1500}, {2029, 160, 42, 90, 11, -250}}));
    using Position = std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t, std::int64_t,
                                std::int64_t>;
    // Fielding is summed by year and position across programs. SS in 2029 joins players 10 and 13:
    // `pa` 120 + 10 = 130, `outs` 200 + 12 = 212, `fld` 250 - 40 = 210. Player 10's games at 2B
    // make a row of their own.
    EXPECT_EQ(
        *db.all<Position>("SELECT year, position, pa, outs, oaa, fld FROM league_fielding_sums "
                          "ORDER BY year, position"),
        (std::vector<Position>{{2028, "SS", 160, 300, 2500, 3000},
                               {2029, "2B", 30, 40, 125, 100},
                               {2029, "SS", 130, 212, -500, 210}}));
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, a_save_from_before_kept_total_leaders_keeps_those_of_its_closed_years) {
    const auto script =
        std::find_if(migration_scripts().begin(), migration_scripts().end(),
                     [](const MigrationScript& m) { return m.name == "season_total_leaders"; });
    ASSERT_NE(script, migration_scripts().end());
    ScratchDir dir;
    const auto path = dir.file("leaders.sqlite");
    {
        Db db = save_at_version(path, script->number - 1);
        exec_ok(db, kWorld);
        // 2028: 11 and 13 tie on hits, the lower id leads; 10 leads twice at
        // two programs, the lower program first. 2029: nobody steals a base.
        exec_ok(db, R"sql(
INSERT INTO player_seasons (player_id, year, program_id, h, hr, rbi, sb, doubles, p_so, p_w, p_sv)
VALUES (13, 2028, 4, 30, 2, 10, 1, 3, 0, 0, 0),
       (11, 2028, 3, 30, 0, 0, 0, 0, 40, 5, 0),
       (10, 2028, 4, 12, 9, 25, 6, 1, 0, 0, 2),
       (10, 2028, 3, 12, 9, 25, 6, 2, 0, 0, 2),
       (12, 2029, 3, 50, 4, 20, 0, 9, 10, 0, 7),
       (13, 2029, 4, 40, 5, 10, 0, 2, 12, 3, 0);
)sql");
    }
    Db db = upgrade(path);
    // Eight stats over two years would make 16 rows, but there are 15: a best value of 0 makes no
    // leader, so 2029 has no `sb` row. Player 10's two season rows for 2028 are not added
    // together, so his `hr` leads with 9 and not 18.
    EXPECT_EQ(*db.all<std::string>(
                  "SELECT year || ' ' || stat || ' ' || player_id || ' ' || program_id || "
                  "' ' || value FROM season_total_leaders ORDER BY year, stat"),
              (std::vector<std::string>{
                  "2028 doubles 13 4 3", "2028 h 11 3 30", "2028 hr 10 3 9", "2028 p_so 11 3 40",
                  "2028 p_sv 10 3 2", "2028 p_w 11 3 5", "2028 rbi 10 3 25", "2028 sb 10 3 6",
                  "2029 doubles 12 3 9", "2029 h 12 3 50", "2029 hr 13 4 5", "2029 p_so 13 4 12",
                  "2029 p_sv 12 3 7", "2029 p_w 13 4 3", "2029 rbi 12 3 20"}));
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

// The version just before the one whose script is named `name`.
int version_before(std::string_view name) {
    const auto script = std::find_if(migration_scripts().begin(), migration_scripts().end(),
                                     [&](const MigrationScript& m) { return m.name == name; });
    // A function that returns a value cannot use ASSERT_NE, so the test goes on after a failure.
    // The next line therefore returns 0 instead of dereferencing the end iterator.
    EXPECT_NE(script, migration_scripts().end()) << name;
    return script == migration_scripts().end() ? 0 : script->number - 1;
}

TEST(SaveConnection, a_save_with_box_lines_lists_each_players_years_and_programs) {
    ScratchDir dir;
    const auto path = dir.file("before-box-years.sqlite");
    {
        Db db = save_at_version(path, version_before("player_box_years"));
        exec_ok(db, kWorld);
        // Player 10 bats for program 3 in two years and moves to program 4 in
        // the second; 11 only pitches; 13 has no lines at all.
        exec_ok(db, R"sql(
INSERT INTO games (id, year, day, stage, home_id, away_id)
VALUES (1, 2029, 3, 'regular', 3, 4), (2, 2030, 4, 'regular', 4, 3), (3, 2030, 9, 'regular', 3, 4);
INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles,
                           triples, hr, rbi, bb, so, hbp, sb, cs, sf)
VALUES (1, 10, 3, 0, 'SS', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
       (2, 10, 3, 0, 'SS', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
       (3, 10, 4, 0, 'SS', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
       (3, 12, 3, 0, 'CF', 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, h, r, er, bb,
                            so, hbp, hr)
VALUES (2, 11, 3, 0, 18, 25, 90, 5, 2, 2, 1, 6, 0, 0),
       (3, 12, 3, 1, 3, 4, 12, 0, 0, 0, 0, 1, 0, 0);
)sql");
    }
    Db db = upgrade(path);
    // The list is gathered from both tables without repeats. Player 12 bats and pitches in game 3
    // and still has one entry, while player 10 has one for each pair of year and program.
    EXPECT_EQ(*db.one<std::string>("SELECT group_concat(player_id || ':' || year || ':' || "
                                   "program_id, ' ') FROM player_box_years"),
              "10:2029:3 10:2030:3 10:2030:4 11:2030:3 12:2030:3");
    // Building the list must leave the lines themselves alone.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM batting_lines"), 4);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM pitching_lines"), 2);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

// Every column of every line as stored, its storage class with it.
std::string box_lines_as_stored(Sql& db) {
    const auto table_text = [&](std::string_view table) {
        // The columns are asked from the table itself, in their declared order, so the text covers
        // each one without a list to keep up to date here.
        const auto columns = *db.all<std::string>(
            fmt::format("SELECT name FROM pragma_table_info('{}') ORDER BY cid", table));
        // The empty literal gives the loop something to append to. A column holding the integer 5
        // then adds `integer:5,` and the text '5' adds `text:'5',`.
        std::string row = "''";
        for (const std::string& c : columns)
            row += fmt::format(" || typeof({0}) || ':' || quote({0}) || ','", c);
        return *db.one<std::string>(fmt::format(
            "SELECT group_concat(line, ';') FROM (SELECT {} AS line FROM {} ORDER BY game_id, "
            "player_id)",
            row, table));
    };
    return table_text("batting_lines") + " / " + table_text("pitching_lines");
}

TEST(SaveConnection, box_lines_keep_every_value_and_its_kind_without_declared_types) {
    ScratchDir dir;
    const auto path = dir.file("before-loose-lines.sqlite");
    std::string before;
    {
        Db db = save_at_version(path, version_before("box_lines_loose_columns"));
        exec_ok(db, kWorld);
        // Lines out of key order, a substitute, texts and NULLs, negative
        // thousandths and the defaults of a line written without fielding.
        exec_ok(db, kTwoGamesOfLines);
        exec_ok(db, R"sql(
INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles,
                           triples, hr, rbi, bb, so, hbp, sb, cs, sf)
VALUES (2, 12, 3, 8, 'CF', 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, h, r, er, bb,
                            so, hbp, hr, decision)
VALUES (2, 13, 4, 0, 27, 30, 110, 4, 1, 1, 0, 9, 0, 0, 'L');
)sql");
        // Read at the old version, where the columns still have declared types and the values are
        // as those types stored them.
        before = box_lines_as_stored(db);
    }
    Db db = upgrade(path);
    // A column without a declared type converts nothing on insert, so the copy has to hand over
    // each value in the storage class it already had. The typeof() part shows a change from a
    // number to text even if it would print alike.
    EXPECT_EQ(box_lines_as_stored(db), before);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, a_save_with_named_development_ratings_keeps_what_its_reports_show) {
    ScratchDir dir;
    const auto path = dir.file("development.sqlite");
    {
        Db db = save_at_version(path, version_before("compact_development_ratings"));
        exec_ok(db, kWorld);
        // Players 10 and 11 have full sets, and player 11's second text lists its keys in reverse.
        // The other rows hold sets that cannot be packed: an empty object, two keys of five, text
        // that is no JSON, a number in quotes and a fraction.
        exec_ok(db, R"sql(
INSERT INTO development (player_id, year, ovr_before, ovr_after, ratings_before, ratings_after)
VALUES (10, 2029, 50, 53,
        '{"contact":47,"power":45,"eye":44,"speed":46,"c_glove":24,"if_glove":43,"of_glove":29,"arm":51}',
        '{"contact":51,"power":49,"eye":47,"speed":49,"c_glove":25,"if_glove":47,"of_glove":29,"arm":80}'),
       (11, 2029, 60, 62, '{"stamina":62,"fastball":58,"offspeed":51,"control":49,"iq":56}',
        '{"iq":57,"control":50,"offspeed":52,"fastball":59,"stamina":63}'),
       (10, 2028, 48, 50, '{}', '{}'),
       (12, 2029, 40, 41, '{"stamina":40,"fastball":41}', 'not json'),
       (13, 2029, 40, 41, '{"stamina":40,"fastball":41,"offspeed":42,"control":43,"iq":"44"}',
        '{"stamina":40,"fastball":41,"offspeed":42,"control":43,"iq":44.5}');
)sql");
    }
    Db db = upgrade(path);
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::string,
                           std::string>;
    // Each rating becomes one byte in a fixed order, whatever the order of the keys: contact 47 is
    // 2F and power 45 is 2D. A set with one missing or unfit value becomes empty as a whole, while
    // the overall values before and after stay.
    EXPECT_EQ(*db.all<Row>("SELECT player_id, year, ovr_before, ovr_after, hex(ratings_before), "
                           "hex(ratings_after) FROM development ORDER BY player_id, year"),
              (std::vector<Row>{{10, 2028, 48, 50, "", ""},
                                {10, 2029, 50, 53, "2F2D2C2E182B1D33", "33312F31192F1D50"},
                                {11, 2029, 60, 62, "3E3A333138", "3F3B343239"},
                                // Part of a set, no map, and values that are no whole points.
                                {12, 2029, 40, 41, "", ""},
                                {13, 2029, 40, 41, "", ""}}));
    // The report reads them back by name, as the named texts gave them.
    const auto report = development_report(db, 3, 2029);
    ASSERT_TRUE(report) << error_text(report);
    // Program 3 has three rows for 2029: players 10, 11 and 12. Player 13 belongs to program 4,
    // and player 10's other row is from 2028.
    ASSERT_EQ(report->size(), 3u);
    using Change = std::tuple<std::string, std::int32_t, std::int32_t>;
    std::vector<std::vector<Change>> changes;
    for (const DevelopmentReportRow& r : *report) {
        // The inner list is added before its changes are known, so a player whose sets are empty
        // still has his place. That gives the empty third entry expected below.
        changes.emplace_back();
        for (const RatingChange& c : r.ratings)
            changes.back().emplace_back(c.name, c.before, c.after);
    }
    EXPECT_EQ(changes, (std::vector<std::vector<Change>>{{{"contact", 47, 51},
                                                          {"power", 45, 49},
                                                          {"eye", 44, 47},
                                                          {"speed", 46, 49},
                                                          {"c_glove", 24, 25},
                                                          {"if_glove", 43, 47},
                                                          {"of_glove", 29, 29},
                                                          {"arm", 51, 80}},
                                                         {{"stamina", 62, 63},
                                                          {"fastball", 58, 59},
                                                          {"offspeed", 51, 52},
                                                          {"control", 49, 50},
                                                          {"iq", 56, 57}},
                                                         {}}));
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, a_save_drops_the_pitches_and_picks_of_its_closed_years) {
    ScratchDir dir;
    const auto path = dir.file("closed.sqlite");
    {
        Db db = save_at_version(path, version_before("closed_years_pitches_and_picks"));
        exec_ok(db, kWorld);  // the save is in 2030
        // Both tables get rows from closed years and from 2030, so the test shows what is dropped
        // as well as what stays. Of the two games, only the second belongs to a bracket.
        exec_ok(db, R"sql(
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting)
VALUES (1, 3, 'Ann', 'Lee', 'head', 40);
INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted)
VALUES (2028, 1, 12, 3, 1, 5, 0), (2029, 4, 12, 3, 1, 7, 0), (2030, 1, 12, 3, 1, 9, 1);
INSERT INTO training (player_id, year, rating, gain)
VALUES (10, 2029, 'Contact', 2), (10, 2030, 'Contact', 1), (11, 2030, 'IQ', 0);
INSERT INTO brackets (id, year, stage, number, format, first_day)
VALUES (5, 2029, 'regional', 1, 'double_elim', 60);
INSERT INTO games (id, year, day, stage, bracket_id, home_id, away_id)
VALUES (1, 2029, 1, 'regular', NULL, 3, 4), (2, 2029, 60, 'regional', 5, 3, 4);
)sql");
    }
    Db db = upgrade(path);
    EXPECT_EQ(*db.all<std::int64_t>("SELECT year FROM recruit_pitches"),
              std::vector<std::int64_t>{2030});
    using Pick = std::tuple<std::int64_t, std::int64_t>;
    // Player 10's pick of 2029 is gone while his pick of 2030 stays, so rows are dropped by year
    // and not by player.
    EXPECT_EQ(*db.all<Pick>("SELECT player_id, year FROM training ORDER BY player_id"),
              (std::vector<Pick>{{10, 2030}, {11, 2030}}));
    // A bracket's games are still found through their index.
    using Step = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>;
    // SQLite describes each step of a plan in the fourth column of its row, hence std::get<3>. A
    // single step that names the index shows that the lookup does not scan the table.
    const auto plan =
        db.all<Step>("EXPLAIN QUERY PLAN SELECT slot FROM games WHERE bracket_id = 5");
    ASSERT_TRUE(plan) << error_text(plan);
    ASSERT_EQ(plan->size(), 1u);
    EXPECT_NE(std::get<3>(plan->front()).find("USING INDEX games_bracket"), std::string::npos)
        << std::get<3>(plan->front());
    EXPECT_EQ(*db.all<std::int64_t>("SELECT id FROM games WHERE bracket_id = 5"),
              std::vector<std::int64_t>{2});
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, a_kept_play_by_play_reads_the_same_plays_after_the_upgrade) {
    ScratchDir dir;
    const auto path = dir.file("plays.sqlite");
    {
        Db db = save_at_version(path, version_before("plays_by_place"));
        exec_ok(db, kWorld);
        // The four games cover a stored list with three plays, an empty list, no value at all and
        // text that is not JSON.
        exec_ok(db, R"sql(
INSERT INTO games (id, year, day, stage, home_id, away_id, plays) VALUES
(1, 2029, 1, 'regular', 3, 4,
 '[{"inning":1,"top":true,"batter":10,"pitcher":13,"event":"walk","outs":0,"runs":0,"bases":1,"pitches":5,"zone":null,"moves":[{"player":10,"from":0,"to":1}]},{"inning":1,"top":false,"batter":13,"pitcher":11,"event":"home_run","outs":2,"runs":2,"bases":0,"pitches":1,"zone":"LF","moves":[{"player":12,"from":1,"to":4},{"player":13,"from":0,"to":4}]},{"inning":9,"top":false,"batter":13,"pitcher":11,"event":"wild_pitch","outs":1,"runs":0,"bases":0,"pitches":1,"zone":null,"moves":[]}]'),
(2, 2029, 1, 'regular', 4, 3, '[]'),
(3, 2029, 2, 'regular', 3, 4, NULL),
(4, 2029, 2, 'regular', 4, 3, 'not json');
)sql");
    }
    Db db = upgrade(path);
    const auto texts = db.all<std::optional<std::string>>("SELECT plays FROM games ORDER BY id");
    ASSERT_TRUE(texts) << error_text(texts);
    ASSERT_EQ(texts->size(), 4u);
    const std::string kept = *(*texts)[0];
    // Each play turns from an object into an array with its values in the same order. `top`
    // becomes 1 or 0, and the moves are laid out flat in threes of player, from and to, so the
    // home run's two moves give `[12,1,4,13,0,4]`.
    EXPECT_EQ(kept, R"([[1,1,10,13,"walk",0,0,1,5,null,[10,0,1]],)"
                    R"([1,0,13,11,"home_run",2,2,0,1,"LF",[12,1,4,13,0,4]],)"
                    R"([9,0,13,11,"wild_pitch",1,0,0,1,null,[]]])");
    // What the box score reads back, and the text a game kept now gets.
    const auto plays = read_plays(kept);
    ASSERT_TRUE(plays) << plays.error().text();
    ASSERT_EQ(plays->size(), 3u);
    EXPECT_TRUE((*plays)[0].top);
    EXPECT_FALSE((*plays)[1].top);
    EXPECT_EQ((*plays)[1].zone, Position::Left);
    EXPECT_EQ((*plays)[1].moves.size(), 2u);
    // Two separate writers make this text, the migration's SQL and plays_json. Writing the plays
    // back must give the same characters, so a change to the format in one of them fails here.
    EXPECT_EQ(plays_json(*plays), kept);
    // A value with nothing to convert comes through as it was. The text that is no JSON must not
    // make the migration fail, since that would keep the whole save from opening.
    EXPECT_EQ((*texts)[1], "[]");
    EXPECT_EQ((*texts)[2], std::nullopt);
    EXPECT_EQ((*texts)[3], "not json");
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
}

// Indexes added for lookups that read whole tables as the years piled up: a
// save from before each finds the same rows, now through the index.
TEST(SaveConnection, a_save_from_before_a_lookup_index_finds_the_same_rows_through_it) {
    struct Case {
        std::string_view script;
        std::string_view rows;
        // The query has to name its result column `x`, because the test wraps it in
        // `group_concat(x)`. `found` is that joined text, and `plan` is a part of the single plan
        // step expected.
        std::string_view query;
        std::string_view found;
        std::string_view plan;
    };
    // Of the three awards only player 10's matches. Player 13's is for program 4 and player 11's
    // is from 2028, so both columns of the index are needed to pick the row.
    const Case cases[] = {
        {"awards_by_program",
         "INSERT INTO awards (year, kind, conference_id, team, slot, player_id, program_id) VALUES "
         "(2029, 'all_american', NULL, 1, 'SS', 10, 3), (2029, 'all_american', NULL, 1, 'SP', 13, "
         "4), "
         "(2028, 'player_of_year', NULL, 1, NULL, 11, 3)",
         "SELECT player_id AS x FROM awards WHERE program_id = 3 AND year = 2029", "10",
         "INDEX awards_program (program_id=? AND year=?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto script =
            std::find_if(migration_scripts().begin(), migration_scripts().end(),
                         [&](const MigrationScript& m) { return m.name == c.script; });
        ASSERT_NE(script, migration_scripts().end());
        // Created inside the loop, so every case starts with an empty folder and can use the same
        // file name.
        ScratchDir dir;
        const auto path = dir.file("before-index.sqlite");
        {
            Db db = save_at_version(path, script->number - 1);
            exec_ok(db, kWorld);
            exec_ok(db, c.rows);
        }
        Db db = upgrade(path);
        EXPECT_EQ(*db.one<std::string>(fmt::format("SELECT group_concat(x) FROM ({})", c.query)),
                  c.found);
        EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
        using Step = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>;
        const auto plan = db.all<Step>(fmt::format("EXPLAIN QUERY PLAN {}", c.query));
        ASSERT_TRUE(plan) << error_text(plan);
        // One step means that the index alone answers the query, with no further scan or sort.
        ASSERT_EQ(plan->size(), 1u);
        const std::string& detail = std::get<3>(plan->front());
        EXPECT_NE(detail.find(c.plan), std::string::npos) << detail;
        Db fresh = fresh_save(dir);
        EXPECT_EQ(schema_of(db), schema_of(fresh));
    }
}

TEST(SaveConnection, failed_migration_leaves_previous_version_unchanged) {
    // A version 12 save whose facilities have no game row to date them: the
    // age spread of migration 13 cannot fill the new column.
    ScratchDir dir;
    const auto path = dir.file("broken.sqlite");
    std::vector<test::SchemaRow> before;
    {
        Db db = save_at_version(path, 12);
        exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'Coastal', 'CST');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige, roster_limit)
VALUES (3, 1, 'Harbor State', 'Gulls', 'Harbor', 'HS', 30.5, -81.25, 60, 35);
INSERT INTO facilities (program_id, kind, level) VALUES (3, 'stadium', 2);
)sql");
        // Taken at version 12 before the failing open, to show below that not even a part of
        // migration 13 was kept.
        before = schema_of(db);
    }
    auto opened = open_save_connection(path);
    EXPECT_EQ(error_text(opened),
              "database error: NOT NULL constraint failed: facilities.opened_year");

    // Opened without open_save_connection, which would try the failing migration again instead of
    // showing the file as it was left.
    Db db = *Db::open(path, OpenMode::ReadWrite);
    EXPECT_EQ(*schema_version(db), 12);
    EXPECT_EQ(schema_of(db), before);
    using Facility = std::tuple<std::int64_t, std::string, std::int64_t>;
    EXPECT_EQ(*db.all<Facility>("SELECT * FROM facilities"),
              (std::vector<Facility>{{3, "stadium", 2}}));
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
}

TEST(SaveConnection, failing_script_is_rolled_back_and_later_open_resumes_after_it) {
    ScratchDir dir;
    const auto path = dir.file("resume.sqlite");
    // A copy, so the broken script does not reach the other tests. Index 19 is migration 20, so
    // the last version that can be reached is 19.
    std::vector<MigrationScript> scripts(migration_scripts().begin(), migration_scripts().end());
    // Work before the failing statement must not survive either.
    scripts[19].sql = "CREATE TABLE half_done (x INTEGER); INSERT INTO missing VALUES (1);";

    EXPECT_EQ(error_text(open_save_connection(path, scripts)),
              "database error: no such table: missing");
    {
        Db db = *Db::open(path, OpenMode::ReadWrite);
        EXPECT_EQ(*schema_version(db), 19);
        // `half_done` was created by the statement just before the failing one, so finding it
        // would mean that a script is not rolled back as a unit.
        EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM sqlite_schema WHERE name IN "
                                        "('half_done', 'award_finalists')"),
                  0);
    }
    // The unbroken scripts now go on from version 19. The schema then matches a fresh save, so the
    // failed attempt left nothing that gets in their way.
    Db db = upgrade(path);
    EXPECT_EQ(*schema_version(db), kSchemaVersion);
    Db fresh = fresh_save(dir);
    EXPECT_EQ(schema_of(db), schema_of(fresh));
}

TEST(SaveConnection, failure_at_any_step_of_a_migration_keeps_work_and_version_together) {
    // Statements counted from the version read: migration N runs its BEGIN,
    // script, version update and COMMIT as statements 4N - 2 to 4N + 1.
    auto clean_at = [](int version) {
        Db db = *Db::open_memory();
        EXPECT_TRUE(
            run_migrations(db, migration_scripts().first(static_cast<std::size_t>(version))));
        return schema_of(db);
    };
    const auto at_12 = clean_at(12);
    const char* steps[] = {"BEGIN", "script", "version update", "COMMIT"};
    for (int step = 0; step < 4; ++step) {
        Db db = *Db::open_memory();
        ASSERT_TRUE(enable_foreign_keys(db));
        // The version read is statement 1, so 4 * 13 - 2 = 50 is the BEGIN of migration 13, and
        // `step` moves the failure on to its COMMIT at 53. It is set after enable_foreign_keys,
        // whose statements are not part of that count.
        db.fail_statement(static_cast<std::uint64_t>(4 * 13 - 2 + step));
        EXPECT_EQ(error_text(run_migrations(db, migration_scripts())),
                  "database error: disk I/O error (injected)")
            << steps[step];
        // Wherever the failure falls, the runner must not leave a transaction open, or the next
        // statements would silently join it.
        EXPECT_FALSE(db.in_transaction()) << steps[step];
        // The version is written in the same transaction as the script. If it stayed at 13 without
        // the script's work, the next open would skip that work; the other way round, it would run
        // twice.
        EXPECT_EQ(*schema_version(db), 12) << steps[step];
        EXPECT_EQ(schema_of(db), at_12) << steps[step];
        EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    }
}

TEST(SaveConnection, reopening_never_replays_a_migration) {
    ScratchDir dir;
    const auto path = dir.file("reopen.sqlite");
    {
        Db db = save_at_version(path, 30);
        exec_ok(db, kWorld);
        // The upgrade from version 23 fills `universe` with a value of its own. A different one is
        // stored here, so running that step again would show as a changed value.
        exec_ok(db, "UPDATE game SET universe = 'Fictional D1'");
    }
    { Db db = upgrade(path); }
    // Scripts that could not run show that nothing is run again.
    std::vector<MigrationScript> broken(migration_scripts().begin(), migration_scripts().end());
    for (MigrationScript& s : broken)
        s.sql = "NOT SQL";
    auto db = open_save_connection(path, broken);
    ASSERT_TRUE(db) << db.error().text();
    EXPECT_EQ(*db->one<std::string>("SELECT universe FROM game WHERE id = 1"), "Fictional D1");
}

TEST(SaveConnection, later_program_file_opens_without_migrating) {
    ScratchDir dir;
    const auto path = dir.file("future.sqlite");
    {
        Db db = *Db::open(path, OpenMode::ReadWrite);
        // The file claims to be one version ahead of this program and holds a single table of its
        // own.
        exec_ok(db, fmt::format("CREATE TABLE future (x INTEGER); PRAGMA user_version = {};",
                                kSchemaVersion + 1));
    }
    auto db = open_save_connection(path);
    ASSERT_TRUE(db) << db.error().text();
    EXPECT_EQ(*schema_version(*db), kSchemaVersion + 1);
    // Only `future` is there, so no migration ran, and the version checked above was not set back.
    // Opening still succeeds.
    EXPECT_EQ(*db->one<std::int64_t>("SELECT COUNT(*) FROM sqlite_schema"), 1);
}

TEST(SaveConnection, memory_copy_holds_the_save_with_foreign_keys_on) {
    ScratchDir dir;
    Db save = fresh_save(dir);
    exec_ok(save, kWorld);
    auto copy = copy_save_to_memory(save);
    ASSERT_TRUE(copy) << copy.error().text();
    EXPECT_EQ(*schema_version(*copy), kSchemaVersion);
    // The setting belongs to the connection and does not come over with the content, so the copy
    // has to be given it separately. The last check of this test shows it at work: program 99 does
    // not exist.
    EXPECT_EQ(*copy->one<std::int64_t>("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(schema_of(*copy), schema_of(save));
    EXPECT_EQ(*copy->one<std::int64_t>("SELECT COUNT(*) FROM players"), 4);
    // Writes to the copy stay there.
    exec_ok(*copy, "DELETE FROM players WHERE id = 13");
    EXPECT_EQ(*save.one<std::int64_t>("SELECT COUNT(*) FROM players"), 4);
    EXPECT_EQ(error_text(copy->exec("UPDATE players SET program_id = 99 WHERE id = 10")),
              "database error: FOREIGN KEY constraint failed");
}

TEST(SaveConnection, file_that_is_not_a_database_is_refused_and_kept) {
    ScratchDir dir;
    const auto path = dir.file("junk.sqlite");
    // The file must not be empty, because SQLite takes an empty file for a new database and would
    // accept it.
    const std::string junk(4096, 'x');
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before it is opened as a save.
    std::ofstream(path, std::ios::binary) << junk;
    EXPECT_EQ(error_text(open_save_connection(path)), "database error: file is not a database");
    std::ifstream in(path, std::ios::binary);
    // The refused file is compared byte for byte: opening must not overwrite something that is not
    // a save.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST(SaveConnection, folder_that_does_not_exist_is_a_database_error) {
    ScratchDir dir;
    // SQLite creates a missing file but not a missing folder. Only the kind of the error is
    // checked, not its text.
    auto r = open_save_connection(dir.file("missing") / "x.sqlite");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
