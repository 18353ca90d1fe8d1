// Reading a program's facilities and its facility projects from the save:
// every program's facilities at once for the league-wide steps, the five of
// one program in kind order, their bare levels, and the kinds with work
// under way. A facility row whose kind is no facility word, or whose level
// lies outside 0..kMaxFacilityLevel, is a damaged save: read as none or cut
// to eight bits it would be shown, charged and built on. Starting and
// completing projects is the projects file's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/finance/facilities.hpp"
#include "lib/db.hpp"

namespace tp {

// The hook the save's column reader finds a facility's word by.
constexpr std::optional<FacilityKind> from_stored_text(std::type_identity<FacilityKind>,
                                                       std::string_view text) {
    return parse_facility_kind(text);
}

// A stored facility level; outside 0..kMaxFacilityLevel it is damage.
Result<std::uint8_t> stored_facility_level(std::int64_t level);

// The first damaged facility row of the league answers its damage; a step
// that writes facilities from other rows checks them first.
Result<void> check_facility_rows(Sql& db);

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
