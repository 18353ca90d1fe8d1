/*
 * Checks the readers of the single `game` row, of a program's `budgets` rows and of player ratings
 * against small databases in memory. Each test starts from world(), adds rows with plain SQL and
 * compares both the values read and the error texts. world() leaves the `game` table empty, so a
 * test that reads it calls insert_game first, and the missing-row case depends on that gap.
 */
#include "store/game_row.hpp"

#include <gtest/gtest.h>

#include "store/books_in_force.hpp"
#include "support/save_test_support.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::error_text;
using test::exec_ok;

// Program 8 never gets a `budgets` row in these tests: it stands for a program without books.
constexpr std::string_view kWorld = R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'Coastal', 'CST');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige, roster_limit)
VALUES (7, 1, 'Harbor State', 'Gulls', 'Harbor', 'HS', 30.5, -81.25, 60, 35),
       (8, 1, 'Bay College', 'Crabs', 'Bay', 'HS', 31.0, -81.0, 50, 35);
)sql";

Db world() {
    Db db = test::memory_save();
    exec_ok(db, kWorld);
    return db;
}

// An empty `program` is stored as NULL. The function returns void because ASSERT_TRUE needs that,
// and a failed assert leaves only this helper, not the test that called it.
void insert_game(Db& db, std::int64_t seed, std::string_view phase,
                 std::optional<std::int64_t> program) {
    auto r = db.execute(
        "INSERT INTO game (id, name, seed, created_at, year, phase, user_program_id) "
        "VALUES (1, 'Save', ?1, '2027-01-01 00:00:00', 2029, ?2, ?3)",
        seed, phase, program);
    ASSERT_TRUE(r) << r.error().text();
}

TEST(GameRow, reads_the_one_game_row) {
    Db db = world();
    // SQLite integers are signed, so a seed above the signed range is stored as a negative number.
    // The bits of -2 read unsigned are 2^64 - 2.
    insert_game(db, -2, "recruiting", 7);
    exec_ok(db, "UPDATE game SET recruiting_week = 3, signing_wave = 2");
    auto row = load_game_row(db);
    ASSERT_TRUE(row) << row.error().text();
    EXPECT_EQ(row->seed, 0xFFFFFFFFFFFFFFFEULL);  // the stored bits, read unsigned
    EXPECT_EQ(row->year, 2029);
    EXPECT_EQ(row->phase, Phase::Recruiting);
    EXPECT_EQ(row->user_program_id, 7);
    EXPECT_EQ(*load_recruiting_week(db), 3);
    EXPECT_EQ(*load_signing_wave(db), 2);
    EXPECT_EQ(*current_year(db), 2029);
}

// A NULL program is a valid state of a save and must not be reported as damage.
TEST(GameRow, save_without_a_chosen_program_reads_none) {
    Db db = world();
    insert_game(db, 5, "preseason", std::nullopt);
    EXPECT_EQ(load_game_row(db)->user_program_id, std::nullopt);
}

TEST(GameRow, damaged_or_missing_rows_fail_with_their_texts) {
    {
        // No insert_game here: each of the four readers has to report the missing row with the
        // same text.
        Db db = world();
        const std::string none = "save file is damaged: missing a row of game";
        EXPECT_EQ(error_text(load_game_row(db)), none);
        EXPECT_EQ(error_text(load_recruiting_week(db)), none);
        EXPECT_EQ(error_text(load_signing_wave(db)), none);
        EXPECT_EQ(error_text(current_year(db)), none);
    }
    struct Case {
        const char* phase;
        const char* error;
    };
    // Phase names match exactly, in lower case.
    for (const Case& c : {Case{"Preseason", "save file is damaged: unknown phase 'Preseason'"},
                          Case{"", "save file is damaged: unknown phase ''"},
                          Case{"offseason", "save file is damaged: unknown phase 'offseason'"}}) {
        // insert_game writes the row with id 1 every time, so each case needs its own database.
        Db db = world();
        insert_game(db, 1, c.phase, 7);
        auto row = load_game_row(db);
        EXPECT_EQ(error_text(row), c.error);
        // EXPECT_EQ lets the test go on after a mismatch, so the error is read only if there is
        // one.
        if (!row) {
            EXPECT_EQ(row.error().kind, ErrorKind::Damaged);
        }
    }
    Db db = world();
    insert_game(db, 1, "preseason", 7);
    // 3000000000 fits SQLite's 64-bit integer but is above 2147483647, the largest signed 32-bit
    // value. The reader must refuse it instead of cutting it down.
    exec_ok(db, "UPDATE game SET recruiting_week = 3000000000");
    EXPECT_EQ(error_text(load_recruiting_week(db)),
              "save file is damaged: game.recruiting_week holds 3000000000, out of range");
}

