// The RPI. Every game counts on its own, so an opponent met four times
// weighs four times in both opponents' shares.
#include "engine/postseason/rpi.hpp"

#include <algorithm>
#include <compare>

namespace tp {

namespace {

// Each team's own entries, in list order.
using EntriesByTeam = std::unordered_map<std::int64_t, std::vector<const TeamGame*>>;

// The map holds pointers into `games`, so that list must outlive it and must not grow or move
// meanwhile.
EntriesByTeam group_by_team(const std::vector<TeamGame>& games) {
    EntriesByTeam out;
    for (const TeamGame& g : games)
        out[g.team].push_back(&g);
    return out;
}

// The opponent's winning share in its games against everyone but `team`.
double share_without(const std::vector<const TeamGame*>& opponent_entries, std::int64_t team) {
    int played = 0;
    int won = 0;
    for (const TeamGame* e : opponent_entries) {
        // An opponent that is 3-1 with its one loss to `team` counts here as 3 of 3, a share of
        // 1.0.
        if (e->opponent == team) continue;
        ++played;
        if (e->won) ++won;
    }
    return played == 0 ? 0.0 : static_cast<double>(won) / static_cast<double>(played);
}

double weighted_share(const std::vector<const TeamGame*>& entries) {
    double won = 0.0;
    double all = 0.0;
    for (const TeamGame* e : entries) {
        // Equal flags mean a home win or a road loss, the lighter games. One win and one loss at
        // home give 0.6 / 2.0 = 0.3; the same pair on the road gives 1.4 / 2.0 = 0.7.
        const double w = e->won == e->home ? kRpiEasyWeight : kRpiHardWeight;
        all += w;
        if (e->won) won += w;
    }
    return all > 0.0 ? won / all : 0.0;
}

}  // namespace

std::unordered_map<std::int64_t, RpiComponents> rpi_components(const std::vector<TeamGame>& games) {
    const EntriesByTeam by_team = group_by_team(games);

    // This pass must finish for every team before the next one starts, which reads the opponents'
    // values from it.
    std::unordered_map<std::int64_t, double> owp;
    owp.reserve(by_team.size());
    for (const auto& [team, entries] : by_team) {
        double sum = 0.0;
        for (const TeamGame* e : entries) {
            const auto opponent = by_team.find(e->opponent);
            if (opponent != by_team.end()) sum += share_without(opponent->second, team);
        }
        // The divisor is never zero, because a team gets its key only together with a first entry.
        // An opponent without entries of its own adds nothing to the sum but still counts here.
        owp[team] = sum / static_cast<double>(entries.size());
    }

    std::unordered_map<std::int64_t, RpiComponents> out;
    out.reserve(by_team.size());
    for (const auto& [team, entries] : by_team) {
        double sum = 0.0;
        for (const TeamGame* e : entries) {
            const auto opponent = owp.find(e->opponent);
            if (opponent != owp.end()) sum += opponent->second;
        }
        const double oowp = sum / static_cast<double>(entries.size());
        const double own_owp = owp.at(team);
        const double rpi = 0.25 * weighted_share(entries) + 0.5 * own_owp + 0.25 * oowp;
        out[team] = {rpi, own_owp, oowp};
    }
    return out;
}

RpiMap compute_rpi(const std::vector<TeamGame>& games) {
    RpiMap out;
    for (const auto& [team, c] : rpi_components(games))
        out[team] = c.rpi;
    return out;
}

RankMap rpi_ranks(const std::vector<TeamGame>& games) {
    return rank_by_score(compute_rpi(games));
}

RankMap rank_by_score(const std::unordered_map<std::int64_t, double>& scores) {
    std::vector<std::pair<std::int64_t, double>> order(scores.begin(), scores.end());
    // The hash map yields its entries in no fixed order, so the id has to settle equal scores for
    // the ranks to be repeatable.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const auto c = std::strong_order(a.second, b.second);
        if (c != 0) return c > 0;
        return a.first < b.first;
    });
    RankMap out;
    out.reserve(order.size());
    // Equal scores still get ranks of their own: ids 4 and 9, tied at the top, rank 1 and 2.
    for (std::size_t i = 0; i < order.size(); ++i)
        out[order[i].first] = static_cast<std::int32_t>(i + 1);
    return out;
}

}  // namespace tp
