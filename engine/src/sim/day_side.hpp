// A team's side for one game day, chosen the way the staff chooses it: every
// pitcher's rest, the day's starter from the weekday's rotation slot, the
// bullpen with the card's closer and setup man first, the batting order with
// tired starters sitting, and every hitter's ratings lowered by his fatigue.
// The guard against unusable stored rosters lives with the roster.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sim/roster.hpp"
#include "engine/sim/side.hpp"

namespace tp {

// What the day brings besides the roster: recent work and the date.
struct DayContext {
    RecentPitching recent_pitching;
    RecentBatting recent_batting;
    std::int32_t day = 0;
    bool regular = true;  // a regular-season game: starters keep to the rotation
};

// A pitcher's value as today's starter or reliever: his rating value with
// stamina and stuff cut by how rested he is. Fully rested gives pitcher_value.
double ready_start_value(const Pitcher& pitcher);
double ready_relief_value(const Pitcher& pitcher);

// What the staff settles for a roster and its card before any day: the
// batting order and depth chart (the card's, or the staff's own), the
// rotation and the card's closer and setup man. All of it follows from the
// ratings alone, so it holds for every day the roster and card are unchanged
// and a caller fielding many days works it out once.
struct StaffPlan {
    Lineup order;
    std::vector<DepthSpot> depth;
    std::vector<std::size_t> rotation;  // into the pitchers
    std::optional<std::size_t> closer;
    std::optional<std::size_t> setup;

    friend bool operator==(const StaffPlan&, const StaffPlan&) = default;
};

// The plan of `roster` with `card`. Without a card there must be nine hitters.
StaffPlan staff_plan(const TeamRoster& roster, const std::optional<CheckedCard>& card);

// The side of `roster` for the context's day, from a plan made of that roster.
Side build_day_side(const TeamRoster& roster, const StaffPlan& plan, const DayContext& context,
                    std::optional<std::int64_t> forced_starter,
                    const std::optional<Lineup>& lineup_override);

// The side of `roster` for the context's day. Needs a pitcher, and without a
// card nine hitters (check_team_roster refuses anything less). A forced
// starter id that is not one of the pitchers is ignored; a lineup override
// must be a complete lineup of the roster's hitters.
Side build_day_side(const TeamRoster& roster, const std::optional<CheckedCard>& card,
                    const DayContext& context, std::optional<std::int64_t> forced_starter,
                    const std::optional<Lineup>& lineup_override);

}  // namespace tp
