/*
 * These tests check how a save first gets its money and how a new booster is made.
 * seed_program_finances fills facilities, personas, reserves and salaries from the game row and
 * its seed, and does so once per save. generate_booster adds one booster at a time from a random
 * generator that the test seeds itself. In the booster tests, rows inserted by hand carry the
 * joined year 2029 and generated ones 2030, which is how the queries and deletes tell them apart.
 */
#include "world/program_finances.hpp"

#include <gtest/gtest.h>

#include "engine/finance/finances.hpp"
#include "support/fault_sweep.hpp"
#include "support/world_fixture.hpp"
#include "world/boosters.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;

// Runs a query that yields one integer, sums included. On failure it returns -1, which none of the
// expected values here equals, so the caller's check fails too.
std::int64_t count(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text() << "\n" << sql;
    return n ? *n : -1;
}

// Two programs and five coaches whose mean ratings are 20, 40, 50, 60 and 80.
Db small_save(std::optional<std::int64_t> user_program = std::nullopt) {
    Db db = test::memory_save();
    test::insert_game_row(db, 31, 2030);
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'Coastal', 'CST');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit, primary_color, secondary_color)
VALUES (1, 1, 'Low', 'Ants', 'A', 'AL', 30, -80, 0, 34, '#000000', '#ffffff'),
       (2, 1, 'High', 'Bees', 'B', 'GA', 31, -81, 99, 34, '#000000', '#ffffff');
INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting, scouting, development)
VALUES (1, 1, 'A', 'A', 'head', 20, 20, 20),
       (2, 1, 'B', 'B', 'assistant', 40, 40, 40),
       (3, 2, 'C', 'C', 'head', 50, 50, 50),
       (4, 2, 'D', 'D', 'assistant', 60, 60, 60),
       (5, NULL, 'E', 'E', 'assistant', 80, 80, 80);
)sql");
    if (user_program)
        exec_ok(db, fmt::format("UPDATE game SET user_program_id = {}", *user_program));
    return db;
}

// Ordered by id to line up with the coaches as inserted: head and assistant of Low, head and
// assistant of High, then the one without a program.
std::vector<std::int64_t> salaries(Db& db) {
    return *db.all<std::int64_t>("SELECT salary FROM coaches ORDER BY id");
}

