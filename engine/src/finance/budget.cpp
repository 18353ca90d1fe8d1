// The books of one offseason and the computer's investment plan.
#include "engine/finance/budget.hpp"

#include <algorithm>
#include <vector>

#include "engine/finance/conference_payout.hpp"
#include "engine/rounding.hpp"

namespace tp {
namespace {

using K = FacilityKind;

// Rows are picked by the numeric value of Persona, so their order must follow that enum. Each
// priority list names all five kinds once; plan_investment builds its upgrade order from it and
// would skip a kind left out.
constexpr std::array<PersonaTraits, kPersonaCount> kPersonas = {{
    {0.25, 0.15, 1.0, 8'000'000, {K::Stadium, K::Indoor, K::Clubhouse, K::DevCenter, K::Field}},
    {0.40, 0.35, 1.3, 1'500'000, {K::DevCenter, K::Indoor, K::Clubhouse, K::Field, K::Stadium}},
    {0.20, 0.15, 2.0, 6'000'000, {K::Field, K::DevCenter, K::Clubhouse, K::Indoor, K::Stadium}},
}};

constexpr std::int64_t kMaxPrestigeForDemand = 99;
constexpr double kTicketBase = 6.0;
constexpr double kTicketPerPrestige = 0.06;
constexpr std::int64_t kCampsBase = 25'000;
constexpr std::int64_t kCampsPerPrestige = 2'500;
constexpr std::int64_t kCampsPerLevel = 15'000;
constexpr std::int64_t kScholarship = 20'000;
constexpr std::int64_t kHostRegional = 250'000;
constexpr std::int64_t kHostSuper = 200'000;
constexpr std::int64_t kFlatTravel = 175'000;
constexpr std::int64_t kFirstGrant = 150'000;
// A year that makes more than this before the university loses a quarter of
// the excess from next year's grant.
constexpr std::int64_t kGrantFreeResult = 250'000;
constexpr std::int64_t kExtraShare = 5;

// 150,000 plus the year's shortfall, to the nearest thousand.
std::int64_t opening_grant(std::int64_t result) {
    // Adding 500 before the floor division rounds to the nearest thousand. A result of -1,234,567
    // gives 1,384,567, which becomes 1,385,000; a surplus counts as no shortfall and leaves
    // 150,000.
    return floor_div(kFirstGrant + 500 + std::max<std::int64_t>(-result, 0), 1000) * 1000;
}

double condition_factor(FacilityCondition c) {
    switch (c) {
        case FacilityCondition::New:
            return 1.1;
        case FacilityCondition::Good:
            return 1.0;
        case FacilityCondition::Dated:
            return 0.94;
        case FacilityCondition::Worn:
            return 0.88;
    }
    // Reached only by a value outside the four enumerators, which then counts as Good.
    return 1.0;
}

// The pointer leads into the caller's span and lives no longer than its data. Null means the kind
// has no row; the first row wins if a kind appears twice.
const FacilityState* find_kind(std::span<const FacilityState> facilities, FacilityKind kind) {
    const auto it = std::ranges::find(facilities, kind, &FacilityState::kind);
    return it == facilities.end() ? nullptr : &*it;
}

// A kind without a row stands at level 0, new.
FacilityState state_of(std::span<const FacilityState> facilities, FacilityKind kind) {
    const FacilityState* f = find_kind(facilities, kind);
    return f ? *f : FacilityState{kind, 0, 0};
}

bool is_building(std::span<const FacilityKind> building, FacilityKind kind) {
    return std::ranges::find(building, kind) != building.end();
}

// A renovation is priced at the level the facility has, an upgrade at the level above it, held at
// 5.
std::int64_t project_cost(const FacilityState& f, ProjectType type) {
    if (type == ProjectType::Renovation) return renovation_cost(f.kind, f.level);
    return level_cost(f.kind, static_cast<std::uint8_t>(std::min(f.level + 1, 5)));
}

}  // namespace

const PersonaTraits& persona_traits(Persona persona) {
    return kPersonas[static_cast<std::size_t>(persona)];
}

double home_demand(std::int64_t prestige, double win_share, FacilityCondition stadium) {
    const auto p =
        static_cast<double>(std::clamp<std::int64_t>(prestige, 0, kMaxPrestigeForDemand));
    // At prestige 50, a win share of 0.6 and a Good stadium this is 1.1 x (500 + 2,500 + 250) =
    // 3,575 fans.
    return (win_share + 0.5) * (0.2 * p * p + 50.0 * p + 250.0) * condition_factor(stadium);
}

std::int64_t booster_gift(std::int64_t capacity, std::int32_t enthusiasm) {
    const double e = static_cast<double>(std::clamp(enthusiasm, 0, 100));
    // A capacity of 100,000 at enthusiasm 50 gives 0.6 of it, or 60,000.
    return round_saturating(static_cast<double>(capacity) * (0.2 + 0.8 * e / 100.0));
}

// Each amount is the whole payout for the furthest point reached; budget_lines adds only the
// hosting money to it.
std::int64_t finish_payout(Finish finish) {
    switch (finish) {
        case Finish::None:
        case Finish::Conference:
            return 0;
        case Finish::Regional:
            return 75'000;
        case Finish::Super:
            return 200'000;
        case Finish::Cws:
            return 500'000;
        case Finish::Finals:
            return 650'000;
        case Finish::Champion:
            return 900'000;
    }
    return 0;
}

BudgetLines budget_lines(const BudgetInputs& in) {
    BudgetLines out;
    // 1-4. The gate.
    const std::int64_t decided = std::max<std::int64_t>(std::int64_t{in.wins} + in.losses, 1);
    // The divisor is at least 1, so a season without a decided game has a win share of 0 instead
    // of dividing by zero.
    const double win_share = static_cast<double>(in.wins) / static_cast<double>(decided);
    const FacilityState stadium = state_of(in.facilities, K::Stadium);
    const double seats = static_cast<double>(stadium_seats(stadium.level));
    const double demand = home_demand(in.prestige, win_share, facility_condition(stadium.age));
    const double fans = std::min(demand, seats);
    const FacilityState field = state_of(in.facilities, K::Field);
    // Prestige 50 and a field at effective level 2 make 6.00 + 3.00 + 2.50 = 11.50 dollars.
    // Negative prestige adds nothing, but the upper end is not capped here as it is in
    // home_demand.
    const double price =
        kTicketBase +
        kTicketPerPrestige * static_cast<double>(std::max<std::int64_t>(in.prestige, 0)) +
        1.25 * static_cast<double>(effective_level(field.level, field.age));
    const double games = static_cast<double>(in.home_games);

    // 5-10. Income before the university.
    out.books.conference = conference_payout(in.conference_prestige);
    // Fans and price enter unrounded; their rounded copies further down are for the gate columns
    // only.
    out.books.tickets = round_saturating(games * fans * price);
    out.books.postseason = finish_payout(in.finish) + (in.hosted_regional ? kHostRegional : 0) +
                           (in.hosted_super ? kHostSuper : 0);
    for (std::int64_t gift : in.gifts)
        out.books.boosters += gift;
    out.books.donors = round_saturating((4'000.0 * static_cast<double>(in.prestige) + 20'000.0) *
                                        (win_share + 0.5));
    // Camps count levels after wear, while upkeep below is charged on the built level. An aging
    // facility therefore earns less but costs the same to keep.
    std::int64_t effective_levels = 0;
    for (const FacilityState& f : in.facilities)
        effective_levels += effective_level(f.level, f.age);
    out.books.camps =
        kCampsBase + kCampsPerPrestige * in.prestige + kCampsPerLevel * effective_levels;

    // 11-15. Spending.
    out.books.salaries = in.salaries;
    out.books.scholarships = kScholarship * in.roster;
    for (const FacilityState& f : in.facilities)
        out.books.upkeep += facility_upkeep(f.kind, f.level);
    // Outside a promotion, 400 miles cost 250 x 400 + 60,000 = 160,000.
    out.books.travel =
        in.promotion_on ? kFlatTravel : round_saturating(250.0 * in.mate_miles + 60'000.0);
    out.books.operations = round_saturating(2.0 * games * fans);
    out.books.exit_fee = in.exit_fee;

    // 16. The gate columns.
    out.books.home_games = in.home_games;
    out.books.demand = round_saturating(demand);
    out.books.fans = round_saturating(fans);
    // Stored in cents, so 11.50 dollars becomes 1150; facility_rows.cpp divides by 100 to get
    // dollars back.
    out.books.ticket_price = round_saturating(100.0 * price);
    // plan_investment takes this unrounded figure for its stadium test.
    out.raw_demand = demand;

    // 17-18. The result before the university (nothing allocated yet), and
    // the university behind it.
    const std::int64_t result = books_income(out.books) - books_spending(out.books);
    const UniversityPay u = university_pay(in.grant, in.reserves, result);
    out.books.university = u.university;
    out.net = u.net;
    out.next_grant = u.next_grant;
    return out;
}

UniversityPay university_pay(std::optional<std::int64_t> stored, std::int64_t reserves,
                             std::int64_t result) {
    // A stored grant of 0 is still a grant; only a missing one is replaced by the opening formula.
    const std::int64_t grant = stored ? *stored : opening_grant(result);
    UniversityPay out;
    // With a grant of 150,000, reserves of 100,000 and a result of -400,000 the sum is -150,000.
    // The university then pays 300,000, net is -100,000 and the reserves end at exactly 0.
    out.university = grant + std::max<std::int64_t>(-(reserves + result + grant), 0);
    out.net = result + out.university;
    if (reserves + result + grant < 0) {
        // A year that needed cover starts the grant afresh from its own shortfall, whatever the
        // old grant was: a result of -400,000 makes it 550,000.
        out.next_grant = opening_grant(result);
    } else {
        // A result of 650,000 is 400,000 over the free amount, so 100,000 is cut and a grant of
        // 150,000 falls to 50,000. The cut stops at a grant of 0.
        const std::int64_t cut = floor_div(std::max<std::int64_t>(result - kGrantFreeResult, 0), 4);
        out.next_grant = floor_div(std::max<std::int64_t>(grant - cut, 0) + 500, 1000) * 1000;
    }
    return out;
}

bool project_eligible(FacilityKind kind, ProjectType type,
                      std::span<const FacilityState> facilities, std::int64_t net, double demand,
                      std::span<const FacilityKind> building) {
    if (is_building(building, kind)) return false;
    if (type == ProjectType::Renovation) {
        // A renovation needs a real row, so this asks find_kind; the upgrade path uses state_of,
        // which lets a kind without a row be built from level 0.
        const FacilityState* f = find_kind(facilities, kind);
        return f && f->level >= 1 && f->age >= 15;
    }
    const FacilityState f = state_of(facilities, kind);
    if (f.level > 4) return false;
    const auto next = static_cast<std::uint8_t>(f.level + 1);
    // Only the added upkeep is weighed against net, and an equal amount still passes.
    if (facility_upkeep(kind, next) - facility_upkeep(kind, f.level) > net) return false;
    if (kind == K::Stadium) {
        const double now = static_cast<double>(stadium_seats(f.level));
        const double more = static_cast<double>(stadium_seats(next)) - now;
        // If the next level raised seats from 3,000 to 5,000, demand would have to reach 4,000.
        if (demand - now < more / 2.0) return false;
    }
    return true;
}

InvestmentPlan plan_investment(Persona persona, std::int64_t net, std::int64_t reserves,
                               double demand, std::span<const FacilityState> facilities,
                               std::span<const FacilityKind> building) {
    const PersonaTraits& t = persona_traits(persona);
    // 1-3. The persona's shares of a good year, within the reserves.
    const double base = static_cast<double>(std::max<std::int64_t>(net, 0));
    InvestmentPlan plan;
    // Shares are truncated to whole dollars, and a losing year gives 0 for both because the base
    // stops at 0.
    plan.development = trunc_saturating(base * t.development_share);
    plan.recruiting = trunc_saturating(base * t.recruiting_share);
    // Both shares shrink by one factor, which keeps their proportion. Shares of 250,000 and
    // 150,000 against reserves of 200,000 are halved to 125,000 and 75,000; negative reserves
    // bring both to 0.
    if (plan.development + plan.recruiting > reserves) {
        const double f =
            static_cast<double>(std::max<std::int64_t>(reserves, 0)) /
            static_cast<double>(std::max<std::int64_t>(plan.development + plan.recruiting, 1));
        plan.development = trunc_saturating(static_cast<double>(plan.development) * f);
        plan.recruiting = trunc_saturating(static_cast<double>(plan.recruiting) * f);
    }
    const std::int64_t left = reserves - plan.development - plan.recruiting;

    // 4-5. The oldest buildings first, then upgrades in the persona's order.
    std::array<FacilityState, kFacilityKindCount> by_kind{};
    // Slot i holds the kind whose enum value is i, which the lookup by priority below relies on.
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        by_kind[i] = state_of(facilities, kFacilityKinds[i]);
    std::array<FacilityState, kFacilityKindCount> renovation_order = by_kind;
    // Higher levels come first; the stable sort leaves equal levels in the fixed order of kinds.
    std::ranges::stable_sort(renovation_order, std::greater{}, &FacilityState::level);
    std::array<FacilityState, kFacilityKindCount> upgrade_order{};
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        upgrade_order[i] = by_kind[static_cast<std::size_t>(t.priority[i])];
    // The lowest level comes first, so the persona's priority decides only between kinds at the
    // same level. The sort must be stable, or the order laid down just above would be lost.
    std::ranges::stable_sort(upgrade_order, std::less{}, &FacilityState::level);

    struct Candidate {
        FacilityState facility;
        ProjectType type;
    };
    std::vector<Candidate> candidates;
    // The find_kind test leaves out kinds that state_of filled in. Facilities aged 25 or more go
    // ahead of those aged 15 to 24, whatever their levels.
    for (const FacilityState& f : renovation_order)
        if (find_kind(facilities, f.kind) && f.age >= 25)
            candidates.push_back({f, ProjectType::Renovation});
    for (const FacilityState& f : renovation_order)
        if (find_kind(facilities, f.kind) && f.age >= 15 && f.age < 25)
            candidates.push_back({f, ProjectType::Renovation});
    for (const FacilityState& f : upgrade_order)
        candidates.push_back({f, ProjectType::Upgrade});

    // 6-9. The first eligible project it can afford, and the first it wants.
    const Candidate* chosen = nullptr;
    // Both pointers lead into candidates, so nothing may be added to that vector from here on.
    const Candidate* wanted = nullptr;
    for (const Candidate& c : candidates) {
        if (!project_eligible(c.facility.kind, c.type, facilities, net, demand, building)) continue;
        if (!wanted) wanted = &c;
        // The program must hold the cost times its affordability, though the project itself takes
        // only the cost. At 1.3, a project of 1,000,000 needs 1,300,000 in hand.
        const double need = static_cast<double>(project_cost(c.facility, c.type)) * t.affordability;
        if (need <= static_cast<double>(left)) {
            chosen = &c;
            break;
        }
    }
    // When the first wish is affordable, or nothing is eligible, the two pointers are equal and
    // there is nothing to save for. Otherwise a dearer wish was passed over, and the money it
    // needs is held back below.
    const Candidate* target = wanted == chosen ? nullptr : wanted;

    // 10-12. A fifth of what lies beyond the floor, the target and the project.
    std::int64_t keep = t.reserve_floor;
    if (target)
        keep = std::max(
            keep,
            trunc_saturating(static_cast<double>(project_cost(target->facility, target->type)) *
                             t.affordability));
    if (chosen) keep += project_cost(chosen->facility, chosen->type);
    // With 9,500,000 left and 8,000,000 to keep, a fifth of the 1,500,000 beyond is 300,000.
    // Shares of 0.25 and 0.15 split it into 187,500 and 112,500.
    const std::int64_t extra = floor_div(std::max<std::int64_t>(left - keep, 0), kExtraShare);
    const double shares = t.development_share + t.recruiting_share;
    plan.development += trunc_saturating(static_cast<double>(extra) * t.development_share / shares);
    plan.recruiting += trunc_saturating(static_cast<double>(extra) * t.recruiting_share / shares);
    // The plan names the project without its cost, which counts toward neither development nor
    // recruiting.
    if (chosen) plan.project = PlannedProject{chosen->facility.kind, chosen->type};
    return plan;
}

}  // namespace tp
