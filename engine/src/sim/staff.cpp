/*
 * Ranks pitchers for a role and hands back indices into the caller's span, not copies. Both orders
 * come from the same ranking by pitcher_value, which reads ratings and listed role but not
 * readiness.
 */
#include "engine/sim/staff.hpp"

#include <algorithm>
#include <numeric>

#include "engine/check.hpp"
#include "engine/ratings.hpp"

namespace tp {

namespace {

std::vector<std::size_t> ranked_by(std::span<const Pitcher> pitchers, Position role) {
    std::vector<double> value(pitchers.size());
    for (std::size_t i = 0; i < pitchers.size(); ++i)
        value[i] = pitcher_value(pitchers[i], role);
    std::vector<std::size_t> order(pitchers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Equal values keep the order given, so the same list always ranks the same way.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return value[a] > value[b]; });
    return order;
}

}  // namespace

double pitcher_value(const Pitcher& pitcher, Position role) {
    TP_CHECK(is_pitcher(role), "pitcher_value needs a pitching role, got {}", position_text(role));
    const auto& w = kRatingWeights[static_cast<std::size_t>(index_of(role))];
    double sum = 0.0;
    for (std::size_t i = 0; i < pitcher.ratings.size(); ++i)
        sum += pitcher.ratings[i] * static_cast<double>(w[i]);
    // The bonus is added after the division, so it counts in full rating points.
    return sum / 100.0 + (pitcher.listed == role ? kListedRoleBonus : 0.0);
}

std::vector<std::size_t> rotation_order(std::span<const Pitcher> pitchers) {
    std::vector<std::size_t> order = ranked_by(pitchers, Position::SP);
    // A short staff gives a shorter rotation, without padding.
    if (order.size() > kRotationSize) order.resize(kRotationSize);
    return order;
}

std::vector<std::size_t> bullpen_order(std::span<const Pitcher> pitchers,
                                       std::span<const std::size_t> exclude) {
    std::vector<std::size_t> order = ranked_by(pitchers, Position::RP);
    // The excluded numbers must index this same span: excluding 0 and 2 from the ranking 2, 1, 0,
    // 3 leaves 1, 3.
    std::erase_if(order, [&](std::size_t i) {
        return std::find(exclude.begin(), exclude.end(), i) != exclude.end();
    });
    return order;
}

}  // namespace tp
