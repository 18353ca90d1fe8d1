// A program's roster and its checked lineup card as the engine takes them,
// the two services that prepare them for a game day (pitchers' readiness;
// hitters' condition with the day's lineup), and the guard the application
// runs on stored data before it asks the engine for a side. Loading the
// appearances from a save is the application's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sim/condition.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/side.hpp"
#include "engine/sim/staff.hpp"
#include "engine/sim/workload.hpp"

namespace tp {

// Every rostered player, ascending player id: pitchers are those listed SP or
// RP, hitters everybody else. Condition and readiness are set per day.
struct TeamRoster {
    std::vector<Hitter> hitters;
    std::vector<Pitcher> pitchers;

    friend bool operator==(const TeamRoster&, const TeamRoster&) = default;
};

// A saved lineup card that passed the card checks against its roster, with
// players turned into indices of that roster's lists.
struct CheckedCard {
    Lineup order;                                       // nine pairs, batting order
    std::array<std::size_t, kRotationSize> rotation{};  // into pitchers, card order
    std::optional<std::size_t> closer;
    std::optional<std::size_t> setup;
    std::vector<DepthSpot> depth;  // the card's chart, or the staff's chart of `order`

    friend bool operator==(const CheckedCard&, const CheckedCard&) = default;
};

// Recent appearances by player id, oldest first.
using RecentPitching = std::unordered_map<std::int64_t, std::vector<PitchAppearance>>;
using RecentBatting = std::unordered_map<std::int64_t, std::vector<BattingAppearance>>;

// Copies of the pitchers, same order, each with his readiness on the day.
std::vector<Pitcher> pitcher_readiness(std::span<const Pitcher> pitchers,
                                       const RecentPitching& recent, std::int32_t day);

// The hitters with their condition on the day, and the day's lineup.
struct DayLineup {
    std::vector<Hitter> hitters;  // same order as given
    Lineup lineup;                // nine pairs, batting order

    friend bool operator==(const DayLineup&, const DayLineup&) = default;
};

// The card's batting order with its depth chart applied, or without a card the
// staff's lineup and chart. Without a card there must be nine hitters.
DayLineup staff_card(std::span<const Hitter> hitters, const std::optional<CheckedCard>& card,
                     const RecentBatting& recent, std::int32_t day);

// The same with the batting order and depth chart already chosen: the
// hitters' condition on the day and the chart applied to the order.
DayLineup planned_day_lineup(std::span<const Hitter> hitters, std::span<const LineupPair> order,
                             std::span<const DepthSpot> depth, const RecentBatting& recent,
                             std::int32_t day);

// Refuses a batting order that names a hitter off the roster or that is not a
// complete lineup.
std::expected<void, std::string> check_lineup(const TeamRoster& roster,
                                              std::span<const LineupPair> lineup);

// What a day's side needs of stored data: a pitcher, nine hitters, and a card
// (if any) whose every index is on the roster. The error is a plain message.
std::expected<void, std::string> check_team_roster(const TeamRoster& roster,
                                                   const std::optional<CheckedCard>& card);

}  // namespace tp
