// The year's player awards stored: the candidates read out of the closed
// year's season totals, the awards and the finalists of the three single
// awards. Which players win is the engine's (stats/awards.hpp); this file
// owns the candidate rows and the stored rows and their order. Every writer
// here works inside the caller's transaction and replaces the year's rows
// wholesale, so a rerun leaves one identical set.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/stats/awards.hpp"
#include "lib/db.hpp"

namespace tp {

// One candidate per season row of the year, in (player, program) order so
// the league baselines summed over them never depend on the query plan.
Result<std::vector<AwardCandidate>> award_candidates(Sql& db, std::int64_t year);

// Inserts the awards in list order.
Result<void> insert_awards(Tx& db, std::int64_t year, std::span<const Award> awards);

// Replaces the year's finalists.
Result<void> choose_finalists(Tx& db, std::int64_t year,
                              std::span<const AwardCandidate> candidates);

// The whole awards step of the season close: the year's awards and
// finalists replaced by those its season totals earn.
Result<void> close_awards(Tx& db, std::int64_t year);

}  // namespace tp
