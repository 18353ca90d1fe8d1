// Season records and prestige on small leagues built row by row: records
// with postseason games, conference places in standings order, national RPI
// places with ties to the lower id, programs without a game, the deepest
// bracket stage as the finish and the champion's "champion", and the prestige
// each program moves to.
#include "offseason/season_records.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/universe/rules.hpp"
#include "store/rules.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Builds a small league, closes its season and compares the rows written to seasons with values
// worked out by hand. league stores the rules, two conferences and the programs; game and bracket
// add finished games and postseason fields; close_season_records then runs in a transaction, and
// season_row reads back each program's result. Games and brackets must be in place before the
// close, since a second close of the same year fails.
constexpr std::int64_t kYear = 2027;

using test::exec_ok;

// The conference must be 1 or 2, the two that league inserts.
struct ProgramSpec {
    std::int64_t id;
    std::int64_t conference;
    std::int64_t prestige;
};

Db league(const std::vector<ProgramSpec>& programs) {
    Db db = test::memory_save();
    test::insert_game_row(db, 11, kYear, "postseason");
    Rules rules;
    // Stored before the close, with the other rules at their defaults; the expected prestige and
    // conference ids hold for these rules.
    rules.promotion = 0;
    EXPECT_TRUE(test::in_transaction(db, store_rules, rules));
    for (std::int64_t c = 1; c <= 2; ++c)
        EXPECT_TRUE(db.execute("INSERT INTO conferences (id, name, abbrev) VALUES (?1, ?2, ?3)", c,
                               fmt::format("Conference {}", c), fmt::format("C{}", c)));
    for (const ProgramSpec& p : programs) {
        auto r = db.execute(
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit) VALUES (?1, ?2, ?3, 'Owls', 'Town', 'ST', 0, 0, ?4, 34)",
            p.id, p.conference, fmt::format("School {}", p.id), p.prestige);
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// A finished game; `conference` marks a game of the conference standings.
void game(Db& db, std::string_view stage, std::int64_t home, std::int64_t away,
          std::int64_t home_runs, std::int64_t away_runs, bool conference = false) {
    // Hits, errors and the line score are fillers, as the tests vary only the runs. Flag and stage
    // are independent: a conference tournament game has the stage 'conference' with the flag off,
    // and counts in w and l but not in conf_w and conf_l.
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs, "
        "home_hits, away_hits, home_errors, away_errors, linescore) "
        "VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, 5, 5, 0, 0, '')",
        kYear, stage, conference, home, away, home_runs, away_runs);
    ASSERT_TRUE(r) << r.error().text();
}

// Seeds follow the order of teams, from 1 up. The caller picks the id, which lets a test control
// the row order.
void bracket(Db& db, std::int64_t id, std::string_view stage,
             const std::vector<std::int64_t>& teams,
             std::optional<std::int64_t> champion = std::nullopt) {
    auto r = db.execute(
        "INSERT INTO brackets (id, year, stage, number, format, first_day, champion_id) "
        "VALUES (?1, ?2, ?3, 1, 'single', 100, ?4)",
        id, kYear, stage, champion);
    ASSERT_TRUE(r) << r.error().text();
    for (std::size_t i = 0; i < teams.size(); ++i)
        ASSERT_TRUE(
            db.execute("INSERT INTO bracket_teams (bracket_id, seed, program_id) "
                       "VALUES (?1, ?2, ?3)",
                       id, static_cast<std::int64_t>(i + 1), teams[i]));
}

// The fields stand in the order of season_row's SELECT and of the expected rows, both of which
// fill them by position. rpi_rank is empty for a program that played no game.
struct SeasonRow {
    std::int64_t w, l, conf_w, conf_l, conf_rank;
    std::optional<std::int64_t> rpi_rank;
    std::string finish;
    std::int64_t prestige_before, prestige_after, conference_id;
    bool operator==(const SeasonRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SeasonRow. Program 3's row in the first test prints as 1-0 conf 0-0 #3 rpi 1 champion prestige
// 99->99 conference 2.
void PrintTo(const SeasonRow& r, std::ostream* os) {
    *os << fmt::format("{}-{} conf {}-{} #{} rpi {} {} prestige {}->{} conference {}", r.w, r.l,
                       r.conf_w, r.conf_l, r.conf_rank,
                       r.rpi_rank ? std::to_string(*r.rpi_rank) : "none", r.finish,
                       r.prestige_before, r.prestige_after, r.conference_id);
}

SeasonRow season_row(Db& db, std::int64_t program) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::optional<std::int64_t>, std::string, std::int64_t, std::int64_t,
                           std::int64_t>;
    auto r = db.one<Row>(
        "SELECT w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, prestige_before, "
        "prestige_after, conference_id FROM seasons WHERE program_id = ?1 AND year = ?2",
        program, kYear);
    EXPECT_TRUE(r) << r.error().text();
    if (!r) return {};
    const auto& [w, l, cw, cl, cr, rpi, finish, before, after, conference] = *r;
    return {w, l, cw, cl, cr, rpi, finish, before, after, conference};
}

// Counts only rows that disagree, so a program without a seasons row would not show up here;
// season_row reports that case.
void expect_prestige_follows_rows(Db& db) {
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(*) FROM seasons s JOIN programs p ON "
                             "p.id = s.program_id WHERE p.prestige != s.prestige_after"),
              0);
}

