// The box score of a played game: a whole engine game read back, the
// linescore text, names, dates and what an unplayed or damaged game answers.
#include "results/box_score.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <tuple>

#include "engine/rng.hpp"
#include "engine/sim/play_game.hpp"
#include "results/game_result.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::exec_ok;

// Sides, results and box teams put the away side at index 0 and the home side at index 1, while
// add_game and ScheduledGame take the home program first. Check the order whenever these two ids
// are passed on.
constexpr std::int64_t kAway = 2;
constexpr std::int64_t kHomeSide = 1;

// The hand-made sides' players on their programs: away ids from 101, home
// ids from 201.
void add_side_players(Db& db, const Side& side, std::int64_t program) {
    // Bench and bullpen are added along with the starters, because the engine may bring any of
    // them in and the box score needs a name for each player with a line.
    for (const LineupEntry& e : side.lineup)
        add_player(db, e.hitter.id, program, position_text(e.position));
    add_player(db, side.starter.id, program, "SP");
    for (const Pitcher& p : side.bullpen)
        add_player(db, p.id, program, "RP");
    for (const Hitter& h : side.bench)
        add_player(db, h.id, program, "LF");
}

// An engine game between the two sides on a new game of day 13, stored as
// the day simulator stores it.
struct PlayedGame {
    // Declared before the constructor body needs it: the save exists first, then the players, then
    // the game row whose id the stored result refers to.
    Db db = test::stats_save();
    std::int64_t id = 0;
    GameResult result;

    // The seed alone decides how the game goes, so a failing seed can be played again exactly.
    explicit PlayedGame(std::uint64_t seed = 7) {
        const std::array<Side, 2> sides = gameday_test::varied_sides();
        add_side_players(db, sides[0], kAway);
        add_side_players(db, sides[1], kHomeSide);
        // Both scores are left null, which makes this an unplayed game until store_game_result
        // fills it in below.
        id = add_game(db, kHomeSide, kAway, std::nullopt, std::nullopt, 13);
        Rng rng = rng_from_key(seed);
        result = play_game(sides[0], sides[1], Stage::Regular, rng);
        // The plays are not kept, so the box score read back later cannot depend on them.
        auto stored = store_game_result(db, ScheduledGame{id, Stage::Regular, kHomeSide, kAway, 13},
                                        result, KeepPlays::No);
        EXPECT_TRUE(stored) << test::error_text(stored);
    }
};

// On an error the failure is recorded and an empty box returned, so callers can go on comparing
// fields. Tests that expect an error call box_score themselves.
BoxScore box_of(Db& db, std::int64_t id) {
    auto box = box_score(db, id);
    EXPECT_TRUE(box) << test::error_text(box);
    return box ? *box : BoxScore{};
}

TEST(BoxScore, a_played_games_lines_add_up_to_its_line_score) {
    // Three different games, so that the sums are not confirmed by one lucky score.
    for (std::uint64_t seed : {1u, 7u, 99u}) {
        PlayedGame g(seed);
        const BoxScore box = box_of(g.db, g.id);
        // Day 13 is the last day of the second week: 13 / 7 + 1 = 2, and a remainder of 6 counted
        // from Monday is Sunday.
        EXPECT_EQ(std::tuple(box.id, box.year, box.week, box.weekday, box.stage),
                  std::tuple(g.id, test::kStatsYear, 2, std::string("Sun"), Stage::Regular));
        for (std::size_t s = 0; s < 2; ++s) {
            const BoxTeam& team = box.teams[s];
            const BoxTeam& other = box.teams[1 - s];
            EXPECT_EQ(team.program_id, s == 0 ? kAway : kHomeSide);
            EXPECT_EQ(team.school, s == 0 ? "School 02" : "School 01");
            EXPECT_EQ(team.nickname, "Owls");
            EXPECT_EQ(team.runs, g.result.runs[s]);
            EXPECT_EQ(team.hits, g.result.hits[s]);
            EXPECT_EQ(team.errors, g.result.errors[s]);
            EXPECT_EQ(team.innings, g.result.innings[s]);
            // The start value is 0u so that the sum is unsigned like the innings and the runs it
            // is compared with.
            EXPECT_EQ(std::accumulate(team.innings.begin(), team.innings.end(), 0u), team.runs);

            std::uint32_t runs = 0, hits = 0, allowed_runs = 0, allowed_hits = 0;
            for (const BoxBattingRow& b : team.batting) {
                runs += b.r;
                hits += b.h;
            }
            // A team's runs and hits are charged to the pitchers of the other side, so its batting
            // lines are checked against the opponent's pitching lines.
            for (const BoxPitchingRow& p : other.pitching) {
                allowed_runs += p.r;
                allowed_hits += p.h;
            }
            EXPECT_EQ(runs, team.runs) << seed;
            EXPECT_EQ(hits, team.hits) << seed;
            EXPECT_EQ(allowed_runs, team.runs) << seed;
            EXPECT_EQ(allowed_hits, team.hits) << seed;

            // Slot order and order of appearance, as played.
            ASSERT_EQ(team.batting.size(), g.result.batting[s].size());
            // The engine's result already holds the lines in the right order, so comparing ids one
            // by one also catches rows that are complete but sorted differently.
            for (std::size_t i = 0; i < team.batting.size(); ++i)
                EXPECT_EQ(team.batting[i].player_id, g.result.batting[s][i].id);
            ASSERT_EQ(team.pitching.size(), g.result.pitching[s].size());
            for (std::size_t i = 0; i < team.pitching.size(); ++i)
                EXPECT_EQ(team.pitching[i].player_id, g.result.pitching[s][i].id);
            // The fixture names players by id when no name is given, so the expected text can be
            // built from the id alone.
            EXPECT_EQ(team.batting[0].name, fmt::format("S. Player{}", team.batting[0].player_id));
            EXPECT_FALSE(team.batting[0].entered);
        }
        // One winner and one loser among the pitchers.
        std::string decisions;
        // Decisions of both teams go into one string, with a dash for a pitcher without one. The
        // winner and the loser pitch for different sides, so counting per team would not do.
        for (const BoxTeam& team : box.teams)
            for (const BoxPitchingRow& p : team.pitching)
                decisions += p.decision.value_or("-");
        EXPECT_EQ(std::count(decisions.begin(), decisions.end(), 'W'), 1) << decisions;
        EXPECT_EQ(std::count(decisions.begin(), decisions.end(), 'L'), 1) << decisions;
    }
}

