// Storing the season schedule: the built-in league's full season, storing
// once, regenerating the same rows, which years count as scheduled, rules
// changes and a failure at any statement.
#include "season/schedule_store.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "store/game_row.hpp"
#include "store/migrations.hpp"
#include "store/rules.hpp"
#include "store/save_db.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc0ffee5eedULL;

using StoredGame = std::tuple<std::int64_t, std::int32_t, std::string, bool, std::int64_t,
                              std::int64_t>;  // year, day, stage, conference, home, away

std::vector<StoredGame> stored_games(Db& db, std::string_view where = "1") {
    auto rows = db.all<StoredGame>(
        fmt::format("SELECT year, day, stage, conference, home_id, away_id FROM games "
                    "WHERE {} ORDER BY id",
                    where));
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<StoredGame>{};
}

std::int64_t count(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text();
    return n ? *n : -1;
}

void ensure_ok(Db& db) {
    auto r = ensure_schedule(db);
    ASSERT_TRUE(r) << r.error().text();
}

// The stage's check, set aside while a season goes in, is back afterwards
// whether the season went in or failed part-way.
void stage_check_holds(Db& db) {
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, home_id, away_id) "
        "SELECT 2099, 1, 'spring', MIN(id), MIN(id) FROM programs");
    EXPECT_FALSE(r) << "a game of no known stage went in";
}

// The built-in world is slow to write, so it is made once and copied.
class BuiltinSchedule : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { world_ = new Db(test::world_save(kSeed)); }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    static Db fresh() {
        auto copy = world_->backup_to_memory();
        if (!copy) throw std::runtime_error(copy.error().text());
        return std::move(*copy);
    }
    static Db* world_;
};
Db* BuiltinSchedule::world_ = nullptr;

TEST_F(BuiltinSchedule, every_program_plays_56_games_on_distinct_days) {
    Db db = fresh();
    ensure_ok(db);
    const std::vector<StoredGame> games = stored_games(db);
    ASSERT_EQ(games.size(), 8680u);

    const auto sites = load_program_sites(db);
    ASSERT_TRUE(sites) << sites.error().text();
    std::map<std::int64_t, std::int64_t> conference_of;
    for (const ProgramSite& p : *sites)
        conference_of[p.id] = p.conference_id;
    ASSERT_EQ(conference_of.size(), 310u);

    std::map<std::int64_t, std::set<std::int32_t>> days;
    std::int32_t last_day = 0;
    for (const auto& [year, day, stage, conference, home, away] : games) {
        EXPECT_EQ(year, 2027);
        EXPECT_EQ(stage, "regular");
        EXPECT_GE(day, last_day);  // ids ascend with the days
        last_day = day;
        EXPECT_TRUE(days[home].insert(day).second) << home << " twice on day " << day;
        EXPECT_TRUE(days[away].insert(day).second) << away << " twice on day " << day;
        if (conference) {
            EXPECT_EQ(conference_of[home], conference_of[away]);
        }
    }
    for (const auto& [id, mine] : days)
        EXPECT_EQ(mine.size(), 56u) << id;

    // The rows are the generator's list for the save's seed and year, in order.
    const Rules rules = *load_rules(db);
    Rng rng = schedule_rng(kSeed, 2027);
    const std::vector<Fixture> fixtures =
        generate_schedule(*sites, rules.conference_weekends, rules.midweek_games, rng);
    ASSERT_EQ(fixtures.size(), games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        const auto& [year, day, stage, conference, home, away] = games[i];
        EXPECT_EQ(Fixture(home, away, day, conference), fixtures[i]) << "game " << i;
    }
}

TEST_F(BuiltinSchedule, a_scheduled_year_is_left_alone_and_a_cleared_one_comes_back_the_same) {
    Db db = fresh();
    ensure_ok(db);
    const auto before = test::dump_tables(db);
    ensure_ok(db);
    EXPECT_EQ(test::dump_tables(db), before);

    const std::vector<StoredGame> first = stored_games(db);
    ASSERT_TRUE(db.exec("DELETE FROM games WHERE year = 2027 AND stage = 'regular'"));
    ensure_ok(db);
    EXPECT_EQ(stored_games(db), first);
}

TEST(EnsureSchedule, only_regular_season_games_count_as_a_schedule) {
    Db db = test::world_save(kSeed, test::twelve_universe());
    // A year with only postseason games gets its regular season.
    ASSERT_TRUE(
        db.exec("INSERT INTO games (year, day, stage, home_id, away_id) VALUES (2027, 99, "
                "'conference', 1, 2)"));
    ensure_ok(db);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games WHERE stage = 'regular'"), 12 * 28);

    // One regular game is enough: never topped up.
    ASSERT_TRUE(
        db.exec("DELETE FROM games WHERE stage = 'regular' AND id > (SELECT MIN(id) FROM "
                "games WHERE stage = 'regular')"));
    ensure_ok(db);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games WHERE stage = 'regular'"), 1);
}

TEST(EnsureSchedule, a_league_without_programs_stores_nothing_each_time) {
    Db db = test::memory_save();
    test::insert_game_row(db, kSeed);
    ensure_ok(db);
    ensure_ok(db);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games"), 0);
    EXPECT_FALSE(db.in_transaction());
}

