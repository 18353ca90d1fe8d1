// Departures and the offseason's growth on a small save built row by row:
// the class boundary, the class just signed, playing time, a program without
// coaches, ratings that never fall or leave their range, the growth record,
// order independence and damaged stored texts.
#include "offseason/player_development.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/development.hpp"
#include "engine/offseason/growth.hpp"
#include "engine/ratings.hpp"
#include "engine/rng.hpp"
#include "offseason/season_totals.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "training/development_factors.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::kStatsYear;

// Runs departures and growth on a small save and compares the stored result with growth computed a
// second time in the test. development_save inserts players, coaches and one game's box lines and
// closes the season totals from them; the tests then call depart_graduates, run_development or
// both, each inside a transaction, and read back the players and development tables. Expected
// ratings come from develop_player with the same random key and a multiplier written out by hand,
// so the comparison shows who grows and with which inputs. Departures go before growth, which
// passes over players no longer rostered.
constexpr std::uint64_t kSeed = 11;  // the stats save's

struct PlayerSpec {
    std::int64_t id;
    std::int64_t program;
    std::string position;
    std::int64_t hs_class;
    std::string potential = "B";
    std::string status = "rostered";
    std::int32_t rating = 500;  // every rating of his set
};

// Fills only the half of the rating columns that fits the position: a pitcher gets five values and
// NULL in the eight hitting and fielding columns, a hitter the reverse. ratings_of reads back the
// same half.
void add_player(Db& db, const PlayerSpec& p) {
    const bool pitcher = p.position == "SP" || p.position == "RP";
    const std::optional<std::int32_t> hit = pitcher ? std::nullopt : std::optional(p.rating);
    const std::optional<std::int32_t> pitch = pitcher ? std::optional(p.rating) : std::nullopt;
    auto r = db.execute(
        "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
        "throws, hs_class, hometown, home_state, home_lat, home_lon, potential, contact, power, "
        "eye, speed, c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq) "
        "VALUES (?1, ?2, ?3, 'Sam', 'Player', ?4, 'R', 'R', ?5, 'Town', 'ST', 0, 0, ?6, ?7, ?7, "
        "?7, ?7, ?7, ?7, ?7, ?7, ?8, ?8, ?8, ?8, ?8)",
        p.id, p.program, p.status, p.position, p.hs_class, p.potential, hit, pitch);
    ASSERT_TRUE(r) << r.error().text();
}

// Program 1 has two coaches and a season of box lines; program 2 none of
// either but a line of no plate appearances.
const std::vector<PlayerSpec> kPlayers = {
    {20, 1, "SS", kStatsYear - 4},                         // his fourth season: departs
    {21, 1, "SS", kStatsYear - 3},                         // stays and grows
    {22, 1, "SP", kStatsYear - 1, "A+", "rostered", 795},  // a freshman near the top
    {23, 1, "CF", kStatsYear},                             // signed this offseason
    {24, 2, "C", kStatsYear - 2, "D-", "rostered", 200},   // no coaches, no playing time
    {25, 2, "LF", kStatsYear - 2, "B", "departed"},
    {26, 1, "RP", kStatsYear - 2, "C", "rostered", 800},  // already at the top
};

// The player list is a parameter so that a test can change who is inserted and in what order while
// coaches, game and box lines stay the same.
Db development_save(const std::vector<PlayerSpec>& players = kPlayers) {
    Db db = test::stats_save(2, "class_rankings");
    for (const PlayerSpec& p : players)
        add_player(db, p);
    // The growth test hands the same 70 and 62 to staff_development, so the two places have to
    // change together.
    test::exec_ok(db,
                  "INSERT INTO coaches (program_id, first_name, last_name, role, recruiting, "
                  "development) VALUES (1, 'Head', 'Coach', 'head', 50, 70), "
                  "(1, 'Aide', 'Coach', 'assistant', 50, 62)");
    const std::int64_t g = add_game(db, 1, 2, 4, 1);
    // Player 21 has 4 of 4 + 36 = 40 plate appearances. Player 20's line makes up the rest, and it
    // still counts in the team's total after he departs.
    add_bat(db, {.game = g, .player = 21, .program = 1, .pa = 4, .ab = 4});
    add_bat(db, {.game = g, .player = 20, .program = 1, .pa = 36, .ab = 30});
    // Program 2's total is 0, which would make the share 0 / 0; the growth test expects it to be
    // taken as 0.
    add_bat(db, {.game = g, .player = 24, .program = 2, .position = "C", .pa = 0});
    add_pitch(db, {.game = g, .player = 22, .program = 1, .outs = 27});
    // The season's totals, as the close leaves them for the offseason.
    test::run_ok(test::in_transaction(db, close_season_totals, kStatsYear), "season totals");
    return db;
}

