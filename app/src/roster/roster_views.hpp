// The two lists of players: one program's roster under its card, and every
// rostered player of the league with his school and conference for the
// ratings list, whole or as the page its panel shows (searched, filtered and
// sorted as the panel does it). Both only read; any program may be shown,
// chosen or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "world/roster.hpp"

namespace tp {

// One line of the league-wide ratings list.
struct RatingsRow {
    RosterRow player;
    std::int64_t program_id = 0;
    std::string school;
    std::int64_t conference_id = 0;
    std::string conference;  // the abbreviation
};

// Every rostered player of the league by last name, first name, then id.
Result<std::vector<RatingsRow>> load_ratings_rows(Sql& db, std::int64_t year);

// The page of the ratings list a panel shows: the lines of a conference or
// a program (or all), whose first and last names, school and conference
// hold the search (case ignored), of one position and one class, sorted by
// one column (numbers high to low with `desc`, texts A to Z without it;
// equal lines keep the list's order), `limit` lines from the `offset`-th.
struct RatingsView {
    std::optional<std::int64_t> conference_id = {};
    std::optional<std::int64_t> program_id = {};
    std::string search = {};
    std::optional<Position> position = {};
    std::optional<std::string> class_label = {};
    std::string sort = "ovr";  // a column key of the panel
    bool desc = true;
    std::uint64_t offset = 0;
    std::uint64_t limit = 50;
};

json::Decoded<RatingsView> deserialize_ratings_view(const json::Value& v);

json::Value program_roster_json(const ProgramRoster& roster);
json::Value ratings_row_json(const RatingsRow& row);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> roster_command(OpenSave& save, std::int64_t program_id);
// Without a view the whole list; with one {"rows", "total" (the matching
// lines), "all" (every line), "offset" (the page's first line, moved back
// onto the last page when asked past it)}.
Result<json::Value> player_ratings_command(OpenSave& save, std::optional<RatingsView> view);

}  // namespace tp

namespace tp::json {

template <>
struct Decode<RatingsView> {
    static Decoded<RatingsView> read(const Value& v) { return deserialize_ratings_view(v); }
};

}  // namespace tp::json
