/*
 * Prepares a team's players and lineup for a given day and checks that a roster can play. The
 * builders copy the players, set readiness or condition from recent work on the copies, and for
 * hitters then apply a lineup and depth chart. Cards refer to players by position in the roster
 * lists, so the copies keep the input order. The two checks catch positions out of range and
 * return the first fault as text.
 */
#include "engine/sim/roster.hpp"

#include <fmt/core.h>

namespace tp {

std::vector<Pitcher> pitcher_readiness(std::span<const Pitcher> pitchers,
                                       const RecentPitching& recent, std::int32_t day) {
    std::vector<Pitcher> out(pitchers.begin(), pitchers.end());
    for (Pitcher& p : out) {
        const auto it = recent.find(p.id);
        // A pitcher without an entry still goes through readiness_from_workload, with an empty
        // list; otherwise this is a view into recent, not a copy.
        const std::span<const PitchAppearance> apps =
            it == recent.end() ? std::span<const PitchAppearance>{} : it->second;
        p.readiness = readiness_from_workload(apps, day, rating(p, PitcherRating::Stamina));
    }
    return out;
}

namespace {

std::vector<Hitter> hitters_on_day(std::span<const Hitter> hitters, const RecentBatting& recent,
                                   std::int32_t day) {
    std::vector<Hitter> out(hitters.begin(), hitters.end());
    for (Hitter& h : out) {
        const auto it = recent.find(h.id);
        // No recent batting means full condition, 100.
        h.condition = it == recent.end()
                          ? std::uint8_t{100}
                          : static_cast<std::uint8_t>(condition_on_day(it->second, day));
    }
    return out;
}

}  // namespace

DayLineup staff_card(std::span<const Hitter> hitters, const std::optional<CheckedCard>& card,
                     const RecentBatting& recent, std::int32_t day) {
    DayLineup out;
    out.hitters = hitters_on_day(hitters, recent, day);
    if (card) {
        out.lineup = apply_depth_chart(out.hitters, card->order, card->depth);
    } else {
        // Built from the day's copies, so the automatic choices are handed the conditions just
        // set; the depth chart is made for that same order.
        const Lineup staff = auto_lineup(out.hitters);
        out.lineup = apply_depth_chart(out.hitters, staff, auto_depth_chart(out.hitters, staff));
    }
    return out;
}

DayLineup planned_day_lineup(std::span<const Hitter> hitters, std::span<const LineupPair> order,
                             std::span<const DepthSpot> depth, const RecentBatting& recent,
                             std::int32_t day) {
    DayLineup out;
    out.hitters = hitters_on_day(hitters, recent, day);
    out.lineup = apply_depth_chart(out.hitters, order, depth);
    return out;
}

std::expected<void, std::string> check_lineup(const TeamRoster& roster,
                                              std::span<const LineupPair> lineup) {
    // The range test comes first because validate_lineup gets only the pairs and cannot know the
    // roster's size: with 13 hitters, 12 passes and 13 fails.
    for (const LineupPair& pair : lineup)
        if (pair.first >= roster.hitters.size())
            return std::unexpected(
                std::string("the lineup names a hitter who is not on the roster"));
    return validate_lineup(lineup);
}

std::expected<void, std::string> check_team_roster(const TeamRoster& roster,
                                                   const std::optional<CheckedCard>& card) {
    if (roster.pitchers.empty()) return std::unexpected(std::string("the roster has no pitcher"));
    if (roster.hitters.size() < kSpots)
        return std::unexpected(fmt::format("the roster has {} hitters and a lineup needs nine",
                                           roster.hitters.size()));
    // Without a card there are no positions to check, so the head counts are enough.
    if (!card) return {};

    if (auto ok = check_lineup(roster, card->order); !ok) return ok;
    const std::size_t pitchers = roster.pitchers.size();
    for (const std::size_t i : card->rotation)
        if (i >= pitchers)
            return std::unexpected(
                std::string("the rotation names a pitcher who is not on the roster"));
    // An unset closer or setup passes; testing for a value first keeps the dereference valid.
    if ((card->closer && *card->closer >= pitchers) || (card->setup && *card->setup >= pitchers))
        return std::unexpected(std::string("the bullpen names a pitcher who is not on the roster"));
    for (const DepthSpot& spot : card->depth)
        if (spot.backup && *spot.backup >= roster.hitters.size())
            return std::unexpected(
                std::string("the depth chart names a hitter who is not on the roster"));
    return {};
}

}  // namespace tp