GameRow game_row(Db& db) {
    auto row = load_game_row(db);
    EXPECT_TRUE(row) << row.error().text();
    return row ? *row : GameRow{};
}

// The stored rating set in tenths.
std::vector<std::int32_t> ratings_of(Db& db, std::int64_t player, Position position) {
    // The columns stand in the order of the engine's rating set, because the values are compared
    // with develop_player's by position.
    const std::string sql =
        is_pitcher(position)
            ? "SELECT stamina, fastball, offspeed, control, iq FROM players WHERE id = ?1"
            : "SELECT contact, power, eye, speed, c_glove, if_glove, of_glove, arm FROM players "
              "WHERE id = ?1";
    auto s = db.prepare(sql);
    if (!s) {
        ADD_FAILURE() << s.error().text();
        return {};
    }
    EXPECT_TRUE(s->bind(player));
    std::vector<std::int32_t> out;
    if (*s->step())
        for (int i = 0; i < rating_set_length(position); ++i)
            out.push_back(*s->get<std::int32_t>(i));
    return out;
}

using DevRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::vector<std::uint8_t>,
                          std::vector<std::uint8_t>>;

std::vector<DevRow> development_rows(Db& db) {
    auto rows = db.all<DevRow>(
        "SELECT player_id, ovr_before, ovr_after, ratings_before, ratings_after FROM development "
        "WHERE year = ?1 ORDER BY player_id",
        kStatsYear);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<DevRow>{};
}

// Player 20 departs and player 21, one class later, stays, which pins the boundary from both
// sides. The whole table is compared, so it also shows that player 25 stays departed and that a
// departed player keeps his program id.
TEST(PlayerDevelopment, seniors_depart_at_the_class_boundary) {
    Db db = development_save();
    ASSERT_TRUE(test::in_transaction(db, depart_graduates, kStatsYear));
    const auto rows = db.all<std::tuple<std::int64_t, std::string, std::int64_t>>(
        "SELECT id, status, program_id FROM players ORDER BY id");
    ASSERT_TRUE(rows);
    const std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> expected = {
        {20, "departed", 1}, {21, "rostered", 1}, {22, "rostered", 1}, {23, "rostered", 1},
        {24, "rostered", 2}, {25, "departed", 2}, {26, "rostered", 1}};
    EXPECT_EQ(*rows, expected);
}

TEST(PlayerDevelopment, returning_players_grow_by_staff_and_playing_time) {
    Db db = development_save();
    // Player 20 has to leave first, or he would get a development row too and the stored rows
    // would no longer match the four expected ones.
    ASSERT_TRUE(test::in_transaction(db, depart_graduates, kStatsYear));
    ASSERT_TRUE(test::in_transaction(db, run_development, game_row(db)));

    // Program 1's factors as its staff (70 and 62 over four) and its missing
    // budget and facilities give them.
    const auto factors = development_factors(db, 1, staff_development(std::array{70, 62}));
    ASSERT_TRUE(factors) << factors.error().text();

    struct Row {
        std::int64_t player;
        Position position;
        Grade potential;
        std::int32_t rating;
        // The staff factor times a playing time factor between 0.9 and 1.1. A hitter's share is
        // measured against 0.12: for player 21 that is 0.1 / 0.12 = 0.833, and 0.9 + 0.2 * 0.833 =
        // 1.067.
        double multiplier;
    };
    // Kept in order of player id, as development_rows returns its rows, because the loop pairs the
    // two by index.
    const Row rows[] = {
        // 4 of his team's 40 plate appearances: a share of 0.1.
        {21, Position::Short, Grade::B, 500, factors->hitters * (0.9 + 0.2 * (0.1 / 0.12))},
        // Every out his team got: the full 1.1.
        {22, Position::SP, Grade::APlus, 795, factors->pitchers * 1.1},
        // No coaches (1.0) and a team of no plate appearances (share 0).
        {24, Position::C, Grade::DMinus, 200, 0.9},
        // No line at all.
        {26, Position::RP, Grade::C, 800, factors->pitchers * 0.9},
    };
    const std::vector<DevRow> stored = development_rows(db);
    // A wrong count has to end the test here, since the code below indexes into stored.
    ASSERT_EQ(stored.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(fmt::format("player {}", row.player));
        // add_player gave every rating the same value, so the starting set can be rebuilt after
        // the run. The copy in before must be taken ahead of develop_player, which changes
        // expected in place.
        std::vector<std::int32_t> expected(rating_set_length(row.position), row.rating);
        const std::vector<std::int32_t> before = expected;
        // The stream starts afresh for each player from save seed, salt, year and player id, so no
        // draw depends on the players handled before him.
        Rng rng = rng_from_key(
            seed_hash({kSeed, kSaltDevelopment, key_input(kStatsYear), key_input(row.player)}));
        develop_player(expected, row.position, row.potential, row.multiplier, kOffseasonTuning,
                       rng);
        const std::vector<std::int32_t> after = ratings_of(db, row.player, row.position);
        EXPECT_EQ(after, expected);

        const auto& [id, ovr_before, ovr_after, record_before, record_after] = stored[i];
        EXPECT_EQ(id, row.player);
        EXPECT_EQ(ovr_before, overall_rating_tenths(row.position, before));
        EXPECT_EQ(ovr_after, overall_rating_tenths(row.position, after));
        EXPECT_GE(ovr_after, ovr_before);
        EXPECT_EQ(record_before, ratings_points_record(before));
        EXPECT_EQ(record_after, ratings_points_record(after));
        // Both expected and after rest on develop_player, so the comparison above cannot judge its
        // limits. This loop does: no rating falls or passes 800 tenths, which is 80 points. Player
        // 22 starts with 5 tenths of room and player 26 with none.
        for (std::size_t r = 0; r < after.size(); ++r) {
            EXPECT_GE(after[r], before[r]);
            EXPECT_LE(after[r], 800);
        }
    }
    // The compact record of whole points.
    EXPECT_EQ(std::get<3>(stored[3]), (std::vector<std::uint8_t>{80, 80, 80, 80, 80}));
}

