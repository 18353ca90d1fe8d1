// A program's season lines and the team stats command's answer.
#include "stats/team_lines.hpp"

#include <gtest/gtest.h>

#include "lib/json.hpp"
#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::exec_ok;
using test::kStatsYear;

constexpr std::int64_t kHome = 1;

// Program 1's season of two games: a shortstop who also caught, a DH, a
// utility man at three positions, a second shortstop, a starter who also
// batted, and a reliever; program 2 has a hitter and a pitcher of its own.
struct Season {
    // Declared first and built by its own initialiser, so the save exists before the constructor
    // body writes players and games into it.
    Db db = test::stats_save();
    // Filled by the constructor from what add_game returns, because each box line names its game
    // by id.
    std::int64_t g1 = 0, g2 = 0, g3 = 0;

    // The tests assert sums of the lines written here, so changing one number moves expectations
    // elsewhere: 5 plate appearances for player 10 in each of two games are expected as 10 for the
    // season.
    Season() {
        add_player(db, 10, kHome, "SS", "Ann", "Able");
        add_player(db, 11, kHome, "DH", "Ben", "Baker");
        add_player(db, 12, kHome, "2B", "Cal", "Cole");
        add_player(db, 13, kHome, "SS", "Dee", "Dunn");
        add_player(db, 14, kHome, "SP", "Eli", "Esk");
        add_player(db, 15, kHome, "RP", "Fay", "Fox");
        add_player(db, 20, 2, "CF");
        add_player(db, 21, 2, "SP");
        // The two ids after the save are home and away, so program 1 hosts g1 and g3 and visits in
        // g2. Only one batting line is later written for g3.
        g1 = add_game(db, kHome, 2, 6, 2);
        g2 = add_game(db, 2, kHome, 3, 4, 2);
        g3 = add_game(db, kHome, 2, 1, 0, 3);
        // The same four lines go into both games, so every counted figure in them doubles over the
        // season.
        for (std::int64_t g : {g1, g2}) {
            // The position changes with the game: short in g1, catcher in g2. One player therefore
            // yields two fielding rows of 27 outs, while the batting line still shows the listed
            // position SS. The fielding run figures are whole thousandths, so 400 is read back as
            // 0.4.
            add_bat(db, {.game = g,
                         .player = 10,
                         .program = kHome,
                         .position = g == g1 ? "SS" : "C",
                         .slot = 0,
                         .pa = 5,
                         .ab = 4,
                         .h = 2,
                         .doubles = 1,
                         .bb = 1,
                         .fo = 27,
                         .po = 3,
                         .a = 4,
                         .oaa = 400,
                         .fld = 600,
                         .rng = 400,
                         .arm = 200});
            // No fielding outs are given here, and the expected fielding rows have no entry for
            // player 11.
            add_bat(db, {.game = g,
                         .player = 11,
                         .program = kHome,
                         .position = "DH",
                         .slot = 1,
                         .pa = 4,
                         .ab = 4,
                         .h = 1,
                         .hr = 1,
                         .rbi = 2});
            // Program 2's lines share the games with program 1's. If the query selected by game
            // and not by program, players 20 and 21 would turn up in program 1's lists and break
            // the size checks of 5 batters and 2 pitchers.
            add_bat(db, {.game = g,
                         .player = 20,
                         .program = 2,
                         .position = "CF",
                         .pa = 4,
                         .ab = 4,
                         .h = 1,
                         .fo = 27});
            add_pitch(db, {.game = g,
                           .player = 21,
                           .program = 2,
                           .outs = 27,
                           .h = 4,
                           .r = 4,
                           .er = 3,
                           .bb = 2,
                           .so = 6,
                           .hr = 1});
        }
        // The utility man: 2B, 3B, then LF off the bench; the second
        // shortstop plays as many innings at short as the first did in one game.
        add_bat(db, {.game = g1,
                     .player = 12,
                     .program = kHome,
                     .position = "2B",
                     .slot = 2,
                     .pa = 3,
                     .ab = 3,
                     .h = 1,
                     .fo = 27});
        add_bat(db, {.game = g2,
                     .player = 12,
                     .program = kHome,
                     .position = "3B",
                     .slot = 2,
                     .pa = 2,
                     .ab = 2,
                     .fo = 15});
        // A line without a plate appearance still counts as a game: player 12 ends with 3 games
        // but 3 + 2 + 0 = 5 plate appearances.
        add_bat(db, {.game = g3,
                     .player = 12,
                     .program = kHome,
                     .position = "LF",
                     .slot = 3,
                     .pa = 0,
                     .fo = 12,
                     .entered = "defense"});
        // The 27 outs equal player 10's at short in g1, which sets up the tie in the fielding
        // order. The single plate appearance also ties with the starter's below, so the batting
        // order has a tie to settle too.
        add_bat(db, {.game = g2,
                     .player = 13,
                     .program = kHome,
                     .position = "SS",
                     .slot = 4,
                     .pa = 1,
                     .ab = 1,
                     .fo = 27});
        // The starter batted once in the second game.
        add_bat(db, {.game = g2,
                     .player = 14,
                     .program = kHome,
                     .position = "SP",
                     .slot = 8,
                     .pa = 1,
                     .ab = 1,
                     .so = 1});
        // Sequence 0 marks the start: both of this pitcher's lines have it and he is expected to
        // show 2 starts, while the reliever with sequence 1 shows none.
        add_pitch(db, {.game = g1,
                       .player = 14,
                       .program = kHome,
                       .seq = 0,
                       .outs = 21,
                       .h = 5,
                       .r = 2,
                       .er = 2,
                       .bb = 1,
                       .so = 8,
                       .hr = 1,
                       .decision = "W",
                       .def = 12345});
        // With the first start this gives 21 + 18 = 39 outs, and 12345 - 500 = 11845 thousandths
        // of a run of defence.
        add_pitch(db, {.game = g2,
                       .player = 14,
                       .program = kHome,
                       .seq = 0,
                       .outs = 18,
                       .h = 6,
                       .r = 3,
                       .er = 3,
                       .bb = 3,
                       .so = 4,
                       .hbp = 1,
                       .def = -500});
        // The reliever totals 6 + 9 = 15 outs against the starter's 39, which puts him second in
        // the pitching list.
        add_pitch(db, {.game = g1, .player = 15, .program = kHome, .seq = 1, .outs = 6, .so = 2});
        add_pitch(db, {.game = g2,
                       .player = 15,
                       .program = kHome,
                       .seq = 1,
                       .outs = 9,
                       .h = 1,
                       .decision = "S"});
    }
};