TEST(GameRow, budget_allocation_comes_from_the_latest_books) {
    Db db = world();
    // The 2028 books go in before those of 2027, so a reader that took the last row inserted would
    // give 100 and 200.
    exec_ok(db, R"sql(
INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, camps,
                     university, salaries, scholarships, upkeep, travel, development, recruiting)
VALUES (7, 2028, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300, 400),
       (7, 2027, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 200);
)sql");
    auto latest = load_budget_allocation(db, 7);
    ASSERT_TRUE(latest) << latest.error().text();
    EXPECT_EQ(latest->development, 300);
    EXPECT_EQ(latest->recruiting, 400);
    // A program without books gets zeros, not an error.
    auto none = load_budget_allocation(db, 8);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_EQ(none->development, 0);
    EXPECT_EQ(none->recruiting, 0);
}

// The computer's weekly pitches and the user's staff read one rule: each
// program's newest books, whichever year they are of.
TEST(GameRow, every_programs_allocation_is_the_one_its_own_read_gives) {
    Db db = world();
    // Program 7's newest books sit between two older ones, and -600 must come through unclamped.
    // Program 9's newest are from 2026, so a filter on one common year would lose them.
    exec_ok(db, R"sql(
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige, roster_limit)
VALUES (9, 1, 'Inlet Tech', 'Terns', 'Inlet', 'HS', 31.5, -81.5, 40, 35);
INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, camps,
                     university, salaries, scholarships, upkeep, travel, development, recruiting)
VALUES (7, 2027, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 200),
       (7, 2029, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, -600),
       (7, 2028, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300, 400),
       (9, 2026, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 700, 800);
)sql");
    auto all = load_budget_allocations(db);
    ASSERT_TRUE(all) << all.error().text();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(all->at(7).development, 500);
    EXPECT_EQ(all->at(7).recruiting, -600);
    EXPECT_EQ(all->at(9).recruiting, 800);
    EXPECT_FALSE(all->contains(8));
    for (const std::int64_t id : {7, 8, 9}) {
        auto own = load_budget_allocation(db, id);
        ASSERT_TRUE(own) << own.error().text();
        const auto it = all->find(id);
        // The bulk read leaves a program without books out of the map, while the single read
        // returns zeros. A default BudgetAllocation makes the two comparable.
        const BudgetAllocation expected = it == all->end() ? BudgetAllocation{} : it->second;
        EXPECT_EQ(own->development, expected.development) << id;
        EXPECT_EQ(own->recruiting, expected.recruiting) << id;
    }
}

// Column order matters: position is column 1, and read_ratings is told to start at column 2, where
// the eight ratings of fielders come before the five of pitchers.
constexpr std::string_view kRatingsQuery =
    "SELECT id, position, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, "
    "stamina, fastball, offspeed, control, iq FROM players WHERE id = ?1";

// Reads one player's ratings as the position asks. The statement has to stand on the row before
// read_ratings is called, and a failed prepare or bind goes back to the caller through TP_TRY.
Result<std::vector<std::int32_t>> ratings_of(Db& db, std::int64_t id) {
    Stmt s = TP_TRY(db.prepare(kRatingsQuery));
    TP_TRY(s.bind(id));
    EXPECT_TRUE(*s.step());
    auto position = parse_position(*s.get<std::string>(1));
    if (!position) {
        ADD_FAILURE() << position.error();
        return std::unexpected(Error::damaged(position.error()));
    }
    return read_ratings(s, 2, *position);
}

TEST(GameRow, ratings_read_in_whole_points_from_the_set_the_position_calls_for) {
    Db db = world();
    // Each player has NULL in the set his position does not use. Player 3 also lacks `arm`, which
    // a 1B needs.
    exec_ok(db, R"sql(
INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, throws, hs_class,
                     hometown, home_state, home_lat, home_lon, contact, power, eye, speed, c_glove,
                     if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq)
VALUES (1, 7, 'rostered', 'A', 'B', 'CF', 'L', 'L', 2028, 'H', 'HS', 0, 0,
        200, 555, 800, 554, 645, 201, 209, 799, NULL, NULL, NULL, NULL, NULL),
       (2, 7, 'rostered', 'C', 'D', 'RP', 'R', 'R', 2028, 'H', 'HS', 0, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 200, 555, 800, 554, 645),
       (3, 7, 'rostered', 'E', 'F', '1B', 'R', 'R', 2028, 'H', 'HS', 0, 0,
        500, 500, 500, 500, 500, 500, 500, NULL, NULL, NULL, NULL, NULL, NULL);
)sql");
    // Tenths round to whole points with halves going up: 554 gives 55, 555 gives 56, and 645 gives
    // 65 where rounding to even would give 64.
    EXPECT_EQ(ratings_of(db, 1).value(),
              (std::vector<std::int32_t>{20, 56, 80, 55, 65, 20, 21, 80}));
    EXPECT_EQ(ratings_of(db, 2).value(), (std::vector<std::int32_t>{20, 56, 80, 55, 65}));
    EXPECT_EQ(error_text(ratings_of(db, 3)),
              "save file is damaged: players.arm holds a null value");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