TEST(PlayerDevelopment, growth_does_not_depend_on_who_else_is_read_or_in_what_order) {
    Db all = development_save();
    ASSERT_TRUE(test::in_transaction(all, run_development, game_row(all)));

    // The same players inserted backwards, and one more player who is read
    // before them.
    std::vector<PlayerSpec> reversed(kPlayers.rbegin(), kPlayers.rend());
    // Id 5 is inserted last but sorts first. He has no box line, so the shares of the other
    // players stay the same.
    reversed.push_back({5, 2, "DH", kStatsYear - 1});
    Db other = development_save(reversed);
    ASSERT_TRUE(test::in_transaction(other, run_development, game_row(other)));

    std::map<std::int64_t, DevRow> by_id;
    for (const DevRow& r : development_rows(other))
        by_id.emplace(std::get<0>(r), r);
    for (const DevRow& r : development_rows(all)) {
        SCOPED_TRACE(fmt::format("player {}", std::get<0>(r)));
        ASSERT_TRUE(by_id.contains(std::get<0>(r)));
        EXPECT_EQ(by_id.at(std::get<0>(r)), r);
    }
}

TEST(PlayerDevelopment, the_signed_class_and_non_rostered_players_do_not_grow) {
    Db db = development_save();
    ASSERT_TRUE(test::in_transaction(db, run_development, game_row(db)));
    // Two separate reasons for having no row: player 23's class equals the year being closed, and
    // player 25 is already departed.
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM development WHERE player_id IN (23, 25)"),
              0);
    // Without departures first, the senior still on the roster grows.
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM development WHERE player_id = 20"), 1);
}

TEST(PlayerDevelopment, damaged_stored_texts_and_a_second_run_fail) {
    struct Row {
        const char* sql;
        const char* message;
    };
    const Row rows[] = {
        {"UPDATE players SET potential = 'X' WHERE id = 21",
         "save file is damaged: unknown grade: X"},
        {"UPDATE players SET position = 'P' WHERE id = 24",
         "save file is damaged: unknown position: P"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sql);
        Db db = development_save();
        // The damage comes after development_save, so that the growth run meets it and not the
        // closing of the season totals.
        test::exec_ok(db, row.sql);
        const auto r = test::in_transaction(db, run_development, game_row(db));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), row.message);
    }
    Db db = development_save();
    ASSERT_TRUE(test::in_transaction(db, run_development, game_row(db)));
    // A second run in the same year has to fail, or the ratings would grow twice. Only the start
    // of the message is compared.
    const auto again = test::in_transaction(db, run_development, game_row(db));
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().text().starts_with("database error: ")) << again.error().text();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
