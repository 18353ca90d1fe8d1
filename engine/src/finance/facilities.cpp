// The facility money model: costs, upkeep, seats, wear and effects.
#include "engine/finance/facilities.hpp"

#include <algorithm>

#include "engine/rounding.hpp"

namespace tp {
namespace {

constexpr std::array<std::array<std::int64_t, kMaxFacilityLevel>, kFacilityKindCount> kLevelCosts =
    {{
        {1'200'000, 2'500'000, 5'000'000, 12'000'000, 20'000'000},  // stadium
        {400'000, 800'000, 1'600'000, 4'500'000, 7'500'000},        // clubhouse
        {500'000, 1'000'000, 2'000'000, 5'500'000, 9'000'000},      // indoor
        {500'000, 1'000'000, 2'000'000, 5'500'000, 9'000'000},      // dev_center
        {250'000, 600'000, 1'000'000, 2'500'000, 4'000'000},        // field
    }};
constexpr std::array<std::int64_t, kMaxFacilityLevel + 1> kSeats = {1'500, 2'500, 4'000,
                                                                    6'000, 8'500, 11'500};

constexpr std::int64_t kUpkeepPercent = 3;
constexpr std::int64_t kRenovationPercent = 35;
constexpr std::int32_t kAppealPerLevel = 3;
constexpr double kGrowthPerLevel = 0.08;
constexpr std::uint8_t kNeutralGrowthLevel = 2;
constexpr double kTicketPerLevel = 1.25;

std::uint8_t capped(std::uint8_t level) {
    return std::min(level, kMaxFacilityLevel);
}

}  // namespace

std::int64_t level_cost(FacilityKind kind, std::uint8_t level) {
    if (level == 0) return 0;
    return kLevelCosts[static_cast<std::size_t>(kind)][capped(level) - 1];
}

std::int64_t facility_value(FacilityKind kind, std::uint8_t level) {
    std::int64_t value = 0;
    for (std::uint8_t l = 1; l <= capped(level); ++l)
        value += level_cost(kind, l);
    return value;
}

std::int64_t facility_upkeep(FacilityKind kind, std::uint8_t level) {
    return facility_value(kind, level) * kUpkeepPercent / 100;
}

std::int64_t stadium_seats(std::uint8_t level) {
    return kSeats[capped(level)];
}

std::int64_t build_seasons(std::int64_t cost) {
    return cost <= kOneSeasonBuildLimit ? 1 : 2;
}

std::int64_t renovation_cost(FacilityKind kind, std::uint8_t level) {
    return kRenovationPercent * level_cost(kind, level) / 100;
}

double facility_growth(std::uint8_t effective) {
    return 1.0 + kGrowthPerLevel * (static_cast<double>(capped(effective)) -
                                    static_cast<double>(kNeutralGrowthLevel));
}

FacilityEffect facility_effect(FacilityKind kind, std::uint8_t effective) {
    FacilityEffect e;
    switch (kind) {
        case FacilityKind::Stadium:
            break;
        case FacilityKind::Clubhouse:
            e.appeal = kAppealPerLevel * capped(effective);
            break;
        case FacilityKind::Indoor:
        case FacilityKind::DevCenter:
            e.growth = facility_growth(effective);
            break;
        case FacilityKind::Field:
            e.ticket = effective * kTicketPerLevel;
            break;
    }
    return e;
}

std::int64_t stadium_gate_gain(std::uint8_t below, std::uint8_t level, double home_games,
                               double demand, double price) {
    const double seated = std::min(demand, static_cast<double>(stadium_seats(level)));
    const double extra = std::max(0.0, seated - static_cast<double>(stadium_seats(below)));
    return round_saturating((price - kOperationsPerFan) * (extra * home_games));
}

std::int64_t field_gate_gain(double home_games, double fans) {
    return round_saturating(home_games * fans * kTicketPerLevel);
}

std::optional<std::int64_t> facility_payback(FacilityKind kind, std::uint8_t level,
                                             const FacilityGate& gate) {
    const auto next = static_cast<std::uint8_t>(level + 1);
    std::int64_t raw = 0;
    if (kind == FacilityKind::Stadium)
        raw = stadium_gate_gain(level, next, gate.home_games, gate.demand, gate.price);
    else if (kind == FacilityKind::Field)
        raw = field_gate_gain(gate.home_games, gate.fans);
    else
        return std::nullopt;
    return raw - facility_upkeep(kind, next) + facility_upkeep(kind, level);
}

}  // namespace tp
