// A program's rivals and one rivalry's series, as the Program page shows
// them. Which pairs are rivals, since when and how hot is the season
// close's (legacy/rivalries); everything else is counted here on request
// from the played games. Read only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/stage.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/form.hpp"

namespace tp {

// One of a program's rivalries, from the program's side.
struct RivalryLink {
    std::int64_t rival_id = 0;
    std::int64_t since = 0;
    double heat = 0.0;
};

// One played game against an opponent, from the program's side. Won when
// the program scored more; a stored tie goes to the away side.
struct Meeting {
    std::int64_t game_id = 0;
    std::int64_t year = 0;
    Stage stage = Stage::Regular;
    bool home = false;
    std::uint32_t runs_for = 0;
    std::uint32_t runs_against = 0;

    bool won() const { return side_won(home, runs_for, runs_against); }
};

struct RivalRow {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;
    std::int64_t since = 0;
    double heat = 0.0;
    double heat_share = 0.0;
    std::uint32_t w = 0, l = 0;
    std::uint32_t last10_w = 0, last10_l = 0;
    std::int64_t streak = 0;  // + a run of wins, - of losses, 0 never met
    std::uint32_t post_w = 0, post_l = 0;
    std::uint32_t close_w = 0, close_l = 0;
    std::optional<Meeting> last;
};

struct SeriesSeason {
    std::int64_t year = 0;
    std::uint32_t w = 0, l = 0;
    std::uint64_t runs_for = 0, runs_against = 0;
};

struct PostseasonMeeting {
    Meeting meeting;
    bool eliminated = false;  // the loser's season ended with it
};

struct RivalrySeries {
    RivalRow rival;
    std::vector<SeriesSeason> seasons;          // newest first
    std::vector<PostseasonMeeting> postseason;  // newest first
};

// The program's rivalries, hottest first.
Result<std::vector<RivalryLink>> load_program_rivalries(Sql& db, std::int64_t program_id);

// The program's played games against each of `opponents`, in playing
// order, read with one statement; an opponent never met has no entry.
Result<std::unordered_map<std::int64_t, std::vector<Meeting>>> load_meetings(
    Sql& db, std::int64_t program_id, std::span<const std::int64_t> opponents);

// The hottest rivalry of the league, 0 without one.
Result<double> max_rivalry_heat(Sql& db);

// One rival's row; his program and its conference must exist.
Result<RivalRow> rival_summary(Sql& db, std::int64_t rival_id, std::int64_t since, double heat,
                               double max_heat, std::span<const Meeting> meetings);

Result<std::vector<RivalRow>> rivals(Sql& db, std::int64_t program_id);

// None when `rival_id` is not one of the program's rivals now.
Result<std::optional<RivalrySeries>> rivalry_series(Sql& db, std::int64_t program_id,
                                                    std::int64_t rival_id);

json::Value rival_row_json(const RivalRow& row);
json::Value rivalry_series_json(const RivalrySeries& series);

Result<json::Value> rivals_command(OpenSave& save, std::int64_t program_id);
Result<json::Value> rivalry_series_command(OpenSave& save, std::int64_t program_id,
                                           std::int64_t rival_id);

}  // namespace tp
