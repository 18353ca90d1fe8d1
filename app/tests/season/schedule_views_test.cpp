// The schedule views: one program's season from its side, one week's games
// league-wide, and the key order of both answers.
#include "season/schedule_views.hpp"

#include <gtest/gtest.h>

#include "season/schedule_store.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5c4edULL;
using Runs = std::optional<std::uint32_t>;

// The twelve-program league with its 2027 season stored.
Db scheduled_league() {
    // The season goes in unplayed, so a test that needs a result writes it onto the stored games
    // itself.
    Db db = test::world_save(kSeed, test::twelve_universe());
    auto r = ensure_schedule(db);
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

// ASSERT macros return nothing from the enclosing function, so a helper with a result reports
// through EXPECT and hands back an empty list. Callers that take front() or back() rely on the
// read having worked.
std::vector<ScheduleRow> rows_of(Db& db, std::int64_t program_id, std::int64_t year = 2027) {
    auto rows = program_schedule_rows(db, program_id, year);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<ScheduleRow>{};
}

std::vector<NationalGame> week_of(Db& db, std::int32_t week) {
    auto games = national_games(db, 2027, week);
    EXPECT_TRUE(games) << games.error().text();
    return games ? *games : std::vector<NationalGame>{};
}

// A failed statement ends this helper but not the test that called it; the test goes on with the
// failure recorded, and the statement is printed to tell one call from another.
void exec_ok(Db& db, std::string_view sql) {
    auto r = db.exec(sql);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

TEST(ProgramSchedule, an_unplayed_season_from_the_programs_side) {
    Db db = scheduled_league();
    const std::vector<ScheduleRow> rows = rows_of(db, 3);
    // The league stores 12 * 28 = 336 games and each belongs to two programs, so 672 / 12 = 56 a
    // program.
    ASSERT_EQ(rows.size(), 56u);
    const auto school = *db.one<std::string>("SELECT school FROM programs WHERE id = 3");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow& r = rows[i];
        if (i > 0) {
            // Strictly less on (day, game id) checks the order and also that no game is listed
            // twice.
            EXPECT_LT(std::pair(rows[i - 1].day, rows[i - 1].game_id), std::pair(r.day, r.game_id));
        }
        // Integer division puts days 0 to 6 in week 1 and starts week 2 at day 7; the season's
        // last Sunday, day 97, gives 97 / 7 + 1 = 14.
        EXPECT_EQ(r.week, r.day / 7 + 1);
        EXPECT_EQ(r.weekday, r.day % 7 == 1   ? "Tue"
                             : r.day % 7 == 4 ? "Fri"
                             : r.day % 7 == 5 ? "Sat"
                                              : "Sun");
        EXPECT_EQ(r.stage, Stage::Regular);
        // Runs are absent, not zero, until a game is played, so a 0 can always be read as a real
        // score.
        EXPECT_FALSE(r.runs_for || r.runs_against || r.managed || r.rival);
        // The stored row knows only home and away. Reading it here checks the turn to program 3's
        // side against the source: at home the opponent is away_id, on the road home_id.
        const auto [home_id, away_id] = *db.one<std::tuple<std::int64_t, std::int64_t>>(
            "SELECT home_id, away_id FROM games WHERE id = ?1", r.game_id);
        EXPECT_EQ(r.home, home_id == 3);
        EXPECT_EQ(r.opponent_id, r.home ? away_id : home_id);
        EXPECT_EQ(r.opponent,
                  *db.one<std::string>("SELECT school FROM programs WHERE id = ?1", r.opponent_id));
        EXPECT_NE(r.opponent, school);
    }
    // An unknown program and a year without games are empty answers, not errors.
    EXPECT_TRUE(rows_of(db, 999).empty());
    EXPECT_TRUE(rows_of(db, 3, 2031).empty());
}

TEST(ProgramSchedule, results_rivals_and_the_postseason_from_either_side) {
    Db db = scheduled_league();
    // A copy from before the updates; its game id and opponent stay good because the updates below
    // change neither.
    const ScheduleRow first = rows_of(db, 3).front();
    const std::int64_t other = first.opponent_id;
    exec_ok(db, fmt::format("UPDATE games SET home_runs = 7, away_runs = 2, managed = 1 "
                            "WHERE id = {}",
                            first.game_id));
    // The pair is stored once with the smaller id as program_a, so the view has to find it from
    // both programs. The explicit template argument is needed because the literal 3 is an int and
    // the other id is 64 bits wide.
    exec_ok(db, fmt::format("INSERT INTO rivalries (program_a, program_b, since, heat) "
                            "VALUES ({}, {}, 2020, 1.0)",
                            std::min<std::int64_t>(3, other), std::max<std::int64_t>(3, other)));
    // A conference-tournament game after the regular season.
    exec_ok(db,
            "INSERT INTO games (year, day, stage, home_id, away_id) "
            "VALUES (2027, 99, 'conference', 5, 3)");

    // Day 1 has six games for twelve programs, so it is opening day for both sides and the front
    // rows are the same game. The id check below stops the test if that ever changes.
    const ScheduleRow mine = rows_of(db, 3).front();
    const ScheduleRow theirs = rows_of(db, other).front();
    ASSERT_EQ(theirs.game_id, mine.game_id);
    // The stored score is 7 to 2 for the home side: program 3 reads 7 and 2 at home, 2 and 7 on
    // the road, and the opponent reads the mirror image.
    EXPECT_EQ(mine.runs_for, mine.home ? 7u : 2u);
    EXPECT_EQ(mine.runs_against, mine.home ? 2u : 7u);
    EXPECT_EQ(theirs.runs_for, mine.runs_against);
    EXPECT_EQ(theirs.runs_against, mine.runs_for);
    EXPECT_TRUE(mine.managed && theirs.managed);
    EXPECT_TRUE(mine.rival && theirs.rival);
    // The rivalry belongs to the pair of programs and not to one game, so later meetings with the
    // same opponent carry it too.
    for (const ScheduleRow& r : rows_of(db, 3))
        if (r.game_id != mine.game_id) {
            EXPECT_EQ(r.rival, r.opponent_id == other);
        }

    const ScheduleRow last = rows_of(db, 3).back();
    // A program's own schedule includes the postseason, unlike the weekly list. Day 99 gives week
    // 99 / 7 + 1 = 15, past the regular season's 14, and 99 % 7 = 1 makes it a Tuesday.
    EXPECT_EQ(last.stage, Stage::Conference);
    EXPECT_EQ(last.day, 99);
    EXPECT_EQ(last.week, 15);
    EXPECT_EQ(last.weekday, "Tue");
    EXPECT_FALSE(last.home);
    EXPECT_EQ(last.opponent_id, 5);
}

TEST(ProgramSchedule, runs_outside_the_unsigned_range_fail_the_read) {
    Db db = scheduled_league();
    const ScheduleRow first = rows_of(db, 3).front();
    // Whichever side program 3 is on, the -1 lands in one of its two run columns. The other is 0,
    // a valid count, so the error can come from the -1 alone.
    exec_ok(db, fmt::format("UPDATE games SET home_runs = -1, away_runs = 0 WHERE id = {}",
                            first.game_id));
    auto rows = program_schedule_rows(db, 3, 2027);
    // One bad value fails the whole answer; the row is neither dropped nor shown with a wrapped
    // unsigned number.
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().text(),
              "save file is damaged: a computed column holds -1, out of range");
}

