// Where a program's season stands against the field: fourteen team
// statistics, each with the program's value, the mean over every program
// that has played, and its national and conference ranks. Summed from the
// year's box lines on every call; nothing is kept or written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// A program's sums of the year as floats: its hitting and fielding from its
// batting lines, and what its pitchers recorded and allowed.
struct TeamTotals {
    double games = 0;  // distinct games with batting lines
    double ab = 0;
    double h = 0;
    double doubles = 0;
    double triples = 0;
    double hr = 0;
    double bb = 0;
    double hbp = 0;
    double sf = 0;
    double sb = 0;
    double r = 0;
    double po = 0;
    double a = 0;
    double e = 0;
    struct Allowed {
        double outs = 0;
        double h = 0;
        double r = 0;
        double er = 0;
        double bb = 0;
        double so = 0;
        double hr = 0;
    } allowed;
};

struct RankMetric {
    std::string_view key;
    std::string_view label;
    std::string_view title;
    std::string_view group;  // "batting", "pitching" or "fielding"
    std::string_view kind;   // "per", "rate" or "count"
    bool lower_is_better = false;
    double (*measure)(const TeamTotals&) = nullptr;
};

inline constexpr std::size_t kRankMetricCount = 14;
extern const std::array<RankMetric, kRankMetricCount> kRankMetrics;

struct TeamRank {
    const RankMetric* metric = nullptr;
    double value = 0;
    double league = 0;  // the mean of the ranked teams' values
    std::uint32_t national = 0;
    std::uint32_t teams = 0;
    std::uint32_t conference = 0;
    std::uint32_t conference_teams = 0;  // the asked program included
};

// The 14 rows in table order, or none when the program has not played in
// the year (or is no program).
Result<std::vector<TeamRank>> team_ranks(Sql& db, std::int64_t program_id, std::int64_t year);

json::Value team_rank_json(const TeamRank& rank);

// ---- Command -----------------------------------------------------------------

Result<json::Value> team_ranks_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