// Unwraps the result for tests that expect success. A failure is recorded with its error text and
// an empty set of lists is returned, so the caller goes on without dereferencing an error. It uses
// EXPECT because gtest's ASSERT macros need a function that returns void.
TeamSeasonLines lines_of(Db& db, std::int64_t program = kHome, std::int64_t year = kStatsYear) {
    auto lines = program_season_lines(db, program, year);
    EXPECT_TRUE(lines) << test::error_text(lines);
    return lines ? *lines : TeamSeasonLines{};
}

TEST(ProgramSeasonLines, a_program_without_box_lines_has_three_empty_lists) {
    Season s;
    // Three ways to have no lines: a program the fixture gives none, the right program in the
    // following year, and an id that the fixture never uses. None of them is an error.
    for (auto [program, year] : {std::pair<std::int64_t, std::int64_t>{3, kStatsYear},
                                 {kHome, kStatsYear + 1},
                                 {999, kStatsYear}}) {
        const TeamSeasonLines lines = lines_of(s.db, program, year);
        EXPECT_TRUE(lines.batting.empty() && lines.pitching.empty() && lines.fielding.empty())
            << program << " " << year;
    }
}

// Plate appearances are 10, 8, 5, 1 and 1, so players 13 and 14 tie and are expected with 13
// first. Pitchers follow by outs, 39 before 15.
TEST(ProgramSeasonLines, batting_by_plate_appearances_pitching_by_outs) {
    Season s;
    const TeamSeasonLines lines = lines_of(s.db);
    ASSERT_EQ(lines.batting.size(), 5u);
    std::vector<std::int64_t> order;
    for (const auto& b : lines.batting)
        order.push_back(b.player_id);
    EXPECT_EQ(order, (std::vector<std::int64_t>{10, 11, 12, 13, 14}));
    const SeasonBattingLine& ann = lines.batting[0];
    EXPECT_EQ(ann.name, "Ann Able");
    // The listed position, although this player caught the whole second game.
    EXPECT_EQ(ann.position, "SS");
    // The whole struct is compared, so the fields not named here must be zero as well.
    EXPECT_EQ(ann.totals,
              (BattingTotals{.g = 2, .pa = 10, .ab = 8, .h = 4, .doubles = 2, .bb = 2}));
    EXPECT_EQ(lines.batting[2].totals.g, 3u);  // box lines, not games

    ASSERT_EQ(lines.pitching.size(), 2u);
    const SeasonPitchingLine& eli = lines.pitching[0];
    EXPECT_EQ(eli.player_id, 14);
    EXPECT_EQ(eli.position, "SP");
    EXPECT_EQ(std::tuple(eli.totals.g, eli.totals.gs, eli.totals.w, eli.totals.l, eli.totals.sv,
                         eli.totals.outs, eli.totals.hbp),
              std::tuple(2u, 2u, 1u, 0u, 0u, 39u, 1u));
    // The defence behind him in thousandths of a run: 12345 and -500.
    EXPECT_EQ(eli.totals.def, 11.845);
    const SeasonPitchingLine& fay = lines.pitching[1];
    // The save comes from the decision "S" in g2; the g1 line has no decision and adds to none of
    // the three counts.
    EXPECT_EQ(std::tuple(fay.totals.g, fay.totals.gs, fay.totals.w, fay.totals.l, fay.totals.sv),
              std::tuple(2u, 0u, 0u, 0u, 1u));
}

