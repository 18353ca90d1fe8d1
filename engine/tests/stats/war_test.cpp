// The value formulas against figures worked by hand.
#include "engine/stats/war.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

// Tests that need another baseline copy this context and change single fields, so the shared one
// stays as built.
const LeagueContext kEmptyYear = league_context({}, {}, {});

// The runs come last here, though they are first in FieldingInput, so that a line without fielding
// runs can omit them.
FieldingInput at(Position p, std::uint32_t pa, std::uint32_t outs, FieldingRuns runs = {}) {
    return FieldingInput{runs, pa, outs, p};
}

TEST(LinearWeights, each_event_at_its_weight) {
    // 2 singles, a double, a triple, a homer, 3 walks and hit batters, 2
    // steals, a caught stealing and 5 outs made.
    const WarBatting b{.pa = 14,
                       .ab = 10,
                       .h = 5,
                       .doubles = 1,
                       .triples = 1,
                       .hr = 1,
                       .bb = 2,
                       .hbp = 1,
                       .sb = 2,
                       .cs = 1};
    // Walks and hit batters share the weight 0.454. The sum is compared within a tolerance because
    // adding the terms in another order may round differently.
    EXPECT_NEAR(lw_runs(b),
                2 * 0.549 + 0.883 + 1.115 + 1.495 + 3 * 0.454 + 2 * 0.165 - 0.565 - 5 * 0.39,
                1e-12);
}

TEST(LinearWeights, corrupt_counts_never_go_below_zero) {
    // More hits than at bats: no outs made. More extra-base hits than hits:
    // no singles.
    EXPECT_DOUBLE_EQ(lw_runs({.ab = 2, .h = 3}), 3 * 0.549);
    // One hit less a double and a homer would be minus one single, which is held at zero. The outs
    // are still 4 - 1 = 3.
    EXPECT_DOUBLE_EQ(lw_runs({.ab = 4, .h = 1, .doubles = 1, .hr = 1}), 0.883 + 1.495 - 3 * 0.39);
}

TEST(LeagueContext, an_empty_year_has_the_resting_baselines) {
    const LeagueContext& c = kEmptyYear;
    EXPECT_EQ(c.lw_per_pa, 0.0);
    EXPECT_EQ(c.run_scale, 1.0);
    EXPECT_EQ(c.ra9, 6.0);
    EXPECT_EQ(c.def_per_out, 0.0);
    EXPECT_EQ(c.fip_constant, 0.0);
    for (const FieldingRuns& avg : c.position_avg)
        EXPECT_EQ(avg, FieldingRuns{});
}

