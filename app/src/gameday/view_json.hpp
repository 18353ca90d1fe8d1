// The Game Day view as the screen reads it: one compact JSON object per
// answer, keys in a fixed order, with the live game under "state". Filling
// the view is the team sheets' work; this file only writes it.
#pragma once

#include <string>

#include "engine/sim/live.hpp"
#include "lib/json.hpp"
#include "lineup/team_sheets.hpp"

namespace tp {

std::string game_day_view_json(const GameDayView& view);

json::Value game_day_view_to_json(const GameDayView& view);
json::Value live_state_to_json(const LiveState& state);

// {"reach","k","hr"}
json::Value odds_to_json(const ExpectedRates& odds);

}  // namespace tp