TEST(ProgramSeasonLines, defence_of_12_345_runs_round_trips_through_thousandths) {
    Season s;
    // The condition on def picks out the second start alone. Its -500 becomes 0, so the season sum
    // is the first start's 12345.
    exec_ok(s.db,
            "UPDATE pitching_lines SET def = 0 WHERE player_id = 14 AND seq = 0 AND "
            "def = -500");
    // The comparison is exact. Dividing the whole number 12345 by 1000 gives the double nearest to
    // 12.345, which is what the literal is; a sum of fractions already rounded might miss it by
    // the last bit.
    EXPECT_EQ(lines_of(s.db).pitching[0].totals.def, 12.345);
}

// Works the values out a second time from the league totals, the fielding lines and the value
// functions, then compares them exactly with what program_season_lines returned. A change to the
// inputs on one side has to be made on the other.
TEST(ProgramSeasonLines, value_and_fip_base_from_the_years_baselines) {
    Season s;
    const TeamSeasonLines lines = lines_of(s.db);
    const LeagueContexts contexts = *league_totals(s.db, kStatsYear);
    const LeagueContext& c = contexts.at(kStatsYear);
    const FieldingByPlayer fielding = *fielding_lines(
        s.db, FieldingFilter::program_year(kHome, kStatsYear), kStatsYear, contexts);

    for (const SeasonBattingLine& b : lines.batting) {
        // A player may be missing from the fielding map, in which case an empty list goes into the
        // calculation.
        const auto it = fielding.find(b.player_id);
        const WarLine w =
            war_inputs(&c, kStatsYear, kHome, *parse_position(b.position), b.totals, {},
                       it == fielding.end() ? std::vector<FieldingLine>{} : it->second);
        EXPECT_EQ(b.war, w.war) << b.player_id;
        // Guards against a match that proves nothing, with both sides at zero because no baselines
        // were found.
        EXPECT_NE(b.war, 0.0) << b.player_id;
    }
    // A two-way player's pitching line holds his pitching only.
    const SeasonPitchingLine& eli = lines.pitching[0];
    // Built by hand from the two starts: 2 games, 2 starts, 39 outs, 5 runs, 5 earned, 1 home run,
    // 1 + 3 = 4 walks, 1 hit batter, 8 + 4 = 12 strikeouts, then defence. The values are
    // positional, so they depend on the field order of the struct.
    WarInput pitching_only;
    pitching_only.position = Position::SP;
    pitching_only.pitching = {2, 2, 39, 5, 5, 1, 4, 1, 12, eli.totals.def};
    EXPECT_EQ(eli.war, player_war(c, pitching_only).war);
    EXPECT_NE(eli.war, lines.batting[4].war);
    // The base is the league constant times innings, here 39 / 3 = 13. Stored this way it can be
    // added to the other terms before the division by outs.
    EXPECT_DOUBLE_EQ(eli.totals.fip_base, 39 * c.fip_constant / 3.0);
    // His FIP from the base: the raw FIP plus the league's constant.
    const double fip = 3 * (13.0 * 1 + 3 * (4 + 1) - 2 * 12 + eli.totals.fip_base) / 39;
    // Without the base the figure is 3 * (13 + 15 - 24) / 39, about 0.308. The two sides do their
    // arithmetic in a different order, hence a tolerance and not an exact match.
    EXPECT_NEAR(fip, 3 * (13.0 * 1 + 3 * (4 + 1) - 2 * 12) / 39 + c.fip_constant, 1e-12);
}

TEST(ProgramSeasonLines, without_baselines_value_and_fip_base_are_zero) {
    Season s;
    // This overload takes the baselines from the caller, so an empty map stands for a year that
    // has none.
    const TeamSeasonLines lines = *program_season_lines(s.db, kHome, kStatsYear, LeagueContexts{});
    for (const auto& b : lines.batting)
        EXPECT_EQ(b.war, 0.0);
    for (const auto& p : lines.pitching) {
        EXPECT_EQ(p.war, 0.0);
        EXPECT_EQ(p.totals.fip_base, 0.0);
    }
    // The fielding rows carry the stored figures.
    const TeamFieldingRow& catcher = lines.fielding.front();
    EXPECT_EQ(catcher.position, Position::C);
    EXPECT_EQ(catcher.above, (FieldingRuns{.oaa = 0.4, .fld = 0.6, .rng = 0.4, .arm = 0.2}));
}

