// One program's season as its stat sheets show it: every player's batting
// and pitching line of the year summed from the box lines, each valued in
// wins above replacement, the pitchers' FIP base, and the program's fielding
// by player and position above the average fielder. The team stats command
// answers it as is; the lineup view, the previews and Game Day read the same
// lines. Nothing here writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "stats/season_lines.hpp"

namespace tp {

struct SeasonBattingLine {
    std::int64_t player_id = 0;
    std::string name;      // "First Last"
    std::string position;  // the player's listed position as stored
    double war = 0.0;
    BattingTotals totals;
};

struct SeasonPitchingLine {
    std::int64_t player_id = 0;
    std::string name;
    std::string position;
    double war = 0.0;
    PitchingTotals totals;  // with fip_base filled in when the year has baselines
};

struct TeamFieldingRow {
    std::int64_t player_id = 0;
    std::string name;
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    Position position = Position::C;  // never DH
    std::uint32_t g = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
    std::uint32_t po = 0;
    std::uint32_t a = 0;
    std::uint32_t e = 0;
    FieldingRuns above;  // above the average fielder at the position
};

struct TeamSeasonLines {
    std::vector<SeasonBattingLine> batting;    // most plate appearances first
    std::vector<SeasonPitchingLine> pitching;  // most outs first
    std::vector<TeamFieldingRow> fielding;     // by position, then most outs
};

// The program's lines of `year`; an id that is no program, or a year it has
// not played, gives three empty lists. A listed position that is no
// position is a damaged save.
Result<TeamSeasonLines> program_season_lines(Sql& db, std::int64_t program_id, std::int64_t year);

// The same with the league's baselines already read (league_totals of the
// year): a caller showing several programs reads them once. Without an
// entry for the year every value and FIP base is 0.
Result<TeamSeasonLines> program_season_lines(Sql& db, std::int64_t program_id, std::int64_t year,
                                             const LeagueContexts& contexts);

json::Value batting_line_json(const SeasonBattingLine& line);
json::Value pitching_line_json(const SeasonPitchingLine& line);
json::Value fielding_row_json(const TeamFieldingRow& row);
json::Value team_season_lines_json(const TeamSeasonLines& lines);

// ---- Command -----------------------------------------------------------------

// The program's lines of the save's current year.
Result<json::Value> team_stats_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
