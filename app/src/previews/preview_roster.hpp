// The roster side of the season preview: who returns, who arrives, who left
// and how much of last season's value stays, the Opening Day card with last
// season's lines, and the offseason's biggest risers. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "stats/team_lines.hpp"

namespace tp {

struct Newcomer {
    std::int64_t id = 0;
    std::string name;
    Position position = Position::DH;
    std::int32_t ovr = 0;
    std::optional<std::int32_t> stars;
    std::string potential;
};

struct PreviewPlayer {
    std::int64_t id = 0;
    std::string name;
    Position position = Position::DH;
    std::string class_label;
    std::int32_t ovr = 0;
    std::string line;
    std::optional<double> war;
};

struct PreviewSlot {
    std::string slot;
    PreviewPlayer player;
};

struct Breakout {
    std::int64_t id = 0;
    std::string name;
    Position position = Position::DH;
    std::int32_t before = 0;
    std::int32_t after = 0;
};

struct PreviewRoster {
    std::uint32_t returning = 0;
    std::vector<Newcomer> newcomers;
    std::vector<PreviewPlayer> departures;
    std::optional<double> war_returning;
    std::vector<PreviewSlot> lineup;
    std::vector<PreviewSlot> staff;
    std::vector<Breakout> breakouts;
};

// A season's line texts: ".287 · 12 HR · 40 RBI", "3.21 ERA · 15.2 IP · 40 SO"
// (saves instead of strikeouts from five saves on).
std::string hitter_season_text(const BattingTotals& t);
std::string pitcher_season_text(const PitchingTotals& t);

// The program's sections for `year`.
Result<PreviewRoster> preview_roster(Sql& db, std::int64_t program_id, std::int64_t year);

json::Value preview_player_json(const PreviewPlayer& p);
json::Value preview_slots_json(const std::vector<PreviewSlot>& slots);
json::Value newcomers_json(const std::vector<Newcomer>& rows);
json::Value breakouts_json(const std::vector<Breakout>& rows);

}  // namespace tp
