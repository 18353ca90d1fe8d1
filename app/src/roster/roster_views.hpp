// The two lists of players: one program's roster under its card, and every
// rostered player of the league with his school and conference for the
// ratings list. Both only read; any program may be shown, chosen or not.
#pragma once

#include <cstdint>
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

json::Value program_roster_json(const ProgramRoster& roster);
json::Value ratings_row_json(const RatingsRow& row);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> roster_command(OpenSave& save, std::int64_t program_id);
Result<json::Value> player_ratings_command(OpenSave& save);

}  // namespace tp
