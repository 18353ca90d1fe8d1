// The boosters step of the season close: every program with a season row
// for the closing year sees its boosters react to the season (enthusiasm,
// met wishes, departures) and up to two newcomers join, now and then a
// former standout of the program. Runs inside the move's transaction.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/finance/booster_season.hpp"
#include "lib/db.hpp"

namespace tp {

// Each program's former players as its own Mount Rushmore ranks them, best
// first; a program without a list has no alumni to draw on.
using AlumniStandings = std::unordered_map<std::int64_t, std::vector<AlumniStanding>>;

Result<void> update_boosters(Tx& db, std::uint64_t seed, std::int64_t closing_year,
                             const AlumniStandings& standings);

}  // namespace tp
