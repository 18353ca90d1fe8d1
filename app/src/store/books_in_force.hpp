// The budget allocation in force: each program's newest books, since an
// allocation stays until the next budget phase opens newer ones. Every
// reader of the development and recruiting amounts, the user's staff and the
// computer programs alike, reads them by this one statement.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// One program's; none without books (load_budget_allocation reads zeros).
Result<std::optional<BudgetAllocation>> load_allocation_in_force(Sql& db, std::int64_t program_id);

// Every program's with books, by program id.
Result<std::map<std::int64_t, BudgetAllocation>> load_budget_allocations(Sql& db);

}  // namespace tp
