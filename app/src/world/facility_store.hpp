// Reading a program's facilities and its facility projects from the save:
// every program's facilities at once for the league-wide steps, the five of
// one program in kind order, their bare levels, and the kinds with work
// under way. A row whose kind is no facility word is skipped, never an error.
// Starting and completing projects is the projects file's.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/finance/facilities.hpp"
#include "lib/db.hpp"

namespace tp {

using FacilitiesByProgram = std::unordered_map<std::int64_t, std::vector<FacilityState>>;

// Ages as of `year`. A program without rows has no entry; each list follows
// the stored words alphabetically (clubhouse, dev_center, field, indoor,
// stadium).
Result<FacilitiesByProgram> load_facilities_by_program(Sql& db, std::int64_t year);

// Exactly five, in kind order; a kind without a row is level 0, age 0.
Result<std::array<FacilityState, kFacilityKindCount>> load_facilities(Sql& db,
                                                                      std::int64_t program_id,
                                                                      std::int64_t year);

// The five levels in kind order; a kind without a row is level 0.
Result<std::array<std::pair<FacilityKind, std::uint8_t>, kFacilityKindCount>> load_facility_levels(
    Sql& db, std::int64_t program_id);

// The kinds with a project under way, in the order read.
Result<std::vector<FacilityKind>> projects_in_progress(Sql& db, std::int64_t program_id);

}  // namespace tp
