// One unplayed game of the running season: when it is, both teams with their
// records, probable starters, units and batting orders with this season's
// hitting, the home team's chance and the two programs' earlier meetings.
// Computed on request; once the game has a result the box score takes over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/previews/units.hpp"
#include "engine/stage.hpp"
#include "home/home_week.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct PreviewBatter {
    std::int64_t player_id = 0;
    std::string name;
    Position position = Position::DH;
    std::string bats;
    std::uint32_t pa = 0;
    double avg = 0.0;
    double ops = 0.0;
    std::uint32_t hr = 0;
};

struct PreviewTeam {
    std::int64_t program_id = 0;
    std::string school;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::optional<std::uint32_t> rpi_rank;
    std::array<std::uint32_t, 2> last10{};
    std::int32_t streak = 0;
    StarterCard starter;
    TeamUnits units;
    std::vector<PreviewBatter> lineup;
};

struct PreviewMeeting {
    std::int64_t game_id = 0;
    std::int32_t week = 0;
    std::string weekday;
    Stage stage = Stage::Regular;
    std::int64_t home_id = 0;
    std::uint32_t home_runs = 0;
    std::uint32_t away_runs = 0;
};

struct GamePreview {
    std::int64_t id = 0;
    std::int32_t week = 0;
    std::string weekday;
    Stage stage = Stage::Regular;
    bool conference = false;
    bool rival = false;
    std::array<PreviewTeam, 2> teams;  // away, home
    double home_win = 0.0;
    std::vector<PreviewMeeting> meetings;
};

// Batting rates from a hitter's sums: average, and on-base plus slugging.
struct HittingSums {
    std::uint32_t pa = 0, ab = 0, h = 0, doubles = 0, triples = 0, hr = 0, bb = 0, hbp = 0, sf = 0;
};
double batting_average(const HittingSums& s);
double on_base_plus_slugging(const HittingSums& s);

// None for a game that has a result.
Result<std::optional<GamePreview>> game_preview(Sql& db, std::int64_t game_id);

json::Value game_preview_json(const GamePreview& preview);

Result<json::Value> game_preview_command(OpenSave& save, std::int64_t game_id);

}  // namespace tp
