// The season's games as the screens read them: one program's games of a
// year from its own side (regular season, then its postseason), and one
// week's regular-season games league-wide with both sides' line. Read only:
// no transaction, nothing written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// One game of one program's season.
struct ScheduleRow {
    std::int64_t game_id = 0;
    std::int32_t day = 0;
    std::int32_t week = 0;
    std::string weekday;
    Stage stage = Stage::Regular;
    bool conference = false;
    bool home = false;
    std::int64_t opponent_id = 0;
    std::string opponent;                   // the opponent's school
    std::optional<std::uint32_t> runs_for;  // none while unplayed
    std::optional<std::uint32_t> runs_against;
    bool managed = false;
    bool rival = false;
};

// One regular-season game of a week, both sides.
struct NationalGame {
    std::int64_t id = 0;
    std::int32_t day = 0;
    std::int32_t week = 0;
    std::string weekday;
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::string home;
    std::string away;
    std::optional<std::uint32_t> home_runs;  // the result columns: none while unplayed
    std::optional<std::uint32_t> away_runs;
    std::optional<std::uint32_t> home_hits;
    std::optional<std::uint32_t> away_hits;
    std::optional<std::uint32_t> home_errors;
    std::optional<std::uint32_t> away_errors;
    bool conference = false;
    bool rival = false;
};

// Every game of the program in `year`, all stages, by day then game id. An
// id that is no program has no games.
Result<std::vector<ScheduleRow>> program_schedule_rows(Sql& db, std::int64_t program_id,
                                                       std::int64_t year);

// The regular-season games of week `week` (1 to 14) of `year` by day then
// game id; any other week has none.
Result<std::vector<NationalGame>> national_games(Sql& db, std::int64_t year, std::int32_t week);

json::Value schedule_row_json(const ScheduleRow& row);
json::Value national_game_json(const NationalGame& game);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> schedule_command(OpenSave& save, std::int64_t program_id);
Result<json::Value> national_games_command(OpenSave& save, std::int32_t week);

}  // namespace tp
