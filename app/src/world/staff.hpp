// Coaches as the staff lists show them: one row per coach with his ratings,
// salary and the weekly pitches, scoutings and training picks his ratings
// give. The market and staff-development figures are the career area's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/generation.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct StaffRow {
    std::int64_t id = 0;
    std::string name;  // first and last name
    CoachRole role = CoachRole::Assistant;
    std::int32_t recruiting = 0;
    std::int32_t scouting = 0;
    std::int32_t development = 0;
    std::int64_t salary = 0;
    std::int32_t pitches = 0;
    std::int32_t scouts = 0;
    std::int32_t picks = 0;
    std::int32_t dev_change = 0;
};

// The coaches matching `filter` (a WHERE clause that may bind ?1 to the
// given value and ?2 to the assistants' role), head coaches first, then by id.
Result<std::vector<StaffRow>> load_coaches(Sql& db, std::string_view filter,
                                           std::optional<std::int64_t> value);

json::Value staff_row_json(const StaffRow& row);

// The program's head coach, if it has one.
Result<std::optional<std::int64_t>> head_coach_id(Sql& db, std::int64_t program_id);

}  // namespace tp
