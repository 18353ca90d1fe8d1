#include "engine/invites/conference_invites.hpp"

#include <algorithm>
#include <compare>
#include <map>

#include "engine/world/world_data.hpp"

namespace tp {
namespace {

using Members = std::vector<InviteProgram>;

double mean_prestige(const Members& members) {
    double sum = 0.0;
    for (const InviteProgram& p : members)
        sum += static_cast<double>(p.prestige);
    return sum / static_cast<double>(std::max<std::size_t>(members.size(), 1));
}

// The member that leaves: the weakest, then the one nearest the invited
// program's conference, then the lower id.
const InviteProgram& swap_member(const Members& conference, const Members& mine) {
    const InviteProgram* best = &conference.front();
    double best_miles = mean_distance_miles(*best, mine);
    for (const InviteProgram& p : conference) {
        if (&p == best) continue;
        const double miles = mean_distance_miles(p, mine);
        const std::strong_ordering by_miles = std::strong_order(miles, best_miles);
        const bool better = p.prestige != best->prestige ? p.prestige < best->prestige
                            : by_miles != 0              ? by_miles < 0
                                                         : p.id < best->id;
        if (better) {
            best = &p;
            best_miles = miles;
        }
    }
    return *best;
}

// The invited program would be no more remote in its new conference than the
// most remote member left there already is.
bool near_enough(const InviteProgram& program, const Members& rest) {
    if (rest.empty()) return true;
    double farthest = 0.0;
    for (const InviteProgram& r : rest)
        farthest = std::max(farthest, mean_distance_miles(r, rest));
    return mean_distance_miles(program, rest) <= farthest;
}

}  // namespace

double mean_distance_miles(const InviteProgram& program, std::span<const InviteProgram> list) {
    double sum = 0.0;
    std::size_t others = 0;
    for (const InviteProgram& p : list) {
        if (p.id == program.id) continue;
        sum += distance_miles(program.lat, program.lon, p.lat, p.lon);
        ++others;
    }
    return others == 0 ? 0.0 : sum / static_cast<double>(others);
}

std::vector<Invite> find_conference_invites(std::span<const InviteProgram> programs,
                                            std::int64_t program_id) {
    // 1. The invited program.
    const auto me = std::find_if(programs.begin(), programs.end(),
                                 [&](const InviteProgram& p) { return p.id == program_id; });
    if (me == programs.end()) return {};

    // 2. Conferences by id, members in list order.
    std::map<std::int64_t, Members> conferences;
    for (const InviteProgram& p : programs)
        conferences[p.conference_id].push_back(p);

    // 3. Its own conference's strength.
    const Members& mine = conferences[me->conference_id];
    const double own_mean = mean_prestige(mine);

    // 4. Every stronger conference the program could hold its own in.
    struct Found {
        double mean;
        Invite invite;
    };
    std::vector<Found> found;
    for (const auto& [id, members] : conferences) {
        if (id == me->conference_id || members.empty()) continue;
        const double mean = mean_prestige(members);
        if (!(own_mean < mean && mean <= static_cast<double>(me->prestige))) continue;
        const InviteProgram& swap = swap_member(members, mine);
        Members rest;
        for (const InviteProgram& p : members)
            if (p.id != swap.id) rest.push_back(p);
        if (near_enough(*me, rest)) found.push_back({mean, {id, swap.id}});
    }

    // 5. The strongest first; equal means keep conference id order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::strong_order(a.mean, b.mean) > 0;
    });
    std::vector<Invite> out;
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back(f.invite);
    return out;
}

}  // namespace tp
