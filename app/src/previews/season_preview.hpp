// The season preview: the user's program sized up for the current year, with
// its units and their ranks, the projection of its season, its conference's
// projected table, its schedule in series, last season, the roster sections
// and the scouting paragraph. Reads the save and writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/previews/projection.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "previews/preview_roster.hpp"
#include "stats/season_rows.hpp"

namespace tp {

struct PreviewUnit {
    std::string label;
    double value = 0.0;
    std::uint32_t national = 1;
    std::uint32_t conference = 1;
    std::optional<double> last;
};

struct ConferenceProjectionRow {
    std::int64_t program_id = 0;
    std::string school;
    std::optional<std::uint32_t> poll_rank;  // 25 or better only
    double power = 0.0;
    TeamProjection projection;
};

struct ScheduleSeries {
    std::int32_t week = 0;
    std::vector<std::string> days;
    std::int64_t opponent_id = 0;
    std::string opponent;
    bool home = false;
    bool conference = false;
    std::optional<std::uint32_t> poll_rank;  // 25 or better only
    double power = 0.0;
    double win_prob = 0.0;
    double expected_wins = 0.0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> record;
};

struct SeasonPreview {
    std::int64_t year = 0;
    std::string school;
    std::string conference;
    std::optional<std::uint32_t> poll_rank;
    std::uint32_t conf_poll_rank = 1;
    double power = 0.0;
    std::uint32_t power_rank = 1;
    std::array<PreviewUnit, 4> units;
    TeamProjection projection;
    std::vector<ConferenceProjectionRow> conference_table;
    std::optional<SeasonRow> last;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> last_regular;
    std::optional<std::uint32_t> last_poll_rank;
    std::vector<ScheduleSeries> schedule;
    std::uint32_t sos_rank = 1;
    std::uint32_t home_games = 0;
    std::uint32_t away_games = 0;
    std::uint32_t ranked_series = 0;
    PreviewRoster roster;
    std::vector<std::string> outlook;
};

Result<SeasonPreview> season_preview(Sql& db, const ParallelFor& parallel_for = serial_for);

json::Value season_preview_json(const SeasonPreview& p);

Result<json::Value> season_preview_command(OpenSave& save);

}  // namespace tp
