// Team ranks: values, league means and ranks that share places.
#include "stats/team_ranks.hpp"

#include <gtest/gtest.h>

#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::Bat;
using test::exec_ok;
using test::kStatsYear;
using test::Pitch;

// Each program's team in one line per game: player 100 + p bats, player
// 200 + p pitches.
struct League {
    // Public, so tests can pass it to the ranking functions and change rows directly.
    Db db;
    // Programs are numbered from 1 to the count given. The player ids 100 + p and 200 + p stay
    // apart for up to 100 programs.
    explicit League(int programs) : db(test::stats_save(programs)) {
        for (int p = 1; p <= programs; ++p) {
            add_player(db, 100 + p, p, "1B");
            add_player(db, 200 + p, p, "SP");
        }
    }
    std::int64_t game(std::int64_t home, std::int64_t away) { return add_game(db, home, away); }
    // Takes the line by value and overwrites its game, player and program, so a test names just
    // the figures that matter. Whatever it sets in those three fields is lost.
    void bat(std::int64_t game, std::int64_t program, Bat b) {
        b.game = game;
        b.player = 100 + program;
        b.program = program;
        add_bat(db, b);
    }
    // Works like bat, but for the program's pitcher. A program with pitching lines alone is not
    // ranked, so most tests call bat as well.
    void pitch(std::int64_t game, std::int64_t program, Pitch p) {
        p.game = game;
        p.player = 200 + program;
        p.program = program;
        add_pitch(db, p);
    }
};

// An empty list is a valid answer, for a program that has not batted. A real error also returns an
// empty list but records a test failure, which tells the two apart.
std::vector<TeamRank> ranks_of(Db& db, std::int64_t program) {
    auto r = team_ranks(db, program, kStatsYear);
    EXPECT_TRUE(r) << test::error_text(r);
    return r ? *r : std::vector<TeamRank>{};
}

// Returns a reference into the list passed in, so the result must be used within the same
// expression or copied when that list is a temporary. An unknown key records a failure and falls
// back to the first row, so the list must not be empty.
const TeamRank& row(const std::vector<TeamRank>& ranks, std::string_view key) {
    for (const TeamRank& r : ranks)
        if (r.metric->key == key) return r;
    ADD_FAILURE() << "no row " << key;
    return ranks.front();
}

// Fixes both the order of the metrics, which is also the order of the answer, and their direction:
// a minus marks those where the lower value ranks higher.
TEST(TeamRanks, the_table_of_fourteen_metrics) {
    std::string keys;
    for (const RankMetric& m : kRankMetrics)
        keys += std::string(m.key) + (m.lower_is_better ? "- " : "+ ");
    EXPECT_EQ(keys, "rpg+ avg+ obp+ slg+ hr+ sb+ era- ra- whip- k9+ bb9- hr9- fpct+ e- ");
}

TEST(TeamRanks, nothing_to_rank_before_a_programs_first_game) {
    League l(3);
    EXPECT_TRUE(ranks_of(l.db, 1).empty());
    const std::int64_t g = l.game(1, 2);
    // One batting line is enough to be ranked in all 14 metrics, the pitching ones included.
    l.bat(g, 1, {.pa = 4, .ab = 4, .h = 1});
    l.bat(g, 2, {.pa = 4, .ab = 4});
    EXPECT_EQ(ranks_of(l.db, 1).size(), 14u);
    EXPECT_TRUE(ranks_of(l.db, 3).empty());
    EXPECT_TRUE(ranks_of(l.db, 999).empty());
    // A program with pitching lines only has not batted: not ranked.
    const std::int64_t g2 = l.game(3, 1);
    l.pitch(g2, 3, {.outs = 27});
    EXPECT_TRUE(ranks_of(l.db, 3).empty());
    // Program 3's pitching line leaves the number of ranked teams at two.
    EXPECT_EQ(row(ranks_of(l.db, 1), "avg").teams, 2u);
}

