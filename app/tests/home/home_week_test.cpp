// The home week: which games make the week, the probable starters' cards and
// the RPI path, over the twelve-program league and small hand-made seasons.
#include "home/home_week.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/postseason/rpi.hpp"
#include "season/schedule_store.hpp"
#include "season/standings.hpp"
#include "support/league_fixture.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x40e1ULL;

// Builds a world save from the twelve-program universe and has ensure_schedule fill in its games.
// The check is an EXPECT, since gtest's ASSERT macros can't be used in a function that returns a
// value; a failed schedule is reported and the database is still handed back.
Db scheduled_league() {
    Db db = test::world_save(kSeed, test::twelve_universe());
    auto r = ensure_schedule(db);
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

// On failure this records the error and hands back an empty HomeWeek, so the calling test runs on.
// Callers that index into games or rpi therefore check the size first, or use at().
HomeWeek week_of(Db& db, std::int64_t program_id) {
    auto r = home_week(db, program_id);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : HomeWeek{};
}

// The smallest id gives a program that is the same on each run for a fixed seed. Both dereferences
// of the answer need at least one program in the save.
std::int64_t first_program(Db& db) {
    return *db.one<std::int64_t>("SELECT MIN(id) FROM programs");
}

// The label follows the playing year minus the high school class: 2027 - 2026 = 1 is FR and 2027 -
// 2023 = 4 is SR. A difference of 5, 0 or -3 is outside the four classes and gives "--".
TEST(HomeWeek, starter_class_counts_years_out_of_high_school) {
    struct Case {
        std::int64_t hs_class;
        std::string_view label;
    };
    // The last row is 2^32 + 1 years back. Its low 32 bits are 1, and the label expected for it is
    // the one for a difference of 1.
    for (const Case& c : std::vector<Case>{{2026, "FR"},
                                           {2025, "SO"},
                                           {2024, "JR"},
                                           {2023, "SR"},
                                           {2022, "--"},
                                           {2027, "--"},
                                           {2030, "--"},
                                           {2027 - (std::int64_t{1} << 32) - 1, "FR"}})
        EXPECT_EQ(starter_class(2027, c.hs_class), c.label) << c.hs_class;
}

// No game has been played yet, so the answer must be the program's own first week with games, and
// the RPI path has no week to rank.
TEST(HomeWeek, before_the_first_game_the_first_week_and_no_rpi) {
    Db db = scheduled_league();
    const std::int64_t program = first_program(db);
    const HomeWeek week = week_of(db, program);
    ASSERT_FALSE(week.games.empty());
    EXPECT_TRUE(week.rpi.empty());
    const auto first_day = *db.one<std::int32_t>(
        "SELECT MIN(day) FROM games WHERE year = 2027 AND (home_id = ?1 OR away_id = ?1)", program);
    // Weeks are blocks of seven days from day 0, found by integer division: days 0 to 6 give 0 and
    // day 13 gives 1. Both sides are divided, so the count takes in the whole block around the
    // first game and not just the days after it.
    const auto in_week = *db.one<std::int64_t>(
        "SELECT COUNT(*) FROM games WHERE year = 2027 AND (home_id = ?1 OR away_id = ?1) AND "
        "day / 7 = ?2 / 7",
        program, first_day);
    EXPECT_EQ(week.games.size(), static_cast<std::size_t>(in_week));
    for (const HomeGame& g : week.games) {
        // Week numbers in the answer start at 1 while the division starts at 0, hence the added
        // one: a first game on day 3 is in week 3 / 7 + 1 = 1.
        EXPECT_EQ(g.week, first_day / 7 + 1);
        EXPECT_EQ(g.stage, Stage::Regular);
        EXPECT_NE(g.opponent_id, program);
        EXPECT_NE(g.ours.player_id, g.theirs.player_id);
        // The four counts are unsigned and can't cancel out, so one sum of zero shows that the
        // starter has no record yet.
        EXPECT_EQ(g.ours.w + g.ours.l + g.ours.outs + g.ours.er, 0u);
        // The owner is looked up in the players table, which shows that "ours" is the asked
        // program's pitcher whether it plays at home or away.
        const auto own =
            *db.one<std::int64_t>("SELECT program_id FROM players WHERE id = ?1", g.ours.player_id);
        EXPECT_EQ(own, program);
        EXPECT_NE(g.ours.class_label, "");
    }
}

TEST(HomeWeek, a_postseason_game_stands_alone_and_ends_a_regular_week) {
    Db db = scheduled_league();
    const std::int64_t program = first_program(db);
    using Row = std::tuple<std::int64_t, std::int32_t>;
    // The day comes before the id in the sort, so games[0] is the program's next game and games[1]
    // the one after it. The test then changes their stages one at a time.
    const auto games = *db.all<Row>(
        "SELECT id, day FROM games WHERE year = 2027 AND (home_id = ?1 OR away_id = ?1) "
        "ORDER BY day, id LIMIT 2",
        program);
    ASSERT_EQ(games.size(), 2u);

    // With the second game in the postseason, the week has to stop before it and keep just the
    // regular game in front.
    test::exec_ok(db, fmt::format("UPDATE games SET stage = 'regional' WHERE id = {}",
                                  std::get<0>(games[1])));
    const HomeWeek cut = week_of(db, program);
    ASSERT_EQ(cut.games.size(), 1u);
    EXPECT_EQ(cut.games[0].game_id, std::get<0>(games[0]));

    // Now the next game is itself a postseason one. It is answered alone, although the game after
    // it is also in the postseason.
    test::exec_ok(
        db, fmt::format("UPDATE games SET stage = 'super' WHERE id = {}", std::get<0>(games[0])));
    const HomeWeek alone = week_of(db, program);
    ASSERT_EQ(alone.games.size(), 1u);
    EXPECT_EQ(alone.games[0].stage, Stage::Super);
    // A postseason game gets its week number from its day in the same way as a regular one.
    EXPECT_EQ(alone.games[0].week, std::get<1>(games[0]) / 7 + 1);
}

TEST(HomeWeek, starter_card_counts_the_years_lines) {
    Db db = scheduled_league();
    const std::int64_t program = first_program(db);
    const HomeWeek week = week_of(db, program);
    ASSERT_FALSE(week.games.empty());
    // The probable starter is taken from the answer, so the lines below belong to a pitcher who is
    // known to have a card. No line exists for him until the helper stores one.
    const std::int64_t pitcher = week.games[0].ours.player_id;
    // Two of his program's games, as the game stores lines.
    const auto game = *db.one<std::int64_t>(
        "SELECT MIN(id) FROM games WHERE year = 2027 AND (home_id = ?1 OR away_id = ?1)", program);
    // The smallest and the largest id give two different games, provided the program has more than
    // one in the year.
    const auto other = *db.one<std::int64_t>(
        "SELECT MAX(id) FROM games WHERE year = 2027 AND (home_id = ?1 OR away_id = ?1)", program);
    // Stores one outing and marks the year for the pitcher. The er value fills both the r and er
    // columns, and an empty decision becomes NULL, which stands for no decision. The ASSERTs
    // inside leave only the lambda, not the test.
    auto line = [&](std::int64_t g, std::int32_t outs, std::int32_t er, const char* decision) {
        auto r = db.execute(
            "INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, "
            "h, r, er, bb, so, hbp, hr, decision) VALUES (?1, ?2, ?3, 0, ?4, 20, 80, 5, ?5, ?5, 1, "
            "4, 0, 0, NULLIF(?6, ''))",
            g, pitcher, program, outs, er, decision);
        ASSERT_TRUE(r) << r.error().text();
        // The helper runs twice for the same pitcher and year, so the second insert must pass over
        // a row that is already there.
        r = db.execute("INSERT OR IGNORE INTO player_box_years VALUES (?1, 2027, ?2)", pitcher,
                       program);
        ASSERT_TRUE(r) << r.error().text();
    };
    // The card should add up both outings: 21 + 10 = 31 outs and 2 + 4 = 6 earned runs. The one
    // "W" gives a win, and the line without a decision adds neither a win nor a loss.
    line(game, 21, 2, "W");
    line(other, 10, 4, "");
    auto card = load_starter_card(db, pitcher, 2027);
    ASSERT_TRUE(card) << card.error().text();
    EXPECT_EQ(card->w, 1u);
    EXPECT_EQ(card->l, 0u);
    EXPECT_EQ(card->outs, 31u);
    EXPECT_EQ(card->er, 6u);
    // A year without lines is a valid card of zeros, unlike the unknown player below, who gives an
    // error.
    auto next_year = load_starter_card(db, pitcher, 2028);
    ASSERT_TRUE(next_year);
    EXPECT_EQ(next_year->outs, 0u);

    EXPECT_FALSE(load_starter_card(db, 987654321, 2027));
}

// Scores come first here so that the cases read as results; FinishedGame itself begins with the
// stage and the venue. The runs are seen from the program's side, so fg(2, 3, false) is a road
// loss.
FinishedGame fg(std::uint32_t runs_for, std::uint32_t runs_against, bool home = true,
                Stage stage = Stage::Regular) {
    return {stage, home, runs_for, runs_against};
}

TEST(HomeWeek, venue_record_counts_regular_games_at_that_venue) {
    struct Case {
        const char* name;
        std::vector<FinishedGame> games;
        bool home;
        VenueRecord record;
    };
    // In the third case 5-2 and 3-0 are home wins, 1-4 is a home loss and the 9-1 road win is
    // passed over, which leaves 2-1. In the fourth only the 2-3 road loss counts: the 6-1 game is
    // a regional and the 7-0 game was at home.
    const std::vector<Case> cases = {
        {"nothing before the first game", {}, true, {0, 0}},
        {"nothing when only road games were played", {fg(5, 2, false)}, true, {0, 0}},
        {"home games won and lost", {fg(5, 2), fg(1, 4), fg(3, 0), fg(9, 1, false)}, true, {2, 1}},
        {"road games only, postseason left out",
         {fg(2, 3, false), fg(6, 1, false, Stage::Regional), fg(7, 0)},
         false,
         {0, 1}},
        {"conference tournament left out", {fg(4, 1, true, Stage::Conference)}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const VenueRecord r = venue_record(c.games, c.home);
        EXPECT_EQ(std::pair(r.w, r.l), std::pair(c.record.w, c.record.l)) << c.name;
    }
}

TEST(HomeWeek, venue_records_of_both_sides_follow_the_stored_games) {
    Db db = scheduled_league();
    const std::int64_t program = first_program(db);
    // Play the league's first week; the answer's week is then the second.
    const auto first_day = *db.one<std::int32_t>("SELECT MIN(day) FROM games WHERE year = 2027");
    // Scores come from the game id, so they are fixed but varied: id 8 gives 1-0 and id 2 gives a
    // 2-2 tie. The division keeps to the league's first week and leaves later games unplayed.
    test::exec_ok(db, fmt::format("UPDATE games SET home_runs = id % 7, away_runs = id % 4 WHERE "
                                  "year = 2027 AND day / 7 = {} / 7",
                                  first_day));
    const HomeWeek week = week_of(db, program);
    ASSERT_FALSE(week.games.empty());
    // Works out a side's record at one venue straight from the table, as a second opinion on the
    // answer. The win test compares two truth values: at home a side wins when the home score is
    // higher, on the road when it isn't, so a 2-2 tie is a road win and a home loss. COALESCE is
    // there because SUM over no rows is NULL.
    const auto at = [&](std::int64_t side, bool home) {
        const auto [w, n] = *db.one<std::tuple<std::uint32_t, std::uint32_t>>(
            "SELECT COALESCE(SUM((home_runs > away_runs) = (home_id = ?1)), 0), COUNT(*) FROM "
            "games WHERE year = 2027 AND stage = 'regular' AND home_runs IS NOT NULL AND "
            "CASE WHEN ?2 THEN home_id ELSE away_id END = ?1",
            side, home);
        return std::pair(w, n - w);
    };
    const auto own = *db.one<std::uint32_t>(
        "SELECT COUNT(*) FROM games WHERE year = 2027 AND home_runs IS NOT NULL AND "
        "(home_id = ?1 OR away_id = ?1)",
        program);
    // The form covers at most ten games, so a program that has played fewer has its own count as
    // n.
    EXPECT_EQ(week.last_ten.n, std::min(own, 10u));
    // Zero is the streak of a program without finished games, so this also needs the program to
    // have played in that first week.
    EXPECT_NE(week.streak, 0);
    for (const HomeGame& g : week.games) {
        EXPECT_EQ(std::pair(g.ours_venue.w, g.ours_venue.l), at(program, g.home));
        // The opponent is at the other venue, so its record is taken with the flag turned round:
        // when we are at home, its road record counts.
        EXPECT_EQ(std::pair(g.theirs_venue.w, g.theirs_venue.l), at(g.opponent_id, !g.home));
    }
}

// Programs 1-4 in one conference; finished games placed on chosen days.
Db small_season() {
    Db db = test::memory_save();
    // The year here has to match the 2027 that finished() writes, or the games would belong to
    // another season.
    test::insert_game_row(db, 3, 2027, "regular_season");
    test::exec_ok(db, "INSERT INTO conferences (id, name, abbrev) VALUES (1, 'One', 'C1')");
    // The ids are set by hand because the tests name programs 1 to 4 directly. No players are
    // added and no unplayed games are stored.
    for (int id = 1; id <= 4; ++id)
        test::exec_ok(
            db, fmt::format("INSERT INTO programs (id, conference_id, school, nickname, city, "
                            "state, lat, lon, prestige, roster_limit) VALUES ({0}, 1, "
                            "'School {0}', 'Owls', 'Town', 'ST', 0, 0, 50, 34)",
                            id));
    return db;
}

// Stores one game with its final score. Home comes before away in both the ids and the runs. The
// row id is left to the database, so a test can store games in an order that differs from their
// days.
void finished(Db& db, std::int32_t day, std::int64_t home, std::int64_t away, int home_runs,
              int away_runs, std::string_view stage = "regular") {
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, home_id, away_id, home_runs, away_runs) VALUES "
        "(2027, ?1, ?2, ?3, ?4, ?5, ?6)",
        day, stage, home, away, home_runs, away_runs);
    ASSERT_TRUE(r) << r.error().text();
}