TEST(EnsureSchedule, a_rules_change_waits_for_the_next_year) {
    Db db = test::world_save(kSeed, test::twelve_universe());
    ensure_ok(db);
    const std::vector<StoredGame> year_one = stored_games(db);

    Rules rules = *load_rules(db);
    rules.midweek_games = false;
    rules.conference_weekends = 14;
    ASSERT_TRUE(test::in_transaction(db, store_rules, rules));
    ensure_ok(db);
    EXPECT_EQ(stored_games(db), year_one);

    ASSERT_TRUE(db.exec("UPDATE game SET year = 2028"));
    ensure_ok(db);
    EXPECT_EQ(stored_games(db, "year = 2027"), year_one);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games WHERE year = 2028 AND day % 7 = 1"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games WHERE year = 2028"), 12 * 21);
    // Two conferences of six, five rounds each, spread over all 14 weeks.
    EXPECT_EQ(count(db, "SELECT MIN(day) FROM games WHERE year = 2028 AND conference = 1"), 4);
}

TEST(EnsureSchedule, unreadable_rules_are_a_damaged_save_and_write_nothing) {
    Db db = test::world_save(kSeed, test::twelve_universe());
    ASSERT_TRUE(db.exec("UPDATE game SET rules = '{'"));
    auto r = ensure_schedule(db);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Damaged);
    EXPECT_TRUE(r.error().text().starts_with("save file is damaged: league rules: "))
        << r.error().text();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games"), 0);
}

// The statements in order: the game row, the check, the programs, the
// rules, BEGIN, the check again, the stage's check set aside, the 336 games
// sixteen a statement and COMMIT.
TEST(EnsureSchedule, a_failure_at_any_statement_stores_no_game) {
    Db world = test::world_save(kSeed, test::twelve_universe());
    const auto n =
        test::sweep_faults(world, [](Db& d) { return ensure_schedule(d); }, "schedule",
                           {.failed = [](Db& db, const Error& e, std::uint64_t nth) {
                               EXPECT_EQ(e.kind, ErrorKind::Database) << nth;
                               stage_check_holds(db);
                               // The next call fills the gap.
                               ensure_ok(db);
                               EXPECT_EQ(count(db, "SELECT COUNT(*) FROM games"), 12 * 28) << nth;
                               stage_check_holds(db);
                           }});
    // Every insert of the games was in reach.
    EXPECT_GT(n, 12u * 28 / 16 + 6);
}

// The season's games go in with every check of the table set aside, so the
// stage's must stay its only one: a check added later would be skipped there.
TEST(EnsureSchedule, the_games_table_checks_nothing_but_the_stage) {
    Db world = test::world_save(kSeed, test::twelve_universe());
    const auto sql = world.one<std::string>(
        "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'games'");
    ASSERT_TRUE(sql) << sql.error().text();
    std::size_t checks = 0;
    for (auto at = sql->find("CHECK"); at != std::string::npos; at = sql->find("CHECK", at + 1))
        ++checks;
    EXPECT_EQ(checks, 1u) << *sql;
    EXPECT_NE(sql->find("CHECK (stage IN"), std::string::npos) << *sql;
    EXPECT_EQ(
        count(world,
              "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'games'"),
        0);
}

// Opening the save that is open gives a second connection to the same file;
// whichever stores the season first, it is stored once.
TEST(EnsureSchedule, a_season_stored_by_another_connection_meanwhile_is_not_stored_twice) {
    test::ScratchDir dir;
    const auto path = dir.file("league.sqlite");
    {
        Db setup = test::save_at_version(path, static_cast<int>(migration_scripts().size()));
        test::insert_game_row(setup, kSeed);
        ASSERT_TRUE(create_world(setup, kSeed, 2027, test::twelve_universe()));
    }
    auto mine = open_save_connection(path);
    auto other = open_save_connection(path);
    ASSERT_TRUE(mine && other);

    // The other connection stores the season just as this one begins its
    // transaction, after this one found none.
    struct Race {
        Db* other;
        bool ran = false;
        Result<void> result;
    } race{&*other, false, {}};
    sqlite3_trace_v2(
        mine->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* sql) -> int {
            auto* r = static_cast<Race*>(ctx);
            if (!r->ran && std::string_view(static_cast<const char*>(sql)).starts_with("BEGIN")) {
                r->ran = true;
                r->result = ensure_schedule(*r->other);
            }
            return 0;
        },
        &race);
    auto r = ensure_schedule(*mine);
    sqlite3_trace_v2(mine->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(race.ran);
    ASSERT_TRUE(race.result) << race.result.error().text();
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(count(*mine, "SELECT COUNT(*) FROM games"), 12 * 28);
}

TEST(EnsureSchedule, a_new_save_has_its_season_and_opening_it_again_writes_nothing) {
    test::ScratchDir dir;
    const fs::path folder = dir.file("saves");
    {
        auto created =
            prepare_new_save(folder, "Season", test::twelve_universe(), test::small_rules(), kSeed);
        ASSERT_TRUE(created) << created.error().text();
        EXPECT_EQ(count(created->save.conn, "SELECT COUNT(*) FROM games WHERE year = 2027"),
                  12 * 28);
    }
    std::map<std::string, std::vector<std::string>> before;
    std::vector<StoredGame> season;
    {
        auto opened = prepare_open_save(folder, "season");
        ASSERT_TRUE(opened) << opened.error().text();
        before = test::dump_tables(opened->save.conn);
        season = stored_games(opened->save.conn);
        // A season lost since (a failed earlier attempt) comes back on the next open.
        ASSERT_TRUE(opened->save.conn.exec("DELETE FROM games"));
    }
    auto reopened = prepare_open_save(folder, "season");
    ASSERT_TRUE(reopened) << reopened.error().text();
    EXPECT_EQ(stored_games(reopened->save.conn), season);
    EXPECT_EQ(test::dump_tables(reopened->save.conn), before);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
