// The value formulas: linear weights, the league's baselines and a
// player-season's wins above replacement.
#include "engine/stats/war.hpp"

#include <cmath>

namespace tp {
namespace {

// Linear weights: the runs of each batting event.
constexpr double kSingleWeight = 0.549;
constexpr double kDoubleWeight = 0.883;
constexpr double kTripleWeight = 1.115;
constexpr double kHomeRunWeight = 1.495;
constexpr double kWalkWeight = 0.454;  // a walk or a hit batter
constexpr double kStolenBaseWeight = 0.165;
constexpr double kCaughtStealingWeight = -0.565;
constexpr double kOutWeight = -0.39;

// A league's runs per plate appearance when it has none to measure.
constexpr double kBaseRunsPerPa = 0.1645;
// Runs per nine innings when the year has no outs yet.
constexpr double kBaseRa9 = 6.0;

// Runs a position is worth over 600 plate appearances, against the average
// fielder; DH and the pitchers' positions take the DH figure.
constexpr std::array<double, kPositionCount> kPositionalRuns = {4.2, -0.1, 0.4,  1.8,  -1.2, -0.2,
                                                                2.0, -1.5, -5.4, -5.4, -5.4};
constexpr double kPositionalPa = 600.0;

// A replacement player gives up these shares of the league's runs in his
// innings, as a reliever and as a starter, and bats 30 runs per 600 PA worse.
constexpr double kReliefReplacement = 0.14;
constexpr double kStartReplacement = 0.28;
constexpr double kReplacementBattingRuns = 30.0;

// Runs per win: the league's runs per nine times four, over 1.55.
constexpr double kWinRunsFactor = 4.0;
constexpr double kWinRunsDivisor = 1.55;

double less_floor_zero(std::uint32_t a, std::uint64_t b) {
    return a > b ? static_cast<double>(a - b) : 0.0;
}

double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

double lw_runs(const WarBatting& b) {
    const double singles =
        less_floor_zero(b.h, std::uint64_t{b.doubles} + std::uint64_t{b.triples} + b.hr);
    const double outs_made = less_floor_zero(b.ab, b.h);
    return singles * kSingleWeight + b.doubles * kDoubleWeight + b.triples * kTripleWeight +
           b.hr * kHomeRunWeight + (static_cast<double>(b.bb) + b.hbp) * kWalkWeight +
           b.sb * kStolenBaseWeight + b.cs * kCaughtStealingWeight + outs_made * kOutWeight;
}

LeagueContext league_context(const WarBatting& batting, const WarPitching& pitching,
                             const std::vector<FieldingInput>& fielding) {
    LeagueContext c;

    // 1. The average fielder per defensive out at each position.
    std::array<FieldingRuns, kPositionCount> sums{};
    std::array<std::uint64_t, kPositionCount> outs{};
    for (const FieldingInput& f : fielding) {
        FieldingRuns& s = sums[index_of(f.position)];
        s.oaa += f.runs.oaa;
        s.fld += f.runs.fld;
        s.rng += f.runs.rng;
        s.arm += f.runs.arm;
        s.frm += f.runs.frm;
        outs[index_of(f.position)] += f.outs;
    }
    for (int p = 0; p < kPositionCount; ++p) {
        if (outs[p] == 0) continue;
        const double o = static_cast<double>(outs[p]);
        c.position_avg[p] = {sums[p].oaa / o, sums[p].fld / o, sums[p].rng / o, sums[p].arm / o,
                             sums[p].frm / o};
    }

    // 2. Runs per plate appearance, by linear weights and as scored.
    double runs_per_pa = kBaseRunsPerPa;
    c.lw_per_pa = 0.0;
    if (batting.pa > 0) {
        c.lw_per_pa = lw_runs(batting) / batting.pa;
        runs_per_pa = static_cast<double>(pitching.r) / batting.pa;
    }

    // 3. A league without runs keeps the weights' own scale.
    c.run_scale = pitching.r > 0 ? runs_per_pa / kBaseRunsPerPa : 1.0;

    // 4. Run environment, defence and the FIP constant, per out recorded.
    if (pitching.outs > 0) {
        const double o = pitching.outs;
        c.ra9 = 27.0 * pitching.r / o;
        c.def_per_out = pitching.def / o;
        const double raw = 13.0 * pitching.hr +
                           3.0 * (static_cast<double>(pitching.bb) + pitching.hbp) -
                           2.0 * pitching.so;
        c.fip_constant = (27.0 * pitching.er - 3.0 * raw) / o;
    } else {
        c.ra9 = kBaseRa9;
        c.def_per_out = 0.0;
        c.fip_constant = 0.0;
    }
    return c;
}

WarLine player_war(const LeagueContext& c, const WarInput& in) {
    WarLine w;

    // 1. Fielding above the average fielder at each position played.
    for (const FieldingInput& f : in.fielding) {
        const FieldingRuns& avg = c.position_avg[index_of(f.position)];
        const double o = f.outs;
        w.fielding += f.runs.fld - o * avg.fld;
        w.arm += f.runs.arm - o * avg.arm;
        w.framing += f.runs.frm - o * avg.frm;
    }

    // 2. Positional runs by the plate appearances at each position; without
    // fielding the listed position counts, and a pitcher's not at all.
    if (!in.fielding.empty()) {
        for (const FieldingInput& f : in.fielding)
            w.positional += f.pa * kPositionalRuns[index_of(f.position)] / kPositionalPa;
    } else if (!is_pitcher(in.position)) {
        w.positional = in.batting.pa * kPositionalRuns[index_of(in.position)] / kPositionalPa;
    }

    // 3. Batting against the league's runs per plate appearance.
    w.batting = c.run_scale * (lw_runs(in.batting) - c.lw_per_pa * in.batting.pa);

    // 4. Pitching: the league's runs in his innings less his own, with the
    // defence behind him taken out.
    const WarPitching& p = in.pitching;
    const double league_runs = c.ra9 * p.outs / 27.0;
    const double own_runs = p.r + p.def - c.def_per_out * p.outs;
    w.pitching = league_runs - own_runs;

    // 5. Replacement level for his share of starts and his plate appearances.
    const double start_share = p.g > 0 ? static_cast<double>(p.gs) / p.g : 0.0;
    const double rate = kReliefReplacement * (1.0 - start_share) + kStartReplacement * start_share;
    w.replacement = rate * league_runs + kReplacementBattingRuns * in.batting.pa / kPositionalPa;

    // 6. Wins. A year with outs but no runs has no runs per win to divide by.
    w.batting = finite_or_zero(w.batting);
    w.fielding = finite_or_zero(w.fielding);
    w.positional = finite_or_zero(w.positional);
    w.pitching = finite_or_zero(w.pitching);
    w.replacement = finite_or_zero(w.replacement);
    w.arm = finite_or_zero(w.arm);
    w.framing = finite_or_zero(w.framing);
    const double runs_per_win = c.ra9 * kWinRunsFactor / kWinRunsDivisor;
    if (runs_per_win > 0.0 && std::isfinite(runs_per_win))
        w.war = finite_or_zero(
            (w.batting + w.fielding + w.positional + w.pitching + w.replacement) / runs_per_win);
    return w;
}

}  // namespace tp