TEST(HomeWeek, rpi_path_skips_weeks_without_games_and_days_outside_the_season) {
    Db db = small_season();
    // Days 1 and 2 are in week 1, and days 15 and 16 are in week 15 / 7 + 1 = 3. Week 2 has no
    // games and must not show up as a point on the path.
    finished(db, 1, 1, 2, 5, 3);
    finished(db, 2, 3, 4, 1, 6);
    finished(db, 15, 2, 3, 4, 4);  // a tie is a home loss
    finished(db, 16, 4, 1, 2, 7);
    // Day 98 would be week 98 / 7 + 1 = 15.
    finished(db, 98, 1, 3, 9, 0);  // past the regular season's last week
    // Integer division rounds towards zero, so -1 / 7 is 0 and plain arithmetic would put this
    // game in week 1. It has to be kept out by its day.
    finished(db, -1, 1, 4, 9, 0);  // before its first
    // The day is within week 3, so only the stage keeps this game out of the ranking.
    finished(db, 20, 1, 2, 0, 9, "conference");

    std::vector<TeamGame> so_far;
    // RPI input has two rows for a game, one from each team's view, with the result and the home
    // flag turned round in the second.
    auto add = [&](std::int64_t h, std::int64_t a, bool home_won) {
        so_far.push_back({h, a, home_won, true});
        so_far.push_back({a, h, !home_won, false});
    };
    add(1, 2, true);
    add(3, 4, false);
    // Ranks are taken from the games so far, not from one week alone: this call sees two games and
    // the later one sees all four.
    const RankMap after_one = rpi_ranks(so_far);
    add(2, 3, false);
    add(4, 1, false);
    const RankMap after_three = rpi_ranks(so_far);

    for (std::int64_t program = 1; program <= 4; ++program) {
        const HomeWeek week = week_of(db, program);
        // Nothing is left to play, so there is no week of games, yet the path of past ranks is
        // still answered.
        EXPECT_TRUE(week.games.empty());
        ASSERT_EQ(week.rpi.size(), 2u) << program;
        EXPECT_EQ(week.rpi[0].week, 1);
        EXPECT_EQ(week.rpi[0].rank, static_cast<std::uint32_t>(after_one.at(program)));
        EXPECT_EQ(week.rpi[1].week, 3);
        EXPECT_EQ(week.rpi[1].rank, static_cast<std::uint32_t>(after_three.at(program)));
    }
    // An unknown program is no error here; it just has an empty path.
    EXPECT_TRUE(week_of(db, 99).rpi.empty());
}