TEST(TeamRanks, the_league_figure_is_the_mean_of_the_teams_values) {
    // .300 over 100 at bats and .200 over 300: .250, not .225.
    League l(2);
    const std::int64_t g = l.game(1, 2);
    // The at bats are deliberately uneven. Pooling them would give 90 / 400, while the mean of the
    // two team averages weighs both programs alike.
    l.bat(g, 1, {.pa = 100, .ab = 100, .h = 30});
    l.bat(g, 2, {.pa = 300, .ab = 300, .h = 60});
    const std::vector<TeamRank> ranks = ranks_of(l.db, 2);
    const TeamRank& avg = row(ranks, "avg");
    EXPECT_DOUBLE_EQ(avg.value, 0.2);
    EXPECT_DOUBLE_EQ(avg.league, 0.25);
    EXPECT_EQ(std::tuple(avg.national, avg.teams), std::tuple(2u, 2u));
}

TEST(TeamRanks, equal_values_share_a_rank_and_the_next_rank_skips) {
    // Home runs 9, 5, 5, 5, 2: ranks 1, 2, 2, 2, 5.
    League l(5);
    const std::uint32_t homers[] = {9, 5, 5, 5, 2};
    // The opponent is the next program, with 5 wrapping round to 1, so nobody plays itself. Only
    // the home side gets a line.
    for (int p = 1; p <= 5; ++p)
        l.bat(l.game(p, p % 5 + 1), p, {.pa = 10, .ab = 10, .hr = homers[p - 1]});
    // A rank is one more than the number of strictly better teams: the program with 2 home runs
    // has four ahead of it and is fifth.
    const std::uint32_t expected[] = {1, 2, 2, 2, 5};
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(row(ranks_of(l.db, p), "hr").national, expected[p - 1]) << p;
}

TEST(TeamRanks, lower_is_better_where_the_metric_says_so) {
    // Program 1: 9 innings, 1 earned run, 12 strikeouts, 3 errors; program 2:
    // 9 innings, 5 earned runs, 6 strikeouts, no error; program 3 batted
    // but its pitchers recorded no out.
    League l(3);
    const std::int64_t g = l.game(1, 2);
    // Program 1 is the visitor here but gets no line, so this game does not enter its per-game
    // figures.
    const std::int64_t g2 = l.game(3, 1);
    l.bat(g, 1, {.pa = 30, .ab = 30, .po = 27, .a = 9, .e = 3});
    l.bat(g, 2, {.pa = 30, .ab = 30, .po = 27, .a = 9});
    l.bat(g2, 3, {.pa = 30, .ab = 30, .po = 27, .a = 9, .e = 1});
    l.pitch(g, 1, {.outs = 27, .h = 4, .r = 1, .er = 1, .bb = 1, .so = 12});
    l.pitch(g, 2, {.outs = 27, .h = 9, .r = 6, .er = 5, .bb = 4, .so = 6, .hr = 2});
    l.pitch(g2, 3, {.outs = 0, .h = 3, .r = 3, .er = 3});

    const std::vector<TeamRank> one = ranks_of(l.db, 1);
    const std::vector<TeamRank> three = ranks_of(l.db, 3);
    EXPECT_DOUBLE_EQ(row(one, "era").value, 1.0);
    EXPECT_DOUBLE_EQ(row(one, "k9").value, 12.0);
    EXPECT_EQ(row(one, "k9").national, 1u);
    // The error counts are 3, 0 and 1, so program 1 comes last of three.
    EXPECT_EQ(row(one, "e").national, 3u);
    EXPECT_DOUBLE_EQ(row(one, "fpct").value, 36.0 / 39);
    // No outs: 0 in every per-nine figure, which ranks first where lower is better.
    for (std::string_view key : {"era", "whip", "bb9", "hr9"}) {
        EXPECT_EQ(row(three, key).value, 0.0) << key;
        EXPECT_EQ(row(three, key).national, 1u) << key;
    }
    EXPECT_EQ(row(three, "k9").value, 0.0);
    // The same zero ranks last here because more strikeouts are better.
    EXPECT_EQ(row(three, "k9").national, 3u);
    // Program 3's 0 comes ahead of program 1's 1.0, and program 2's 5.0 is third.
    EXPECT_EQ(row(one, "era").national, 2u);
    // Games are those it batted in: 1 run allowed over 1 game.
    EXPECT_DOUBLE_EQ(row(one, "ra").value, 1.0);
    EXPECT_DOUBLE_EQ(row(one, "rpg").value, 0.0);
}