// Without runs the ratio would be 0 and wipe out batting value, and without plate appearances it
// would divide by zero, so both keep 1. In the last row 329 runs over 1000 plate appearances is
// 0.329, twice the base rate of 0.1645.
TEST(LeagueContext, run_scale_stays_one_without_runs_or_without_plate_appearances) {
    const struct {
        const char* name;
        WarBatting batting;
        WarPitching pitching;
        double run_scale;
    } rows[] = {
        {"plate appearances, no runs", {.pa = 1000, .ab = 900, .h = 250}, {.outs = 700}, 1.0},
        {"runs, no plate appearances", {}, {.outs = 27, .r = 5}, 1.0},
        {"twice the base rate", {.pa = 1000}, {.outs = 700, .r = 329}, 2.0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(league_context(row.batting, row.pitching, {}).run_scale, row.run_scale)
            << row.name;
}

TEST(LeagueContext, baselines_per_out_and_the_fip_constant) {
    const WarBatting batting{
        .pa = 400, .ab = 360, .h = 90, .doubles = 20, .hr = 10, .bb = 30, .hbp = 10};
    const WarPitching pitching{
        .outs = 270, .r = 50, .er = 45, .hr = 10, .bb = 30, .hbp = 10, .so = 80, .def = 5.4};
    // The two shortstop lines are pooled before dividing by outs: (4 - 1) / 300 = 0.01 for oaa.
    // Averaging their separate rates, 0.02 and -0.01, would give 0.005 instead.
    const LeagueContext c = league_context(
        batting, pitching,
        {at(Position::Short, 100, 200, {.oaa = 4, .fld = 6, .rng = 4, .arm = 2, .frm = 0}),
         at(Position::Short, 50, 100, {.oaa = -1, .fld = 3, .rng = 2, .arm = 1, .frm = 0}),
         at(Position::C, 90, 270, {.fld = 2.7, .frm = 2.7})});
    EXPECT_DOUBLE_EQ(c.lw_per_pa, lw_runs(batting) / 400);
    EXPECT_DOUBLE_EQ(c.run_scale, (50.0 / 400) / 0.1645);
    // 50 runs over 270 outs, scaled to 27 outs, is 5.0 a game; the defence's 5.4 runs over the
    // same outs give 0.02 each.
    EXPECT_DOUBLE_EQ(c.ra9, 5.0);
    EXPECT_DOUBLE_EQ(c.def_per_out, 0.02);
    // ERA 4.5 less raw FIP 3 x (130 + 120 - 160) / 270 = 1.0.
    EXPECT_DOUBLE_EQ(c.fip_constant, 3.5);
    const FieldingRuns& ss = c.position_avg[index_of(Position::Short)];
    EXPECT_DOUBLE_EQ(ss.oaa, 0.01);
    EXPECT_DOUBLE_EQ(ss.fld, 0.03);
    EXPECT_DOUBLE_EQ(ss.arm, 0.01);
    EXPECT_DOUBLE_EQ(c.position_avg[index_of(Position::C)].frm, 0.01);
    EXPECT_EQ(c.position_avg[index_of(Position::Center)], FieldingRuns{});
}

TEST(PlayerWar, an_empty_year_wins_at_24_runs_over_1_55) {
    // A reliever's 27 outs without a run: 6.0 league runs saved, and 0.84
    // runs of replacement on top.
    WarInput reliever;
    reliever.position = Position::RP;
    reliever.pitching = {.g = 3, .outs = 27};
    const WarLine w = player_war(kEmptyYear, reliever);
    EXPECT_DOUBLE_EQ(w.pitching, 6.0);
    EXPECT_DOUBLE_EQ(w.replacement, 0.84);
    EXPECT_EQ(w.positional, 0.0);
    // The 6.84 runs are divided by about 15.48 runs per win, so this one game is worth about 0.44
    // wins.
    EXPECT_DOUBLE_EQ(w.war, 6.84 / (24 / 1.55));
}

// Per 27 outs a reliever gets 0.84 runs and a starter 1.68, and the share of starts blends them:
// half and half gives 1.26. Hitting adds 30 runs per 600 plate appearances, so the two-way player
// has 0.84 + 3.0 = 3.84. The pure hitter has no games, and his share of starts must not turn into
// a division by zero.
TEST(PlayerWar, replacement_follows_the_share_of_starts_and_plate_appearances) {
    const struct {
        const char* name;
        WarPitching pitching;
        std::uint32_t pa;
        double replacement;
    } rows[] = {
        {"reliever", {.g = 9, .gs = 0, .outs = 27}, 0, 0.84},
        {"starter", {.g = 2, .gs = 2, .outs = 27}, 0, 1.68},
        {"half and half", {.g = 4, .gs = 2, .outs = 27}, 0, 1.26},
        {"two-way", {.g = 9, .gs = 0, .outs = 27}, 60, 3.84},
        {"pure hitter", {}, 600, 30.0},
    };
    for (const auto& row : rows) {
        WarInput in;
        in.pitching = row.pitching;
        in.batting.pa = row.pa;
        EXPECT_NEAR(player_war(kEmptyYear, in).replacement, row.replacement, 1e-12) << row.name;
    }
}

// Fielding lines take precedence over the listed position, which counts when there are none. The
// first row would give 1.8 if the listed shortstop were used. A listed pitcher without fielding
// gets 0, while a line at RP is charged at the DH rate of -5.4 per 600.
TEST(PlayerWar, positional_runs_by_position_played_or_listed) {
    const struct {
        const char* name;
        std::vector<FieldingInput> fielding;
        Position listed;
        std::uint32_t pa;
        double positional;
    } rows[] = {
        {"300 PA at C and 300 at 1B",
         {at(Position::C, 300, 0), at(Position::First, 300, 0)},
         Position::Short,
         600,
         2.05},
        {"a pitcher listed RP, no fielding", {}, Position::RP, 40, 0.0},
        {"a pitcher listed SP, no fielding", {}, Position::SP, 40, 0.0},
        {"the same listed at DH", {}, Position::DH, 40, 40 * -5.4 / 600},
        {"a shortstop without fielding lines", {}, Position::Short, 600, 1.8},
        {"fielding at RP counts as DH", {at(Position::RP, 600, 0)}, Position::C, 600, -5.4},
    };
    for (const auto& row : rows) {
        WarInput in;
        in.fielding = row.fielding;
        in.position = row.listed;
        in.batting.pa = row.pa;
        EXPECT_NEAR(player_war(kEmptyYear, in).positional, row.positional, 1e-12) << row.name;
    }
}

TEST(PlayerWar, fielding_is_measured_against_the_positions_average) {
    LeagueContext c = kEmptyYear;
    c.position_avg[index_of(Position::C)] = {
        .oaa = 0.5, .fld = 0.01, .rng = 0, .arm = 0.002, .frm = 0.004};
    WarInput catcher;
    catcher.fielding = {at(Position::C, 0, 500, {.oaa = 9, .fld = 8, .rng = 1, .arm = 3, .frm = 4}),
                        at(Position::First, 0, 100, {.fld = -1, .arm = 0.5})};
    // The catcher's line gives 8 - 5 = 3 fielding runs, 3 - 1 = 2 for the arm and 4 - 2 = 2 for
    // framing. First base still has the empty year's zero average, so its -1 and 0.5 are added as
    // they are, for totals of 2, 2.5 and 2.
    const WarLine w = player_war(c, catcher);
    EXPECT_DOUBLE_EQ(w.fielding, (8 - 500 * 0.01) + -1);
    EXPECT_DOUBLE_EQ(w.arm, (3 - 500 * 0.002) + 0.5);
    EXPECT_DOUBLE_EQ(w.framing, 4 - 500 * 0.004);
}

TEST(PlayerWar, batting_above_the_league_rate) {
    LeagueContext c = kEmptyYear;
    c.lw_per_pa = -0.01;
    c.run_scale = 1.2;
    WarInput in;
    in.position = Position::DH;
    in.batting = {.pa = 5, .ab = 4, .h = 2, .hr = 1, .bb = 1};
    // The league baseline comes off before scaling: the line is worth 1.718 runs, less -0.05 for
    // five plate appearances is 1.768, and times 1.2 about 2.12. A negative league rate therefore
    // raises the result.
    EXPECT_DOUBLE_EQ(player_war(c, in).batting,
                     1.2 * ((0.549 + 1.495 + 0.454 - 2 * 0.39) - -0.01 * 5));
}

// Being listed at catcher brings no positional runs by itself, because they scale with plate
// appearances.
TEST(PlayerWar, nothing_played_is_worth_nothing) {
    WarInput in;
    in.position = Position::C;
    EXPECT_EQ(player_war(kEmptyYear, in), WarLine{});
}

TEST(PlayerWar, figures_that_are_not_finite_count_as_zero) {
    // A year with outs and no runs has no runs per win.
    const LeagueContext runless = league_context({.pa = 100, .ab = 100}, {.outs = 81}, {});
    // With a league rate of 0 the conversion from runs to wins has no usable divisor, so war falls
    // back to 0 even for a hitter with two hits.
    EXPECT_EQ(runless.ra9, 0.0);
    WarInput hitter;
    hitter.position = Position::Center;
    hitter.batting = {.pa = 4, .ab = 4, .h = 2};
    EXPECT_EQ(player_war(runless, hitter).war, 0.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    WarInput broken = hitter;
    broken.fielding = {
        at(Position::Center, 4, 12, {.oaa = nan, .fld = nan, .arm = inf, .frm = -inf})};
    const WarLine w = player_war(kEmptyYear, broken);
    for (double v :
         {w.batting, w.fielding, w.positional, w.pitching, w.replacement, w.war, w.arm, w.framing})
        EXPECT_TRUE(std::isfinite(v));
    // Checking for finite values alone would accept a wrong number, so these pin the bad runs to
    // exactly zero.
    EXPECT_EQ(w.fielding, 0.0);
    EXPECT_EQ(w.arm, 0.0);
    // The reference player has the same 4 plate appearances and 12 outs in centre but no fielding
    // runs. Equal war shows that the bad figures were dropped alone, with batting, positional and
    // replacement value kept.
    EXPECT_EQ(w.war, player_war(kEmptyYear, WarInput{.fielding = {at(Position::Center, 4, 12)},
                                                     .batting = hitter.batting,
                                                     .pitching = {},
                                                     .position = Position::Center})
                         .war);

    LeagueContext poisoned = kEmptyYear;
    // Here the bad figure sits in the league context, not in the player's line, and it must not
    // reach war either.
    poisoned.ra9 = nan;
    EXPECT_EQ(player_war(poisoned, hitter).war, 0.0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
