// One program's money for one offseason, as pure arithmetic: the gate behind
// the ticket line, the booster gifts, every line of the year's books, what
// the university pays and will pay next year, and the investment plan by
// which a computer program spends by its persona. Gathering the inputs from
// a save and writing the books are the back end's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/finance/books.hpp"
#include "engine/finance/facilities.hpp"
#include "engine/finance/finances.hpp"
#include "engine/postseason/finish.hpp"

namespace tp {

// How a persona spends: shares of a good year, how many times a project's
// cost it wants in hand, the reserves it never spends below, and the order
// in which it upgrades.
struct PersonaTraits {
    double development_share = 0.0;
    double recruiting_share = 0.0;
    double affordability = 1.0;
    std::int64_t reserve_floor = 0;
    std::array<FacilityKind, kFacilityKindCount> priority{};
};
const PersonaTraits& persona_traits(Persona persona);

// Fans who want a seat at one home game.
double home_demand(std::int64_t prestige, double win_share, FacilityCondition stadium);

// A booster gives a fifth of his capacity at no enthusiasm, all of it at 100.
std::int64_t booster_gift(std::int64_t capacity, std::int32_t enthusiasm);

// What the season's finish pays, before hosting.
std::int64_t finish_payout(Finish finish);

struct BudgetInputs {
    std::int64_t prestige = 0;
    double conference_prestige = 0.0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    Finish finish = Finish::None;
    std::int32_t home_games = 0;
    bool hosted_regional = false;
    bool hosted_super = false;
    std::span<const FacilityState> facilities;  // a kind without an entry is level 0, new
    std::span<const std::int64_t> gifts;
    std::int64_t salaries = 0;
    std::int64_t roster = 0;  // scholarship players
    double mate_miles = 0.0;
    bool promotion_on = false;
    std::int64_t exit_fee = 0;
    std::optional<std::int64_t> grant;  // none before the first books
    std::int64_t reserves = 0;
};

// The year's books as the budget step opens them (development, recruiting
// and projects stay 0 for the allocation and projects to fill), with what is
// not a line.
struct BudgetLines {
    Books books;
    double raw_demand = 0.0;  // fans who wanted a seat, unrounded, for the plan
    // What the reserves move by, and the grant the next books start from.
    std::int64_t net = 0;
    std::int64_t next_grant = 0;
};

BudgetLines budget_lines(const BudgetInputs& in);

// The university's part of the books: the grant (150,000 plus the year's
// shortfall before a first grant exists), the cover that keeps reserves from
// ending below zero, and the grant of the next books.
struct UniversityPay {
    std::int64_t university = 0;
    std::int64_t net = 0;
    std::int64_t next_grant = 0;
};
UniversityPay university_pay(std::optional<std::int64_t> grant, std::int64_t reserves,
                             std::int64_t result);

enum class ProjectType : std::uint8_t { Upgrade, Renovation };

struct PlannedProject {
    FacilityKind kind = FacilityKind::Stadium;
    ProjectType type = ProjectType::Upgrade;
    bool operator==(const PlannedProject&) const = default;
};

struct InvestmentPlan {
    std::int64_t development = 0;
    std::int64_t recruiting = 0;
    std::optional<PlannedProject> project;
    bool operator==(const InvestmentPlan&) const = default;
};

// Whether a computer program would take on this project: a renovation of an
// aged, built facility, or an upgrade whose added upkeep the year's result
// carries (and, for the stadium, whose seats the demand would half fill);
// never on a kind already being worked on.
bool project_eligible(FacilityKind kind, ProjectType type,
                      std::span<const FacilityState> facilities, std::int64_t net, double demand,
                      std::span<const FacilityKind> building);

// `reserves` are those after the year's books; `demand` the unrounded demand
// of those books; `building` the kinds with work under way.
InvestmentPlan plan_investment(Persona persona, std::int64_t net, std::int64_t reserves,
                               double demand, std::span<const FacilityState> facilities,
                               std::span<const FacilityKind> building);

}  // namespace tp
