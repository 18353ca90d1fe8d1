// The game-state record: the summary of the open save that the interface
// holds as "the game" (which save and season, the phase, whether it may move
// on, the game the user manages next, how the user's program stands in the
// postseason, the save's naming). Computed fresh from the tables on every
// request and never stored. The small readers it is built from are shared
// with the season's commands, so their answers are fixed here for all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "postseason/bracket.hpp"
#include "saves/game_row.hpp"
#include "universe/universe.hpp"

namespace tp {

struct GameDaySlot {
    std::int64_t game_id = 0;
    bool started = false;  // in progress, or the user's next game not yet begun

    bool operator==(const GameDaySlot&) const = default;
};

enum class Standing : std::uint8_t { Alive, Out, Champion };
std::string_view standing_text(Standing standing);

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
    std::int64_t signing_wave = 0;
    std::optional<GameDaySlot> game_day;
    std::optional<Standing> standing;
    std::uint8_t promotion = 0;
};

// Only reads. "missing game row" when the save has none.
Result<GameState> load_game_state(std::string_view save_id, Db& db);
json::Value game_state_json(const GameState& state);

// ---- Readers ----------------------------------------------------------------

struct Bracket {
    std::int64_t id = 0;
    std::string stage;
    std::int64_t number = 0;
    BracketFormat format = BracketFormat::Single;
    std::int32_t first_day = 0;
    std::optional<std::int64_t> champion_id;
};

struct ScheduledGame {
    std::int64_t id = 0;
    std::string stage;
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::int32_t day = 0;
    bool managed = false;
};

// "double_elim" and "series"; any other text reads as a single game.
BracketFormat parse_bracket_format(std::string_view text);

// The first day of the year with an unplayed game.
Result<std::optional<std::int32_t>> next_open_day(Db& db, std::int64_t year);
// Whether the current phase may be left; `advance` refuses exactly when not.
Result<bool> phase_can_advance(Db& db, const GameRow& row);
Result<std::optional<GameDaySlot>> load_game_day(Db& db, const GameRow& row);
Result<std::optional<Standing>> postseason_standing(Db& db, const GameRow& row);
Result<std::optional<std::int64_t>> live_game_id(Db& db);
// The first game matching the clause, which binds exactly ?1 and ?2.
Result<std::optional<ScheduledGame>> find_game(Db& db, std::string_view clause, std::int64_t first,
                                               std::int64_t second);
Result<std::vector<Bracket>> load_brackets(Db& db, std::int64_t year);
Result<std::vector<std::int64_t>> bracket_team_ids(Db& db, std::int64_t bracket_id);
Result<std::optional<std::int64_t>> final_champion(Db& db, std::int64_t year);
Result<std::optional<std::int64_t>> head_coach_id(Db& db, std::int64_t program_id);

// The `game_state` command.
Result<json::Value> game_state_command(OpenSave& save);

}  // namespace tp
