// Facility projects: starting an upgrade or a renovation (paid in full at
// the start, booked on the year's books, and meeting the wish of every
// booster who wanted that facility), and completing the projects due when a
// new preseason begins. The user's commands sit beside the operation that
// the budget step runs for computer programs.
#pragma once

#include <cstdint>

#include "engine/finance/facilities.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

enum class ProjectChoice : std::uint8_t { Upgrade, Renovation };

// Checks everything before its first write. The caller owns the transaction.
Result<void> start_facility_project(Tx& db, std::int64_t program_id, std::int64_t year,
                                    FacilityKind kind, ProjectChoice choice);

// Every project ready by `year` completes: its facility takes the project's
// level and opens this year. A project stored ready out of range (see
// below) is damage, and nothing completes.
Result<void> complete_projects(Tx& db, std::int64_t year);

// A project is ready one or two seasons after the season it starts in, and
// none starts before the save's first: a stored ready year before that
// season, or more than ten past `year`, is damage.
Result<std::int64_t> stored_ready_year(std::int64_t ready_year, std::int64_t year);

// A project builds a level from 1 to the top one, or renovates one: any
// other stored level is damage.
Result<std::uint8_t> stored_to_level(std::int64_t to_level);

// The user's projects, in the budget phase; both answer with the budget view.
Result<json::Value> start_project_command(OpenSave& save, FacilityKind kind);
Result<json::Value> renovate_command(OpenSave& save, FacilityKind kind);

}  // namespace tp

namespace tp::json {

// One of the five facility words; another is refused with the five in kind
// order.
template <>
struct Decode<FacilityKind> {
    static Decoded<FacilityKind> read(const Value& v);
};

}  // namespace tp::json
