// The box score of one played game as the newspaper-style panel shows it:
// when it was played, both sides' runs by inning, runs, hits and errors, the
// batting lines in batting-order slot order and the pitching lines in order
// of appearance. It reads what the result storage wrote and writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stage.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "stats/season_lines.hpp"

namespace tp {

struct BoxBattingRow : BoxBattingCounts {
    std::int64_t player_id = 0;
    std::string name;                    // "J. Smith"
    std::string position;                // as played; empty for one who never took the field
    std::optional<std::string> entered;  // none for a starter
};

struct BoxPitchingRow {
    std::int64_t player_id = 0;
    std::string name;
    std::uint32_t outs = 0;
    std::uint32_t h = 0;
    std::uint32_t r = 0;
    std::uint32_t er = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hr = 0;
    std::uint32_t pitches = 0;
    std::optional<std::string> decision;  // "W", "L", "S" or none
};

struct BoxTeam {
    std::int64_t program_id = 0;
    std::string school;
    std::string nickname;
    std::uint32_t runs = 0;
    std::uint32_t hits = 0;
    std::uint32_t errors = 0;
    std::vector<std::uint32_t> innings;
    std::vector<BoxBattingRow> batting;
    std::vector<BoxPitchingRow> pitching;
};

struct BoxScore {
    std::int64_t id = 0;
    std::int64_t year = 0;
    std::int32_t week = 0;
    std::string weekday;
    Stage stage = Stage::Regular;
    std::array<BoxTeam, 2> teams;  // away, home
};

// A played game's box score; a game that is not played (or no game) is a
// damaged-save error "no played game {id}".
Result<BoxScore> box_score(Sql& db, std::int64_t game_id);

// The runs by inning of each side from the stored linescore, "0,1,0|2,0":
// parts that are no unsigned number are left out, a missing side is empty.
std::array<std::vector<std::uint32_t>, 2> parse_linescore(std::string_view text);

// "J. Smith": the first character of the first name (a blank when there is
// none), a full stop, a blank and the last name.
std::string box_name(std::string_view first_name, std::string_view last_name);

// A side's star of the game, as the last game's card names him: the batter
// with the highest h + doubles + 2 × triples + 3 × hr + rbi + half of r, bb
// and sb, the earlier row on equal scores; none without batting lines.
std::optional<std::int64_t> star_batter(std::span<const BoxBattingRow> batting);

// Each side also carries its `star` after the lines.
json::Value box_score_json(const BoxScore& box);

// ---- Command -----------------------------------------------------------------

Result<json::Value> box_score_command(OpenSave& save, std::int64_t game_id);

}  // namespace tp