// Seven programs whose RPIs tie in threes: the winners of three one-game
// seasons share one RPI, their losers another. Program 1 never played.
TEST(SeasonRecords, national_and_conference_places_with_ties) {
    Db db = league(
        {{1, 1, 70}, {2, 1, 50}, {3, 2, 99}, {4, 2, 41}, {5, 2, 50}, {6, 2, 50}, {7, 2, 50}});
    game(db, "regular", 2, 3, 1, 4);        // 3 wins on the road
    game(db, "regular", 4, 5, 6, 2, true);  // conference games
    game(db, "regular", 6, 7, 3, 0, true);
    // No final game is stored, so "champion" and "finals" below come from the bracket alone and
    // both teams keep their 1-0 record.
    bracket(db, 1, "final", {3, 4}, 3);
    ASSERT_TRUE(test::in_transaction(db, close_season_records, kYear));

    struct Row {
        std::int64_t program;
        SeasonRow expected;
    };
    // The winners 3, 4 and 6 take national places 1 to 3 and the losers 2, 5 and 7 places 4 to 6,
    // by id within each group. In the conference, 4 and 6 at 1-0 stand ahead of program 3, the
    // national leader, who played no conference game. On prestige, the drop of 8.25 is 0.15 of the
    // gap of 55 between 70 and 15; the same share takes program 7, last of the ranked, from 50 to
    // 44.75, stored as 45.
    const Row rows[] = {
        // Without a game: no RPI place, the bottom's score of 15 (70 -> 61.75),
        // and second in his conference behind a ranked program of RPI 0.0.
        {1, {0, 0, 0, 0, 2, std::nullopt, "none", 70, 62, 1}},
        {2, {0, 1, 0, 0, 1, 4, "none", 50, 48, 1}},
        // The national leader and champion: 99 stays 99.
        {3, {1, 0, 0, 0, 3, 1, "champion", 99, 99, 2}},
        {4, {1, 0, 1, 0, 1, 2, "finals", 41, 48, 2}},
        {5, {0, 1, 0, 1, 4, 5, "none", 50, 46, 2}},
        {6, {1, 0, 1, 0, 2, 3, "none", 50, 50, 2}},
        {7, {0, 1, 0, 1, 5, 6, "none", 50, 45, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("program {}", row.program));
        EXPECT_EQ(season_row(db, row.program), row.expected);
    }
    expect_prestige_follows_rows(db);
}

TEST(SeasonRecords, records_count_postseason_games_and_finishes_take_the_deepest_stage) {
    Db db = league({{1, 1, 50}, {2, 1, 50}, {3, 1, 50}, {4, 2, 50}, {5, 2, 50}, {6, 2, 50}});
    game(db, "regular", 1, 2, 5, 3, true);
    game(db, "regular", 3, 1, 2, 1, true);
    game(db, "regular", 4, 5, 7, 0, true);
    game(db, "regular", 5, 2, 1, 8);
    // Program 2 wins both postseason games, which with its win over 5 makes 3-1 overall, while its
    // conference record stays 0-1 from the loss to 1.
    game(db, "conference", 2, 3, 4, 2);
    game(db, "final", 4, 2, 0, 1);
    // Not played: counts nowhere.
    exec_ok(db,
            "INSERT INTO games (year, day, stage, conference, home_id, away_id) "
            "VALUES (2027, 2, 'regular', 1, 1, 3)");
    // The regional bracket comes before the conference one in row order.
    bracket(db, 1, "regional", {1, 4});
    // Program 1 is in both brackets; keeping the last one read would give "conference" instead of
    // the deeper "regional".
    bracket(db, 2, "conference", {1, 2, 3}, 2);
    bracket(db, 3, "super", {4, 5});
    bracket(db, 4, "cws", {5});
    bracket(db, 5, "final", {2, 4}, 2);
    ASSERT_TRUE(test::in_transaction(db, close_season_records, kYear));

    struct Row {
        std::int64_t program;
        std::int64_t w, l, conf_w, conf_l, conf_rank;
        std::string finish;
    };
    // Program 2 is champion and still third in its conference, because only the flagged games
    // count there. Program 5 at 0-1 places ahead of program 6, which never played.
    const Row rows[] = {
        {1, 1, 1, 1, 1, 2, "regional"},   {2, 3, 1, 0, 1, 3, "champion"},
        {3, 1, 1, 1, 0, 1, "conference"}, {4, 1, 1, 1, 0, 1, "finals"},
        {5, 0, 2, 0, 1, 2, "cws"},        {6, 0, 0, 0, 0, 3, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("program {}", row.program));
        const SeasonRow got = season_row(db, row.program);
        EXPECT_EQ(std::tie(got.w, got.l, got.conf_w, got.conf_l, got.conf_rank, got.finish),
                  std::tie(row.w, row.l, row.conf_w, row.conf_l, row.conf_rank, row.finish));
    }
    EXPECT_EQ(season_row(db, 6).rpi_rank, std::nullopt);
    // The five programs that played hold five different places from 1 to 5, so none is shared or
    // skipped.
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(DISTINCT rpi_rank) FROM seasons WHERE rpi_rank "
                             "BETWEEN 1 AND 5"),
              5);
    expect_prestige_follows_rows(db);
}

TEST(SeasonRecords, a_second_close_of_the_year_fails) {
    Db db = league({{1, 1, 50}, {2, 1, 50}});
    game(db, "regular", 1, 2, 3, 2, true);
    ASSERT_TRUE(test::in_transaction(db, close_season_records, kYear));
    // The first close has already moved each program's prestige; a repeat that went through would
    // start from the moved values.
    const auto again = test::in_transaction(db, close_season_records, kYear);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().text().starts_with("database error: ")) << again.error().text();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
