// The allocation in force, one statement for one program or for all.
#include "store/books_in_force.hpp"

#include <string>
#include <string_view>
#include <tuple>

namespace tp {

namespace {

// SQLite takes the bare columns of a MAX() group from the row holding the
// maximum: the newest books of each program.
constexpr std::string_view kAllocationsInForce =
    "SELECT program_id, MAX(year), development, recruiting FROM budgets";

using AllocationRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

}  // namespace

Result<std::optional<BudgetAllocation>> load_allocation_in_force(Sql& db, std::int64_t program_id) {
    const std::string sql =
        std::string(kAllocationsInForce) + " WHERE program_id = ?1 GROUP BY program_id";
    const auto row = TP_TRY(db.maybe<AllocationRow>(sql, program_id));
    if (!row) return std::nullopt;
    return BudgetAllocation{std::get<2>(*row), std::get<3>(*row)};
}

Result<std::map<std::int64_t, BudgetAllocation>> load_budget_allocations(Sql& db) {
    std::map<std::int64_t, BudgetAllocation> out;
    const std::string sql = std::string(kAllocationsInForce) + " GROUP BY program_id";
    for (const auto& [program, year, development, recruiting] : TP_TRY(db.all<AllocationRow>(sql)))
        out.emplace(program, BudgetAllocation{development, recruiting});
    return out;
}

}  // namespace tp