TEST(ProgramSchedule, a_stage_outside_the_set_is_a_damaged_save) {
    Db db = scheduled_league();
    const ScheduleRow first = rows_of(db, 3).front();
    // The table's CHECK would refuse this stage, so enforcement is switched off first in the same
    // batch. The setting belongs to the connection and stays on for the rest of this test.
    exec_ok(db, fmt::format("PRAGMA ignore_check_constraints = ON; "
                            "UPDATE games SET stage = 'spring' WHERE id = {}",
                            first.game_id));
    EXPECT_EQ(test::error_text(program_schedule_rows(db, 3, 2027)),
              "save file is damaged: games.stage holds an unknown text \"spring\"");
}

TEST(NationalGames, a_week_lists_its_regular_season_games_by_day) {
    Db db = scheduled_league();
    // A postseason game inside week 1's days is not listed.
    exec_ok(db,
            "INSERT INTO games (year, day, stage, home_id, away_id) "
            "VALUES (2027, 2, 'regional', 1, 2)");
    const std::vector<NationalGame> games = week_of(db, 1);
    // Six games on the Tuesday and six on each of Friday, Saturday and Sunday: 6 + 3 * 6 = 24. The
    // regional game on day 2 would make it 25.
    ASSERT_EQ(games.size(), 6u + 18u);
    std::vector<std::int32_t> days;
    for (const NationalGame& g : games) {
        days.push_back(g.day);
        EXPECT_EQ(g.week, 1);
        EXPECT_FALSE(g.home_runs || g.away_runs || g.home_hits || g.away_hits || g.home_errors ||
                     g.away_errors);
        EXPECT_EQ(g.home,
                  *db.one<std::string>("SELECT school FROM programs WHERE id = ?1", g.home_id));
        EXPECT_EQ(g.away,
                  *db.one<std::string>("SELECT school FROM programs WHERE id = ?1", g.away_id));
    }
    std::vector<std::int32_t> expected(6, 1);
    for (std::int32_t d : {4, 5, 6})
        expected.insert(expected.end(), 6, d);
    EXPECT_EQ(days, expected);
    EXPECT_EQ(games.front().weekday, "Tue");
    EXPECT_EQ(games.back().weekday, "Sun");

    // Besides the weeks next to the season's ends, the two extremes are asked for because turning
    // them into days would overflow 32 bits.
    for (std::int32_t week : {0, 15, -3, INT32_MIN, INT32_MAX})
        EXPECT_TRUE(week_of(db, week).empty()) << week;
    std::size_t all = 0;
    for (std::int32_t week = 1; week <= 14; ++week)
        all += week_of(db, week).size();
    // Adding up the 14 weeks must give each regular game once: none missed between two weeks, none
    // listed in both.
    EXPECT_EQ(all, 12u * 28u);
}

