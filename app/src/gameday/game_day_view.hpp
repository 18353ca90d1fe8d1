// Filling the Game Day view from the save: the team sheets, every player's
// names and class, the records, and before the first pitch the user's card,
// the pitchers he may start and the pregame odds. The sheets' arithmetic is
// team_sheets'; this file only reads what they need.
#pragma once

#include <array>

#include "engine/sim/live.hpp"
#include "engine/sim/side.hpp"
#include "lib/db.hpp"
#include "lineup/team_sheets.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"

namespace tp {

enum class Started : std::uint8_t { No, Yes };

// Reads only. Without a user program: "choose a program first".
Result<GameDayView> build_game_day_view(Sql& db, const GameRow& row, const ScheduledGame& game,
                                        const std::array<Side, 2>& sides, const LiveState& state,
                                        Started started);

}  // namespace tp
