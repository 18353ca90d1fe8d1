// Value above replacement: a year's league baselines and one player-season's
// runs and wins above a replacement player. Pure arithmetic on counts and
// floats; reading the counts out of a save and deciding which year's
// baselines apply belong to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/types.hpp"

namespace tp {

struct WarBatting {
    std::uint32_t pa = 0;
    std::uint32_t ab = 0;
    std::uint32_t h = 0;
    std::uint32_t doubles = 0;
    std::uint32_t triples = 0;
    std::uint32_t hr = 0;
    std::uint32_t bb = 0;
    std::uint32_t hbp = 0;
    std::uint32_t sb = 0;
    std::uint32_t cs = 0;

    friend bool operator==(const WarBatting&, const WarBatting&) = default;
};

struct WarPitching {
    std::uint32_t g = 0;
    std::uint32_t gs = 0;
    std::uint32_t outs = 0;
    std::uint32_t r = 0;
    std::uint32_t er = 0;
    std::uint32_t hr = 0;
    std::uint32_t bb = 0;
    std::uint32_t hbp = 0;
    std::uint32_t so = 0;
    double def = 0.0;  // fielding runs of the defence behind him

    friend bool operator==(const WarPitching&, const WarPitching&) = default;
};

// The five fielding figures: plays (oaa) or runs above a 50-rated fielder.
struct FieldingRuns {
    double oaa = 0.0;
    double fld = 0.0;  // the total of rng, arm and frm
    double rng = 0.0;
    double arm = 0.0;
    double frm = 0.0;

    friend bool operator==(const FieldingRuns&, const FieldingRuns&) = default;
};

// One player-season (or the whole league) at one position.
struct FieldingInput {
    FieldingRuns runs;
    std::uint32_t pa = 0;    // plate appearances while playing there
    std::uint32_t outs = 0;  // defensive outs made there
    Position position = Position::DH;

    friend bool operator==(const FieldingInput&, const FieldingInput&) = default;
};

struct WarInput {
    std::vector<FieldingInput> fielding;  // one per position played; may be empty
    WarBatting batting;
    WarPitching pitching;
    Position position = Position::DH;  // listed; counts only without fielding inputs
};

struct LeagueContext {
    double lw_per_pa = 0.0;
    double run_scale = 1.0;
    double ra9 = 6.0;
    double def_per_out = 0.0;
    double fip_constant = 0.0;
    std::array<FieldingRuns, kPositionCount> position_avg{};  // per defensive out

    friend bool operator==(const LeagueContext&, const LeagueContext&) = default;
};

// Runs, except `war` in wins.
struct WarLine {
    double batting = 0.0;
    double fielding = 0.0;
    double positional = 0.0;
    double pitching = 0.0;
    double replacement = 0.0;
    double war = 0.0;
    double arm = 0.0;
    double framing = 0.0;

    friend bool operator==(const WarLine&, const WarLine&) = default;
};

// Linear-weight runs of a batting line.
double lw_runs(const WarBatting& batting);

// The year's baselines from the league's sums; `fielding` holds the league's
// totals per position (several entries at one position add up).
LeagueContext league_context(const WarBatting& batting, const WarPitching& pitching,
                             const std::vector<FieldingInput>& fielding);

// Never answers a figure that is not finite: such a figure reads 0, and so
// does `war` when the year's runs per win are not a positive number.
WarLine player_war(const LeagueContext& context, const WarInput& input);

}  // namespace tp