// Dividing the head coaches' pay by 2.5 gives 50,000 for a mean rating of 20 and 136,000 for 50.
// The assistant rated 40 earns 95,000, which lies between them, so one rising scale fits both
// roles.
TEST(ProgramFinances, seeds_facilities_persona_reserves_and_salaries) {
    Db db = small_save();
    auto r = seed_program_finances(db);
    ASSERT_TRUE(r) << r.error().text();
    // Ten rows are two programs times five kinds; the next check makes sure that none of the kinds
    // is missing.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM facilities"), 10);
    EXPECT_EQ(count(db, R"sql(
        SELECT COUNT(DISTINCT kind) FROM facilities
        WHERE kind IN ('stadium', 'clubhouse', 'indoor', 'dev_center', 'field'))sql"),
              5);
    // Levels and years depend on the seed, so the test counts rows outside the allowed range
    // instead of naming exact values.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM facilities WHERE level NOT BETWEEN 0 AND 5"), 0);
    EXPECT_EQ(
        count(db, "SELECT COUNT(*) FROM facilities WHERE opened_year NOT BETWEEN 2013 AND 2030"),
        0);
    // Prestige 0 gives 200,000 and prestige 99 gives 2,180,000, which fits 20,000 for each point:
    // 99 * 20,000 = 1,980,000 on top of the base.
    EXPECT_EQ(*db.all<std::int64_t>("SELECT reserves FROM programs ORDER BY id"),
              (std::vector<std::int64_t>{200'000, 2'180'000}));
    EXPECT_EQ(
        count(db,
              "SELECT COUNT(*) FROM programs WHERE persona IN ('builder', 'win_now', 'frugal')"),
        2);
    // Head coaches earn two and a half times; before a program is chosen no
    // head coach is left unpaid.
    EXPECT_EQ(salaries(db),
              (std::vector<std::int64_t>{125'000, 95'000, 340'000, 186'000, 311'000}));
}

TEST(ProgramFinances, the_users_head_coach_draws_no_salary) {
    Db db = small_save(2);
    ASSERT_TRUE(seed_program_finances(db));
    // Just coach 3, who leads program 2, drops from 340,000 to 0. The other head coach and the
    // user's own assistant are paid as before.
    EXPECT_EQ(salaries(db), (std::vector<std::int64_t>{125'000, 95'000, 0, 186'000, 311'000}));
}

TEST(ProgramFinances, one_facility_anywhere_means_the_save_is_seeded) {
    Db db = small_save();
    // A single row for one program is enough. Seeding then reports success but writes nothing, so
    // program 2 stays without facilities, and salaries and reserves stay at zero.
    exec_ok(db,
            "INSERT INTO facilities (program_id, kind, level, opened_year) "
            "VALUES (1, 'field', 2, 2020)");
    ASSERT_TRUE(seed_program_finances(db));
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM facilities"), 1);
    EXPECT_EQ(count(db, "SELECT SUM(salary) + SUM(0) FROM coaches"), 0);
    EXPECT_EQ(count(db, "SELECT SUM(reserves) FROM programs"), 0);
}

TEST(ProgramFinances, the_same_seed_gives_the_same_money) {
    Db a = small_save(), b = small_save();
    ASSERT_TRUE(seed_program_finances(a));
    ASSERT_TRUE(seed_program_finances(b));
    EXPECT_EQ(test::dump_tables(a), test::dump_tables(b));
    Db c = small_save();
    exec_ok(c, "UPDATE game SET seed = 32");
    ASSERT_TRUE(seed_program_finances(c));
    // Compares one table, because the full dumps would differ anyway through the changed seed in
    // the game row.
    EXPECT_NE(test::dump_tables(a).at("facilities"), test::dump_tables(c).at("facilities"));
}

TEST(ProgramFinances, a_failure_seeds_nothing) {
    // Every statement, reads included, until the seeding goes through.
    const Db db = small_save();
    // The lower bound keeps the sweep from passing after it has reached just a few statements.
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return seed_program_finances(d); }, "seed_program_finances"),
              50u);
}

TEST(ProgramFinances, boosters_avoid_taken_surnames_and_backgrounds_while_they_can) {
    const WorldData world = load_world_data();
    const std::array<FacilityLevel, 1> field = {{{FacilityKind::Field, 1}}};
    // A program whose boosters hold every background: a new one may repeat any.
    {
        Db db = small_save();
        const auto lines = booster_backgrounds("AL");
        for (const std::string& line : lines) {
            auto r = db.execute(
                "INSERT INTO boosters (program_id, first_name, last_name, background, capacity, "
                "enthusiasm, wish, joined_year) VALUES (1, 'A', 'Zz', ?1, 1000, 50, 'cws', 2029)",
                line);
            ASSERT_TRUE(r) << r.error().text();
        }
        // With no background free, the rule against repeats has to give way; the call must still
        // succeed and add its one row.
        Rng rng = finances_rng(3);
        ASSERT_TRUE(generate_booster(db, world, 1, 0, "AL", field, 2030, rng));
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM boosters WHERE joined_year = 2030"), 1);
    }
    // With 29 lines taken, the one left is the only choice.
    {
        Db db = small_save();
        const auto lines = booster_backgrounds("AL");
        // Stops one short of the end, so the last line stays free. Writing i + 1 < size also
        // avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            auto r = db.execute(
                "INSERT INTO boosters (program_id, first_name, last_name, background, capacity, "
                "enthusiasm, wish, joined_year) VALUES (1, 'A', 'Zz', ?1, 1000, 50, 'cws', 2029)",
                lines[i]);
            ASSERT_TRUE(r) << r.error().text();
        }
        // A draw that ignored the taken lines could hit the free one by luck once, but hardly five
        // times in a row.
        for (std::uint64_t seed = 0; seed < 5; ++seed) {
            Rng rng = finances_rng(seed);
            ASSERT_TRUE(generate_booster(db, world, 1, 0, "AL", field, 2030, rng));
            EXPECT_EQ(*db.one<std::string>("SELECT background FROM boosters ORDER BY id DESC"),
                      lines.back());
            // Removes the new booster so that the last background is free again for the next seed.
            exec_ok(db, "DELETE FROM boosters WHERE joined_year = 2030");
        }
    }
    // A surname held by a current booster is drawn again, first name too.
    {
        Db db = small_save();
        // Replays the start of what generate_booster will draw from seed 8: a first name, thrown
        // away here to advance the generator, then the surname. Storing that surname forces a
        // clash. If generate_booster comes to draw something before the name, this probe has to
        // follow.
        Rng probe = finances_rng(8);
        draw_name(world.coach_first_names, probe);
        const std::string taken(draw_name(world.surnames, probe));
        exec_ok(db, fmt::format("INSERT INTO boosters (program_id, first_name, last_name, "
                                "background, capacity, enthusiasm, wish, joined_year) VALUES "
                                "(1, 'A', '{}', 'x', 1000, 50, 'cws', 2029)",
                                taken));
        // A new generator with the same seed, since the probe has already moved on.
        Rng rng = finances_rng(8);
        ASSERT_TRUE(generate_booster(db, world, 1, 0, "AL", field, 2030, rng));
        EXPECT_NE(*db.one<std::string>("SELECT last_name FROM boosters WHERE joined_year = 2030"),
                  taken);
    }
}

TEST(ProgramFinances, a_save_without_a_game_row_fails_before_writing) {
    // A bare memory_save has no game row; the other tests get theirs from small_save.
    Db db = test::memory_save();
    auto r = seed_program_finances(db);
    EXPECT_EQ(test::error_text(r), "save file is damaged: missing a row of game");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
