// The game-state record: the summary of the open save that the interface
// holds as "the game" (which save and season, the phase, whether it may move
// on, the game the user manages next, how the user's program stands in the
// postseason, the save's naming). Computed fresh from the tables on every
// request and never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/universe/universe.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/world/calendar.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"

namespace tp {

struct GameState {
    Naming naming;
    std::string save_id;
    std::string name;
    std::int64_t year = 0;
    Phase phase = Phase::Preseason;
    std::optional<std::int64_t> user_program_id;
    bool transfers_enabled = false;
    std::optional<std::int32_t> next_day;
    std::optional<std::int32_t> week;
    bool can_advance = false;
    std::int32_t recruiting_week = 0;
    RecruitingStage recruiting_stage = RecruitingStage::Closed;  // named from the week
    std::int64_t signing_wave = 0;
    std::optional<GameDaySlot> game_day;
    std::optional<Standing> standing;
    std::uint8_t promotion = 0;
};

// Only reads. "missing game row" when the save has none.
Result<GameState> load_game_state(std::string_view save_id, Sql& db);
json::Value game_state_json(const GameState& state);

// Whether the current phase may be left; `advance` refuses exactly when not.
Result<bool> phase_can_advance(Sql& db, const GameRow& row);

// The `game_state` command.
Result<json::Value> game_state_command(OpenSave& save);
// Takes the program and answers the game state as it reads after.
Result<json::Value> choose_program_command(OpenSave& save, std::int64_t program_id,
                                           std::string first_name, std::string last_name,
                                           std::int32_t recruiting, std::int32_t scouting,
                                           std::int32_t development);

}  // namespace tp
