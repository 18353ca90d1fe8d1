#include "training/development_factors.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/finance/books.hpp"
#include "engine/finance/facilities.hpp"
#include "store/game_row.hpp"
#include "world/facility_store.hpp"

namespace tp {

namespace {

// The base factor swings this far either way of 1.
constexpr double kBaseSwing = 0.2;

}  // namespace

std::int32_t development_money_rating(std::int64_t money) {
    return allocation_effects(money, 0).development_input;
}

double facility_factor(std::int64_t level, std::int64_t age) {
    const auto stored = static_cast<std::uint8_t>(std::clamp<std::int64_t>(level, 0, 255));
    return facility_growth(effective_level(stored, age));
}

Result<DevelopmentFactors> development_factors(Sql& db, std::int64_t program_id,
                                               std::int32_t staff_rating) {
    const std::int64_t year = TP_TRY(current_year(db));

    // A facility without a row counts as level 0, new.
    const auto facilities = TP_TRY(load_facilities(db, program_id, year));
    const FacilityState& indoor = facilities[static_cast<std::size_t>(FacilityKind::Indoor)];
    const FacilityState& center = facilities[static_cast<std::size_t>(FacilityKind::DevCenter)];

    const BudgetAllocation budget = TP_TRY(load_budget_allocation(db, program_id));
    const double money_rating = development_money_rating(budget.development);
    const double pull = std::clamp(
        (money_rating * 0.3 + static_cast<double>(staff_rating) * 0.7 - 50.0) / 30.0, -1.0, 1.0);
    const double base = 1.0 + kBaseSwing * pull;
    return DevelopmentFactors{base * facility_growth(effective_level(indoor.level, indoor.age)),
                              base * facility_growth(effective_level(center.level, center.age))};
}

}  // namespace tp