TEST(BoxScore, linescore_text_reads_into_innings) {
    using Innings = std::vector<std::uint32_t>;
    // The first bar separates away from home. Fields that are empty or not a whole number are
    // dropped without leaving a gap, so "1,,2" reads as two innings. The last number that fits,
    // 4294967295, is kept while 4294967296, -1, a lone plus sign and 12a are dropped, and anything
    // after a second bar is ignored. A home side with one inning fewer is normal: it does not bat
    // in the last inning when already ahead.
    const struct {
        const char* text;
        Innings away, home;
    } rows[] = {
        {"0,1,0|2,0", {0, 1, 0}, {2, 0}},
        {"0,0,0,1,0,0,0,2,0|1,0,0,0,0,0,0,0",
         {0, 0, 0, 1, 0, 0, 0, 2, 0},
         {1, 0, 0, 0, 0, 0, 0, 0}},
        {"0,0,0,0,0,0,0,0,0,0,1|0,0,0,0,0,0,0,0,0,0,0",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"3,1,4", {3, 1, 4}, {}},
        {"1,,2|+3,x", {1, 2}, {3}},
        {"-1,+,4294967296,4294967295,12a|1|2", {4294967295u}, {1}},
        {"|", {}, {}},
        {"", {}, {}},
    };
    for (const auto& row : rows) {
        const auto innings = parse_linescore(row.text);
        EXPECT_EQ(innings[0], row.away) << row.text;
        EXPECT_EQ(innings[1], row.home) << row.text;
    }
}

