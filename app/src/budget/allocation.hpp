// Allocating reserves to player development and recruiting for the year:
// the preview of what amounts would buy, the user's allocation in the
// budget phase, and the operation that stores an allocation and moves the
// money, which the budget step runs for every computer program too.
#pragma once

#include <cstdint>

#include "engine/finance/books.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// Replaces the year's allocation; the reserves pay or get back the
// difference. Checks everything before its first write. The caller owns the
// transaction.
Result<void> apply_allocation(Tx& db, std::int64_t program_id, std::int64_t year,
                              std::int64_t development, std::int64_t recruiting);

json::Value allocation_effects_json(const AllocationEffects& effects);

// Needs no save.
Result<json::Value> allocation_forecast_command(std::int64_t development, std::int64_t recruiting);

// The user's allocation, in the budget phase; answers with the budget view.
Result<json::Value> set_allocation_command(OpenSave& save, std::int64_t development,
                                           std::int64_t recruiting);

}  // namespace tp