TEST(HomeWeek, equal_rpi_ranks_the_smaller_id_first) {
    Db db = small_season();
    // Two mirror-image pairs: 1 and 3 have equal RPI, as have 2 and 4.
    finished(db, 0, 1, 2, 5, 3);
    finished(db, 0, 3, 4, 5, 3);
    // Index p - 1 holds the rank of program p. Winners 1 and 3 take ranks 1 and 2, losers 2 and 4
    // take 3 and 4, which reads {1, 3, 2, 4} in id order. Using at(0) makes a missing path throw
    // instead of reading past the end.
    std::vector<std::uint32_t> ranks;
    for (std::int64_t p = 1; p <= 4; ++p)
        ranks.push_back(week_of(db, p).rpi.at(0).rank);
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1, 3, 2, 4}));
}

TEST(HomeWeek, answer_keys_in_order) {
    HomeWeek week;
    // The fields are filled by position, and most values differ so that two swapped fields would
    // show in the text. The last two pairs are the venue records, ours and then theirs.
    HomeGame g{7, 3, 1, "Thu", Stage::Regular, true, false, 9, {}, {}, {2, 1}, {0, 3}};
    g.ours = {11, "Al", "Bo", "Town", "ST", "SO", "R", 1, 2, 30, 4};
    g.theirs = {12, "Cy", "Di", "City", "TX", "--", "L", 0, 0, 0, 0};
    week.games.push_back(g);
    week.rpi.push_back({1, 5});
    week.streak = -2;
    week.last_ten = {6, 4, 10};
    // The whole text is compared, so the key names and their order are fixed along with the
    // values. Note that class_label is written as "class" and that a losing streak is a negative
    // number.
    EXPECT_EQ(json::write(home_week_json(week)),
              R"({"games":[{"game_id":7,"day":3,"week":1,"weekday":"Thu","stage":"regular",)"
              R"("home":true,"conference":false,"opponent_id":9,)"
              R"("ours":{"player_id":11,"first_name":"Al","last_name":"Bo","hometown":"Town",)"
              R"("home_state":"ST","class":"SO","throws":"R","w":1,"l":2,"outs":30,"er":4},)"
              R"("theirs":{"player_id":12,"first_name":"Cy","last_name":"Di","hometown":"City",)"
              R"("home_state":"TX","class":"--","throws":"L","w":0,"l":0,"outs":0,"er":0},)"
              R"("ours_venue":{"w":2,"l":1},"theirs_venue":{"w":0,"l":3}}],)"
              R"("rpi":[{"week":1,"rank":5}],"streak":-2,"last_ten":{"w":6,"l":4,"n":10}})");
}