TEST(NationalGames, carries_the_line_and_the_rivalry_of_a_played_game) {
    Db db = scheduled_league();
    const NationalGame g = week_of(db, 14).back();
    // The six numbers all differ, so two swapped columns would show, and the 0 errors must come
    // back as a set value and not as null.
    exec_ok(db, fmt::format("UPDATE games SET home_runs = 4, away_runs = 5, home_hits = 9, "
                            "away_hits = 11, home_errors = 0, away_errors = 2 WHERE id = {}",
                            g.id));
    exec_ok(db, fmt::format("INSERT INTO rivalries (program_a, program_b, since, heat) "
                            "VALUES ({}, {}, 2020, 1.0)",
                            std::min(g.home_id, g.away_id), std::max(g.home_id, g.away_id)));
    // Results do not affect the order, so the same game is still last; the id check confirms it
    // before the line is compared.
    const NationalGame played = week_of(db, 14).back();
    EXPECT_EQ(played.id, g.id);
    EXPECT_EQ(std::tuple(played.home_runs, played.away_runs, played.home_hits, played.away_hits,
                         played.home_errors, played.away_errors),
              std::tuple(Runs(4u), Runs(5u), Runs(9u), Runs(11u), Runs(0u), Runs(2u)));
    EXPECT_TRUE(played.rival);
}