TEST(ProgramSeasonLines, fielding_by_position_then_innings_never_as_dh) {
    Season s;
    const TeamSeasonLines lines = lines_of(s.db);
    std::vector<std::tuple<Position, std::int64_t, std::uint32_t>> rows;
    for (const TeamFieldingRow& f : lines.fielding)
        rows.emplace_back(f.position, f.player_id, f.outs);
    // The DH has none; the utility man three, far apart; the two shortstops
    // tie on outs and keep the batting order; the starter has one at SP.
    const std::vector<std::tuple<Position, std::int64_t, std::uint32_t>> expected = {
        {Position::C, 10, 27},     {Position::Second, 12, 27}, {Position::Short, 10, 27},
        {Position::Short, 13, 27}, {Position::Third, 12, 15},  {Position::Left, 12, 12},
        {Position::SP, 14, 0}};
    EXPECT_EQ(rows, expected);
    // Row 1 is player 12 at second base. Games and plate appearances cover that position alone, so
    // it shows 1 and 3 where the season batting line shows 3 and 5.
    const TeamFieldingRow& utility = lines.fielding[1];
    EXPECT_EQ(utility.name, "Cal Cole");
    EXPECT_EQ(std::tuple(utility.year, utility.program_id, utility.g, utility.pa),
              std::tuple(kStatsYear, kHome, 1u, 3u));
}

TEST(ProgramSeasonLines, a_listed_position_that_is_no_position_is_a_damaged_save) {
    // Player 11 has batting lines only and player 15 pitching lines only, so the bad position is
    // met once through each list.
    for (std::int64_t player : {11, 15}) {
        // A fresh season for each player, so the first one's damage cannot cause the second one's
        // error.
        Season s;
        exec_ok(s.db, fmt::format("UPDATE players SET position = 'Util' WHERE id = {}", player));
        auto lines = program_season_lines(s.db, kHome, kStatsYear);
        ASSERT_FALSE(lines) << player;
        EXPECT_EQ(lines.error().text(), "save file is damaged: unknown position: Util");
    }
}

TEST(TeamStats, the_answer_for_the_current_year_in_key_order) {
    Season s;
    // The connection moves into the save, so from here on statements run through save.conn and no
    // longer through s.db.
    OpenSave save{"stats", std::move(s.db)};
    const json::Value v = *team_stats_command(save, kHome);
    ASSERT_EQ(v.as_object().size(), 3u);
    EXPECT_EQ(v.as_object()[0].key, "batting");
    EXPECT_EQ(v.as_object()[1].key, "pitching");
    EXPECT_EQ(v.as_object()[2].key, "fielding");

    // Joins the member names in stored order with a space after each, which is why the expected
    // strings end in a space. A reordered, added or dropped key fails the comparison.
    auto keys = [](const json::Value& o) {
        std::string out;
        for (const json::Member& m : o.as_object())
            out += m.key + " ";
        return out;
    };
    EXPECT_EQ(keys(v.find("batting")->as_array()[0]),
              "player_id name position g pa ab r h doubles triples hr rbi bb so hbp sb cs sf war ");
    EXPECT_EQ(keys(v.find("pitching")->as_array()[0]),
              "player_id name position g gs w l sv outs h r er bb so hr hbp fip_base war ");
    EXPECT_EQ(keys(v.find("fielding")->as_array()[0]),
              "player_id name year program_id position g pa outs po a e oaa fld rng arm frm ");
    EXPECT_EQ(v.find("fielding")->as_array()[0].find("position")->as_string(), "C");

    // Another program works the same way; next year is empty until it plays.
    EXPECT_EQ(team_stats_command(save, 2)->find("batting")->as_array().size(), 1u);
    // The command is given no year and takes it from the game row. Moving that row to 2028 empties
    // the lists, although the lines of the earlier season are still stored.
    exec_ok(save.conn, "UPDATE game SET year = 2028, phase = 'preseason'");
    EXPECT_EQ(json::write(*team_stats_command(save, kHome)),
              R"({"batting":[],"pitching":[],"fielding":[]})");
}

TEST(TeamStats, a_bad_phase_is_a_damaged_save) {
    Season s;
    OpenSave save{"stats", std::move(s.db)};
    // The box lines stay intact; the unknown phase in the game row is enough to fail the whole
    // answer.
    exec_ok(save.conn, "UPDATE game SET phase = 'halftime'");
    auto r = team_stats_command(save, kHome);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: unknown phase 'halftime'");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