TEST(TeamRanks, conference_ranks_follow_the_seasons_conference) {
    // Programs 1 and 2 in conference 1, 3 and 4 in conference 2; runs per
    // game 4, 3, 2, 1.
    League l(4);
    for (int p = 1; p <= 4; ++p)
        l.bat(l.game(p, p % 4 + 1), p, {.pa = 4, .ab = 4, .r = static_cast<std::uint32_t>(5 - p)});
    // A copy, because the list it comes from is gone after this statement. With 2 runs a game
    // program 3 is third overall but leads program 4 inside conference 2.
    TeamRank rpg = row(ranks_of(l.db, 3), "rpg");
    EXPECT_EQ(std::tuple(rpg.national, rpg.teams, rpg.conference, rpg.conference_teams),
              std::tuple(3u, 4u, 1u, 2u));

    // Program 3 moves to conference 1 after the season; its closed season
    // still counts it in conference 2, its current season in conference 1.
    exec_ok(l.db, "UPDATE programs SET conference_id = 1 WHERE id = 3");
    // Now measured against programs 1 and 2, with 4 and 3 runs a game, so it is third of three.
    rpg = row(ranks_of(l.db, 3), "rpg");
    EXPECT_EQ(std::tuple(rpg.conference, rpg.conference_teams), std::tuple(3u, 3u));
    // The season row carries its own conference, which takes precedence over the one in programs,
    // so the earlier first of two returns.
    exec_ok(l.db,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, "
            "finish, prestige_before, prestige_after, conference_id) "
            "VALUES (3, 2027, 1, 1, 0, 0, 1, 'none', 50, 50, 2)");
    rpg = row(ranks_of(l.db, 3), "rpg");
    EXPECT_EQ(std::tuple(rpg.conference, rpg.conference_teams), std::tuple(1u, 2u));
}

TEST(TeamRanks, a_single_team_is_first_of_one_everywhere) {
    League l(2);
    const std::int64_t g = l.game(1, 2);
    l.bat(g, 1, {.pa = 4, .ab = 4, .h = 2});
    for (const TeamRank& r : ranks_of(l.db, 1)) {
        EXPECT_EQ(std::tuple(r.national, r.teams, r.conference, r.conference_teams),
                  std::tuple(1u, 1u, 1u, 1u))
            << r.metric->key;
        // Exact equality holds because the mean of a single value is that value.
        EXPECT_EQ(r.league, r.value) << r.metric->key;
    }
}

TEST(TeamRanks, the_commands_answer_in_key_order) {
    League l(2);
    const std::int64_t g = l.game(1, 2);
    l.bat(g, 1, {.pa = 4, .ab = 4, .h = 1});
    OpenSave save{"ranks", std::move(l.db)};
    const json::Value v = *team_ranks_command(save, 1);
    ASSERT_EQ(v.as_array().size(), 14u);
    // Index 1 is the batting average, second in the metric table. One hit in 4 at bats is exactly
    // 0.25 in binary, so the written text has no rounding digits.
    EXPECT_EQ(json::write(v.as_array()[1]),
              R"({"key":"avg","label":"AVG","title":"Batting average","group":"batting",)"
              R"("kind":"rate","value":0.25,"league":0.25,"national":1,"teams":1,)"
              R"("conference":1,"conference_teams":1})");
    // Program 2 was in the game but has no batting line, and the command answers with an empty
    // list, not an error.
    EXPECT_EQ(json::write(*team_ranks_command(save, 2)), "[]");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
