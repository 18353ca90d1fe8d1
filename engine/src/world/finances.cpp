// Opening money. Facility levels centre on prestige / 20 with a spread of
// 0.7 levels; salaries rise steeply past a mean rating of 20.
#include "engine/world/finances.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/rounding.hpp"
#include "engine/finance/facilities.hpp"

namespace tp {
namespace {

// Derives a program's opening reserves, booster count and facilities from its prestige, and a
// coach's pay from his mean rating. The money and the booster count are fixed formulas; facilities
// and personas draw from the caller's generator, so the order of those calls decides the result.
constexpr double kLevelSpread = 0.7;
constexpr std::int64_t kBaseReserves = 200'000;
constexpr std::int64_t kReservesPerPrestige = 20'000;
constexpr double kSalaryFloor = 50'000.0;
constexpr double kSalaryRange = 45'000.0;
constexpr double kSalaryCurve = 1.6;
constexpr double kHeadCoachFactor = 2.5;

}  // namespace

// The index of the matching text is the persona's value, so kPersonaTexts must stay in enum order.
std::optional<Persona> parse_persona(std::string_view text) {
    for (int i = 0; i < kPersonaCount; ++i)
        if (kPersonaTexts[i] == text) return static_cast<Persona>(i);
    return std::nullopt;
}

SeededFacility seed_facility(std::int64_t prestige, std::int64_t year, Rng& rng) {
    const double centre = static_cast<double>(prestige) / 20.0;
    const double level = std::round(centre + kLevelSpread * rng_normal(rng));
    SeededFacility f;
    // Clamped while still a double, because casting an out-of-range double to an integer is
    // undefined.
    f.level = static_cast<std::uint8_t>(std::clamp(level, 0.0, double{kMaxFacilityLevel}));
    f.opened_year = year - rng_range(rng, 0, kMaxFacilityAge);
    return f;
}

Persona draw_persona(Rng& rng) {
    return static_cast<Persona>(rng_range(rng, 0, kPersonaCount - 1));
}

std::int64_t opening_reserves(std::int64_t prestige) {
    return kBaseReserves + kReservesPerPrestige * prestige;
}

// Prestige 50 gives 6 + 2 = 8; negative prestige counts as 0, so there are at least two.
std::int64_t opening_booster_count(std::int64_t prestige) {
    return std::max<std::int64_t>(prestige, 0) / 8 + 2;
}

// A mean of 40 pays an assistant 50,000 + 45,000 = 95,000. Means below 20 count as 20, since a
// negative base with a fractional power would give NaN.
std::int64_t coach_salary(double mean_rating, CoachRole role) {
    double s = kSalaryFloor +
               kSalaryRange * std::pow(std::max(mean_rating - 20.0, 0.0) / 20.0, kSalaryCurve);
    if (role == CoachRole::Head) s *= kHeadCoachFactor;
    // Held so that the thousands still fit once multiplied back.
    constexpr std::int64_t kMaxThousands = std::numeric_limits<std::int64_t>::max() / 1000;
    return 1000 * std::min(round_saturating(s / 1000.0), kMaxThousands);
}

}  // namespace tp
