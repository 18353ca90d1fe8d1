// The preseason rankings: when a year's preseason opens every program is
// rated once and ranked, and the rows stay as they were written for good,
// however rosters change later in the year. The poll, the program histories
// and the coaching career read them.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/previews/units.hpp"
#include "lib/db.hpp"

namespace tp {

// Rank and stored tenths of one program in one year.
struct PreseasonRanking {
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    std::int64_t rank = 0;
    std::int64_t power = 0;
    std::int64_t lineup = 0;
    std::int64_t defense = 0;
    std::int64_t rotation = 0;
    std::int64_t bullpen = 0;
};

// What decides a program's place: its power plus a nudge for prestige.
struct RankingCandidate {
    std::int64_t program_id = 0;
    TeamUnits units;
    double power = 0.0;
    double poll_score = 0.0;
};

// A rating in points as the table keeps it: tenths, halves away from zero,
// NaN as 0 and anything beyond the 64-bit range at the nearest limit.
std::int64_t stored_tenths(double points);

// Best poll score first; equal scores by the lower program id.
void sort_candidates(std::vector<RankingCandidate>& candidates);

// Writes the year's rankings once, in the preseason of a year that has none,
// all rows of the year in one transaction or none.
Result<void> ensure_preseason_rankings(Db& db);

}  // namespace tp
