// The user's managed game in the save: finding today's game, reading its live
// row, opening it (game_day, start_game), moving it on (game_action,
// game_sim) and finishing it, and the managed mark. The game is never held
// between commands: each one replays the stored sides and actions from the
// first pitch, so a game in progress survives a restart exactly.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/sim/action.hpp"
#include "engine/sim/live_actions.hpp"
#include "gameday/game_day_view.hpp"
#include "gameday/replay.hpp"
#include "gameday/setup.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"

namespace tp {

struct TodaysGame {
    std::int64_t game_id = 0;
    bool started = false;  // a live row exists
    ScheduledGame game;
};

// The game in progress, else the user's next game when it is on the next
// open day and marked managed; otherwise "no game today".
Result<TodaysGame> todays_game(Sql& db, const GameRow& row);

// The stored row; text that does not read is a damaged save.
Result<LiveGame> load_live_game(Sql& db, std::int64_t game_id);

// Appends the action (if any), replays and stores the list, or finishes the
// game: result with plays, live row deleted, brackets moved on, in one
// transaction.
Result<GameDayView> advance_live_game(Db& db, std::optional<Action> action, RunMode until);

// The view of today's game: as stored once started, else as it would begin
// with the pick. Writes nothing.
Result<GameDayView> game_day(Sql& db, const Pregame& pick);

// Plays the day's other games, stores both sides and an empty action list,
// and answers the view of the game just begun.
Result<GameDayView> start_game(Db& db, const Pregame& pick);

// Marks or unmarks one of the user's unplayed games of the year.
Result<void> set_game_managed(Sql& db, const GameRow& row, std::int64_t game_id, bool on);

Result<json::Value> game_day_command(OpenSave& save, Pregame pick);
Result<json::Value> start_game_command(OpenSave& save, Pregame pick);
Result<json::Value> game_action_command(OpenSave& save, Action action);
Result<json::Value> game_sim_command(OpenSave& save, RunMode until);

}  // namespace tp
