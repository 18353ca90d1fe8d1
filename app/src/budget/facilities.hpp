// Every program's facilities as the computations see them, read in one query.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/finance/facilities.hpp"
#include "lib/db.hpp"

namespace tp {

// Program id to its facilities in the order of their words; a program
// without rows has no entry and a word that is no kind is skipped.
Result<std::map<std::int64_t, std::vector<FacilityState>>> load_facilities_by_program(
    Sql& db, std::int64_t year);

}  // namespace tp
