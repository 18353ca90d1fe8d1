// Planning a new world. The order of draws is the result: the deal takes
// every key first and then one range draw per program in rank order, and the
// people generator serves each program in universe order before the market.
#include "engine/world/world_plan.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/check.hpp"
#include "engine/world/initial_rosters.hpp"

namespace tp {
namespace {

constexpr double kFreeCoachMean = 40.0;
constexpr double kFreeCoachSpread = 12.0;

// The clamp comes before the cast so that a far draw still fits the byte: -3.5 gives 40 - 42 = -2,
// which becomes 1.
std::uint8_t free_coach_rating(Rng& rng) {
    const double v = std::round(kFreeCoachMean + kFreeCoachSpread * rng_normal(rng));
    return static_cast<std::uint8_t>(std::clamp(v, 1.0, 99.0));
}

}  // namespace

std::vector<std::size_t> deal_initial_rosters(std::span<const std::uint8_t> prestiges,
                                              std::size_t roster_count, Rng& rng) {
    const std::size_t n = prestiges.size();
    std::vector<std::size_t> dealt(n, 0);
    // This return comes before the check, so an empty universe needs no rosters and takes no
    // draws. With programs present, a roster count of 0 would make r - 1 wrap below.
    if (n == 0) return dealt;
    TP_CHECK(roster_count > 0, "no initial rosters to deal from {}", n);

    // Every program draws a key, tied or not, so ties do not change how many keys are taken before
    // the range draws.
    std::vector<std::uint64_t> keys(n);
    for (std::uint64_t& key : keys)
        key = rng_draw64(rng);

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Place breaks the last ties, so the order is total.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (prestiges[a] != prestiges[b]) return prestiges[a] < prestiges[b];
        return keys[a] < keys[b];
    });

    const std::uint64_t r = roster_count;
    for (std::size_t k = 0; k < n; ++k) {
        // The slice runs from lo to hi, both included: 3 programs over 10 rosters get 0-2, 3-5 and
        // 6-9. With more programs than rosters a slice can come out empty; max(next, lo + 1)
        // widens it to one roster, which neighbours then share, so 4 programs over 2 rosters get
        // 0, 0, 1, 1.
        const std::uint64_t lo = k * r / n;
        const std::uint64_t next = (k + 1) * r / n;
        const std::uint64_t hi = std::min(r - 1, std::max(next, lo + 1) - 1);
        dealt[order[k]] =
            rng_range(rng, static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi));
    }
    return dealt;
}

NewCoach draw_free_coach(const WorldData& world, Rng& rng) {
    NewCoach c;
    // The order of these five draws is part of the result: swapping two of them changes the coach
    // a seed gives.
    c.first_name = std::string(draw_name(world.coach_first_names, rng));
    c.last_name = std::string(draw_name(world.surnames, rng));
    c.recruiting = free_coach_rating(rng);
    c.scouting = free_coach_rating(rng);
    c.development = free_coach_rating(rng);
    c.role = CoachRole::Assistant;
    return c;
}

WorldPlan plan_world(const WorldData& world, std::uint64_t seed, std::int32_t year,
                     const Universe& universe) {
    WorldPlan plan;
    plan.programs.resize(universe.programs.size());

    if (!universe.programs.empty()) {
        std::vector<std::uint8_t> prestiges;
        prestiges.reserve(universe.programs.size());
        for (const Program& p : universe.programs)
            prestiges.push_back(p.prestige);
        // The deal has its own generator, so the number of draws it takes does not shift the
        // staff, players and market drawn from rng.
        Rng deal = roster_rng(seed);
        const auto dealt = deal_initial_rosters(prestiges, initial_rosters().size(), deal);
        for (std::size_t i = 0; i < dealt.size(); ++i)
            plan.programs[i].roster_index = dealt[i];
    }

    Rng rng = world_rng(seed);
    for (std::size_t i = 0; i < universe.programs.size(); ++i) {
        const Program& p = universe.programs[i];
        PlannedProgram& out = plan.programs[i];
        // Staff and players share rng, so one more output taken in either changes everyone planned
        // after them. The players also need the roster_index dealt above.
        out.staff = generate_staff(world, p.prestige, rng);
        out.players = initial_roster_players(world, out.roster_index, p.lat, p.lon, year, rng);
    }
    plan.market.reserve(kMarketCoaches);
    for (std::size_t i = 0; i < kMarketCoaches; ++i)
        plan.market.push_back(draw_free_coach(world, rng));
    return plan;
}

}  // namespace tp