TEST(HomeWeek, form_reads_the_games_in_day_order_with_the_postseason) {
    Db db = small_season();
    finished(db, 5, 1, 2, 0, 3);  // a loss, stored before the earlier win
    finished(db, 1, 1, 3, 5, 0);
    finished(db, 30, 4, 1, 1, 2, "regional");  // a road win
    const HomeWeek week = week_of(db, 1);
    // By day the results are win, loss, win, so the streak is 1. Read in stored order they would
    // be loss, win, win, and the streak would be 2.
    EXPECT_EQ(week.streak, 1);
    EXPECT_EQ(std::tuple(week.last_ten.w, week.last_ten.l, week.last_ten.n),
              std::tuple(2u, 1u, 3u));
    EXPECT_EQ(week_of(db, 99).streak, 0);
}

TEST(HomeWeek, form_is_the_standings_form_with_tied_scores) {
    Db db = small_season();
    // Twelve games over the four programs, ties at home and on the road, the
    // last two in the postseason; program 1's tenth game back is a win.
    const std::vector<std::tuple<std::int32_t, std::int64_t, std::int64_t, int, int>> games = {
        {0, 1, 2, 0, 4}, {1, 3, 1, 2, 5}, {2, 1, 4, 3, 2},  {3, 2, 1, 1, 1},
        {4, 1, 3, 6, 2}, {5, 4, 1, 0, 2}, {6, 1, 2, 2, 2},  {7, 3, 1, 4, 4},
        {8, 1, 4, 1, 0}, {9, 2, 1, 5, 3}, {10, 1, 3, 7, 7}, {11, 4, 1, 2, 2},
    };
    // Days 10 and 11 become regionals, so the form must cross from the regular season into the
    // postseason.
    for (const auto& [day, home, away, home_runs, away_runs] : games)
        finished(db, day, home, away, home_runs, away_runs, day < 10 ? "regular" : "regional");
    // The standings work out the same form, and here they are the yardstick: the two must agree
    // for every program in the table, ties included.
    auto table = build_standings(db, 2027);
    ASSERT_TRUE(table) << table.error().text();
    for (const ConferenceStandings& c : *table)
        for (const StandingsRow& r : c.rows) {
            const HomeWeek week = week_of(db, r.program_id);
            EXPECT_EQ(week.streak, r.streak) << r.program_id;
            EXPECT_EQ(std::tuple(week.last_ten.w, week.last_ten.l, week.last_ten.n),
                      std::tuple(r.last10.wins, r.last10.losses, r.last10.wins + r.last10.losses))
                << r.program_id;
            if (r.program_id == 1) {
                // L W W W W W L W W L L W: the ties at home lost, on the road won.
                EXPECT_EQ(r.last10, (WinLoss{7, 3}));
                // The last ten are days 2 to 11, with losses on days 6, 9 and 10. Without the
                // regionals the record would also be 7-3, but the streak would be -1 after the
                // loss on day 9, so this line shows that they count.
                EXPECT_EQ(r.streak, 1);
            }
        }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
