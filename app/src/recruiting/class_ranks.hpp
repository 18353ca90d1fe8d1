// A year's recruiting classes ranked against each other: every program's
// points from the recruits who committed to it that year, best first.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/error.hpp"
#include "lib/db.hpp"

namespace tp {

// Program id to its class rank that year (1 = best). Every program is
// ranked, those without a commitment with no points; ties go to the lower id.
Result<std::unordered_map<std::int64_t, std::int64_t>> rank_recruiting_classes(Sql& db,
                                                                               std::int64_t year);

}  // namespace tp
