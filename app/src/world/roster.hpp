// A program's rostered players as the roster views show them: one row per
// player with his class label for the year, his overall at his position and
// his rating set in whole points, ordered by position and then overall; and
// the JSON forms every view of players shares (the roster player object and
// a ratings list). Commands built on it live with the roster area.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "world/directory.hpp"

namespace tp {

struct RosterRow {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    Position position = Position::C;
    std::string class_label;  // "IN", "FR" ... "SR", or "--"
    std::string bats;
    std::string throws;
    std::string hometown;
    std::string home_state;
    std::string potential;
    std::int32_t ovr = 0;
    std::vector<std::int32_t> ratings;  // the set his position reads, in whole points
};

// One program's card and its players in roster order.
struct ProgramRoster {
    DirectoryProgram program;
    std::vector<RosterRow> rows;
};

// "IN" for this year's class, then "FR" to "SR", else "--".
std::string_view class_label(std::int64_t year, std::int64_t hs_class);
// The class of a season he plays: "FR" to "SR" in his first four college
// years (the first is hs_class + 1), "--" before and after them.
std::string_view college_class(std::int64_t year, std::int64_t hs_class);

// The player columns every roster reader selects, in this order; the
// thirteen ratings start at kRosterRatingColumn.
inline constexpr std::string_view kRosterColumns =
    "id, first_name, last_name, position, hs_class, bats, throws, hometown, home_state, "
    "potential, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, stamina, "
    "fastball, offspeed, control, iq";
inline constexpr int kRosterColumnCount = 23;
inline constexpr int kRosterRatingColumn = 10;

// One row of a query that starts with kRosterColumns (with a table prefix
// or not). A stored position that is no position is a damaged save.
Result<RosterRow> read_roster_row(const Stmt& row, std::int64_t year);

// Positions C to RP, then overall, highest first; players equal in both keep
// the order of their ids. An id that names no program is a damaged save.
Result<ProgramRoster> load_roster_rows(Sql& db, std::int64_t program_id, std::int64_t year);

// The roster player object; shared by every view that lists players.
json::Value roster_row_json(const RosterRow& row);
// The same object's members written in place, for a caller that streams a
// long list and may add members of its own before closing the object.
void write_roster_row_members(json::Writer& out, const RosterRow& row);
// Adds `key`: [ ...values ] to an object; an empty list is [].
void ratings_json(json::Value& object, std::string key, std::span<const std::int32_t> values);
// Adds `key`: the position's text, or null without one.
void position_field_json(json::Value& object, std::string key, std::optional<Position> value);

}  // namespace tp