TEST(BoxScore, the_star_is_the_best_line_the_earlier_on_equal_scores) {
    // {h, doubles, triples, hr, rbi, r, bb, sb} a row; a row's player id is
    // its place, from 1.
    using Line = std::array<std::uint32_t, 8>;
    // A hit counts 1 and a double adds 1 more, so two singles and one double both come to 2 in the
    // equal-scores case, and the earlier of them, row 2, is the star. The row of zeros before them
    // shows that the first row does not win merely by its place.
    const struct {
        const char* name;
        std::vector<Line> lines;
        std::optional<std::int64_t> star;
    } cases[] = {
        {"no batting lines", {}, std::nullopt},
        {"a home run over two singles", {{2, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 1, 1, 0, 0}}, 2},
        {"equal scores keep the earlier row",
         {{0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}},
         2},
        // A run, a walk and a steal weigh half each: 1.5 beats a single.
        {"halves add up", {{1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 1}}, 2},
        {"a triple weighs a double and a run batted in",
         {{1, 0, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 1, 0, 0, 0}},
         1},
    };
    for (const auto& c : cases) {
        std::vector<BoxBattingRow> rows;
        for (const Line& l : c.lines) {
            BoxBattingRow b;
            // Fills the fields in the order of the Line columns listed above, so a column added or
            // moved there has to be changed here too.
            std::tie(b.h, b.doubles, b.triples, b.hr, b.rbi, b.r, b.bb, b.sb) =
                std::tuple(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
            // Taken before the push, so the first row gets id 1. The star is reported as this
            // player id and not as an index into the rows.
            b.player_id = static_cast<std::int64_t>(rows.size()) + 1;
            rows.push_back(b);
        }
        EXPECT_EQ(star_batter(rows), c.star) << c.name;
    }
}

TEST(BoxScore, a_name_is_the_first_letter_and_the_last_name) {
    EXPECT_EQ(box_name("Ann", "Able"), "A. Able");
    // The initial is a whole character and not a byte: É takes two bytes in UTF-8, and cutting
    // after the first would leave broken text.
    EXPECT_EQ(box_name("Émile", "Zola"), "É. Zola");
    // With an empty first name a space stands where the letter would be, so the period and the
    // last name are still there.
    EXPECT_EQ(box_name("", "Zola"), " . Zola");
}

TEST(BoxScore, the_day_gives_the_week_and_weekday_in_every_stage) {
    Db db = test::stats_save();
    const struct {
        std::int32_t day;
        std::string_view stage;
        std::int32_t week;
        // Day 0 is the Monday of week 1, and the count runs on through the later stages without
        // starting again. Day 99 is 14 full weeks and 1 day, so Tuesday of week 15; day 130 is 18
        // weeks and 4 days, so Friday of week 19.
        std::string_view weekday;
    } rows[] = {{0, "regular", 1, "Mon"},
                {13, "regular", 2, "Sun"},
                {14, "regular", 3, "Mon"},
                {99, "conference", 15, "Tue"},
                {130, "final", 19, "Fri"}};
    for (const auto& row : rows) {
        // The scores 3 and 1 only make the game count as played, since box_score answers an error
        // for a game without them.
        const std::int64_t id = add_game(db, 1, 2, 3, 1, row.day, test::kStatsYear, row.stage);
        const BoxScore box = box_of(db, id);
        EXPECT_EQ(std::tuple(box.week, std::string_view(box.weekday), stage_text(box.stage)),
                  std::tuple(row.week, row.weekday, row.stage))
            << row.day;
    }
}

TEST(BoxScore, substitutes_decisions_and_pruned_lines) {
    Db db = test::stats_save();
    add_player(db, 10, 1, "CF", "Ann", "Able");
    add_player(db, 11, 1, "SS", "Ben", "Baker");
    add_player(db, 12, 1, "SP", "Cal", "Cole");
    add_player(db, 13, 1, "RP", "Dee", "Dunn");
    const std::int64_t id = add_game(db, 1, 2, 4, 3);
    // The innings agree with the score of 4 to 3 for the home side. The 9 home hits are
    // deliberately more than the batting lines below add up to, which shows that the team's hits
    // come from the games row.
    exec_ok(db, fmt::format("UPDATE games SET linescore = '1,0,2|0,0,4', home_hits = 9 "
                            "WHERE id = {}",
                            id));
    add_bat(db, {.game = id,
                 .player = 10,
                 .program = 1,
                 .position = "CF",
                 .slot = 1,
                 .pa = 4,
                 .ab = 3,
                 .r = 1,
                 .h = 2,
                 .doubles = 1,
                 .rbi = 1,
                 .bb = 1,
                 .sb = 1});
    // Inserted second but with the lower slot, so he has to be listed first. A runner who never
    // batted or fielded still gets a row, with no plate appearance and an empty position.
    add_bat(db, {.game = id,
                 .player = 11,
                 .program = 1,
                 .position = "",
                 .slot = 0,
                 .pa = 0,
                 .entered = "pinch_runner"});
    // The reliever is inserted before the starter, so only sorting by seq gives the order of
    // appearance.
    add_pitch(db, {.game = id,
                   .player = 13,
                   .program = 1,
                   .seq = 1,
                   .outs = 3,
                   .pitches = 14,
                   .decision = "W"});
    add_pitch(db, {.game = id,
                   .player = 12,
                   .program = 1,
                   .seq = 0,
                   .outs = 24,
                   .pitches = 101,
                   .h = 3,
                   .r = 3,
                   .er = 2});

    const BoxScore box = box_of(db, id);
    const BoxTeam& home = box.teams[1];
    EXPECT_EQ(box.teams[0].innings, (std::vector<std::uint32_t>{1, 0, 2}));
    EXPECT_EQ(home.hits, 9u);
    ASSERT_EQ(home.batting.size(), 2u);
    EXPECT_EQ(home.batting[0].name, "B. Baker");
    EXPECT_EQ(home.batting[0].entered, "pinch_runner");
    EXPECT_EQ(home.batting[0].position, "");
    // A starter has no value here, as opposed to an empty text, and that is how he is told apart
    // from a substitute.
    EXPECT_EQ(home.batting[1].entered, std::nullopt);
    EXPECT_EQ(std::tuple(home.batting[1].ab, home.batting[1].doubles, home.batting[1].sb),
              std::tuple(3u, 1u, 1u));
    ASSERT_EQ(home.pitching.size(), 2u);
    EXPECT_EQ(home.pitching[0].name, "C. Cole");
    EXPECT_EQ(home.pitching[0].decision, std::nullopt);
    EXPECT_EQ(home.pitching[0].pitches, 101u);
    EXPECT_EQ(home.pitching[1].decision, "W");
    // The away side has no stored lines, which gives two empty lists and no error.
    EXPECT_TRUE(box.teams[0].batting.empty() && box.teams[0].pitching.empty());

    // A new preseason pruned the lines; the line score stays.
    exec_ok(db, "DELETE FROM batting_lines; DELETE FROM pitching_lines");
    const BoxScore pruned = box_of(db, id);
    EXPECT_TRUE(pruned.teams[1].batting.empty() && pruned.teams[1].pitching.empty());
    // Runs and hits are still 4 and 9 without any line to add up, because both are held on the
    // games row.
    EXPECT_EQ(std::tuple(pruned.teams[1].runs, pruned.teams[1].hits), std::tuple(4u, 9u));
    EXPECT_EQ(pruned.teams[1].innings, (std::vector<std::uint32_t>{0, 0, 4}));
}

TEST(BoxScore, an_unplayed_or_damaged_game_answers_an_error) {
    Db db = test::stats_save();
    // The three games differ in one thing each: no score, nothing wrong, and a score whose line
    // score is removed below. The second is kept for the missing program at the end.
    const std::int64_t unplayed = add_game(db, 1, 2, std::nullopt, std::nullopt);
    const std::int64_t played = add_game(db, 1, 2, 2, 1);
    const std::int64_t no_line = add_game(db, 1, 2, 2, 1);
    exec_ok(db, fmt::format("UPDATE games SET linescore = NULL WHERE id = {}", no_line));

    const struct {
        std::int64_t id;
        std::string text;
    } rows[] = {
        {unplayed, fmt::format("save file is damaged: no played game {}", unplayed)},
        {4242, "save file is damaged: no played game 4242"},
        {no_line, "save file is damaged: games.linescore holds a null value"},
    };
    for (const auto& row : rows) {
        auto box = box_score(db, row.id);
        ASSERT_FALSE(box) << row.id;
        EXPECT_EQ(box.error().text(), row.text);
        EXPECT_TRUE(box.error().is_fault());
    }

    // A side whose program row is gone.
    exec_ok(db, "PRAGMA foreign_keys = OFF; DELETE FROM programs WHERE id = 2");
    // The game itself is intact and only its away program is missing. This comes last because all
    // three games are played by program 2, so deleting it earlier would disturb the other cases.
    auto box = box_score(db, played);
    ASSERT_FALSE(box);
    EXPECT_EQ(box.error().text(), "save file is damaged: missing a row of programs");
}

TEST(BoxScore, the_commands_answer_in_key_order) {
    PlayedGame g;
    // The save is moved out of the played game, so from here on only g.id may be used and not
    // g.db.
    OpenSave save{"box", std::move(g.db)};
    const json::Value v = *box_score_command(save, g.id);
    // Joins the keys in the order the object holds them, each followed by a space, so a key that
    // is added, dropped or moved changes the text. That is why the expected strings end in a
    // space.
    auto keys = [](const json::Value& o) {
        std::string out;
        for (const json::Member& m : o.as_object())
            out += m.key + " ";
        return out;
    };
    EXPECT_EQ(keys(v), "id year week weekday stage teams home_won ");
    const json::Value& away = v.find("teams")->as_array()[0];
    EXPECT_EQ(keys(away),
              "program_id school nickname runs hits errors innings batting pitching star ");
    EXPECT_EQ(keys(away.find("batting")->as_array()[0]),
              "player_id name position ab r h rbi bb so doubles triples hr sb entered ");
    EXPECT_EQ(keys(away.find("pitching")->as_array()[0]),
              "player_id name outs h r er bb so hr pitches decision ");
    // The first batter started the game, and his entered key is still present with a null value,
    // not left out.
    EXPECT_TRUE(away.find("batting")->as_array()[0].find("entered")->is_null());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
