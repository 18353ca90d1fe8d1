/*
 * Works out two growth multipliers for a program, one for hitters and one for pitchers. Budget
 * money is turned into a rating and blended with the staff rating into one base factor that both
 * share; each is then scaled by its own facility's factor. Only development_factors touches the
 * database, and the two helpers are plain arithmetic.
 */
#include "training/development_factors.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "store/game_row.hpp"
#include "engine/finance/facilities.hpp"

namespace tp {

namespace {

// Money reaches most of its effect around this much a year.
constexpr double kMoneyScale = 300000.0;
constexpr double kMoneyCurve = 0.68;
// The base factor swings this far either way of 1.
constexpr double kBaseSwing = 0.2;
constexpr double kFacilityStep = 0.08;
constexpr std::int64_t kNeutralFacilityLevel = 2;

struct HeldFacility {
    std::int64_t level = 0;
    std::int64_t age = 0;
};

}  // namespace

std::int32_t development_money_rating(std::int64_t money) {
    const double m = money < 1 ? 0.0 : static_cast<double>(money);
    // No money gives 20; 300000 gives 20 + 60 * (1 - 1/e), about 57.9, rounded to 58. The curve
    // nears 80 but flattens out.
    const double rating = 20.0 + 60.0 * (1.0 - std::exp(-std::pow(m / kMoneyScale, kMoneyCurve)));
    return static_cast<std::int32_t>(std::round(rating));
}

double facility_factor(std::int64_t level, std::int64_t age) {
    // Old buildings lose a level at 15 years and another at 25.
    const std::int64_t penalty = age >= 25 ? 2 : age >= 15 ? 1 : 0;
    const std::int64_t effective = std::max<std::int64_t>(level - penalty, 0);
    // A level 3 building aged 16 counts as level 2 and gives 1.0; level 0 gives 0.84.
    return 1.0 + kFacilityStep *
                     static_cast<double>(std::min<std::int64_t>(effective, kMaxFacilityLevel) -
                                         kNeutralFacilityLevel);
}

Result<DevelopmentFactors> development_factors(Sql& db, std::int64_t program_id,
                                               std::int32_t staff_rating) {
    const std::int64_t year = TP_TRY(current_year(db));

    // A facility without a row counts as level 0, new.
    HeldFacility indoor;
    HeldFacility center;
    Stmt s =
        TP_TRY(db.prepare("SELECT kind, level, opened_year FROM facilities WHERE program_id = ?1"));
    TP_TRY(s.bind(program_id));
    while (TP_TRY(s.step())) {
        const auto kind = parse_facility_kind(TP_TRY(s.get<std::string>(0)));
        HeldFacility* target = kind == FacilityKind::Indoor      ? &indoor
                                : kind == FacilityKind::DevCenter ? &center
                                                                  : nullptr;
        // Other kinds of facility have no part in either factor.
        if (!target) continue;
        target->level = TP_TRY(s.get<std::uint8_t>(1));
        target->age = year - TP_TRY(s.get<std::int64_t>(2));
    }

    const BudgetAllocation budget = TP_TRY(load_budget_allocation(db, program_id));
    const double money_rating = development_money_rating(budget.development);
    // Staff weighs more than money. Two ratings of 80 give (24 + 56 - 50) / 30 = 1, so a base of
    // 1.2; two of 50 give 0 and a base of 1.
    const double pull = std::clamp(
        (money_rating * 0.3 + static_cast<double>(staff_rating) * 0.7 - 50.0) / 30.0, -1.0, 1.0);
    const double base = 1.0 + kBaseSwing * pull;
    return DevelopmentFactors{base * facility_factor(indoor.level, indoor.age),
                              base * facility_factor(center.level, center.age)};
}

}  // namespace tp