TEST(ScheduleCommands, answer_their_keys_in_order) {
    OpenSave save{"league", scheduled_league()};
    // Ids ascend with the days, so game 1 is on the first Tuesday and heads its home program's
    // schedule as well as the week's list.
    exec_ok(save.conn,
            "UPDATE games SET home_runs = 3, away_runs = 1, home_hits = 6, "
            "away_hits = 4, home_errors = 1, away_errors = 0 WHERE id = 1");
    const auto [day, home_id, away_id] =
        *save.conn.one<std::tuple<std::int32_t, std::int64_t, std::int64_t>>(
            "SELECT day, home_id, away_id FROM games WHERE id = 1");
    const std::string home =
        *save.conn.one<std::string>("SELECT school FROM programs WHERE id = ?1", home_id);
    const std::string away =
        *save.conn.one<std::string>("SELECT school FROM programs WHERE id = ?1", away_id);

    auto schedule = schedule_command(save, home_id);
    ASSERT_TRUE(schedule) << schedule.error().text();
    // Only the first object and the opening of the second are compared, which fixes the key order
    // without spelling out the season. Doubled braces are literal braces to the formatter.
    EXPECT_TRUE(json::write(*schedule).starts_with(fmt::format(
        "[{{\"id\":1,\"day\":{},\"week\":1,\"weekday\":\"Tue\",\"stage\":\"regular\","
        "\"home\":true,\"conference\":false,\"opponent_id\":{},\"opponent\":\"{}\","
        "\"runs_for\":3,\"runs_against\":1,\"managed\":false,\"rival\":false,\"won\":true}},"
        "{{\"id\":",
        day, away_id, away)))
        << json::write(*schedule);
    // The visitors' first game is the played one, so the null results are searched for anywhere in
    // the answer: without a score, won is null and not false.
    auto unplayed = schedule_command(save, away_id);
    ASSERT_TRUE(unplayed);
    EXPECT_NE(json::write(*unplayed).find(
                  "\"runs_for\":null,\"runs_against\":null,\"managed\":false,\"rival\":false,"
                  "\"won\":null"),
              std::string::npos);

    auto week = national_games_command(save, 1);
    ASSERT_TRUE(week) << week.error().text();
    EXPECT_TRUE(json::write(*week).starts_with(fmt::format(
        "[{{\"id\":1,\"day\":{},\"week\":1,\"weekday\":\"Tue\",\"home_id\":{},\"home\":\"{}\","
        "\"away_id\":{},\"away\":\"{}\",\"home_runs\":3,\"away_runs\":1,\"home_hits\":6,"
        "\"away_hits\":4,\"home_errors\":1,\"away_errors\":0,\"conference\":false,"
        "\"rival\":false,\"home_won\":true}},{{\"id\":2,",
        day, home_id, home, away_id, away)))
        << json::write(*week);
    // A week or program with no games answers an empty list through the commands as well.
    EXPECT_EQ(json::write(*national_games_command(save, 0)), "[]");
    EXPECT_EQ(json::write(*schedule_command(save, 12345)), "[]");
}

// A stored tie goes to the away side, as the standings count it.
TEST(ScheduleCommands, won_follows_the_one_rule_for_a_stored_score) {
    struct Case {
        const char* name;
        bool home;
        std::uint32_t runs_for, runs_against;
        bool won;
    };
    // The ties are the telling cases: 3 to 3 is a loss at home and a win away, so comparing the
    // two run counts is not enough without the side.
    const Case cases[] = {
        {"won at home", true, 5, 2, true},
        {"lost away", false, 1, 4, false},
        {"tied at home", true, 3, 3, false},
        {"tied away", false, 3, 3, true},
    };
    for (const Case& c : cases) {
        // The other fields keep their defaults; won needs just the side and the two run counts.
        ScheduleRow row;
        row.home = c.home;
        row.runs_for = c.runs_for;
        row.runs_against = c.runs_against;
        EXPECT_EQ(*schedule_row_json(row).find("won"), json::Value(c.won)) << c.name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
