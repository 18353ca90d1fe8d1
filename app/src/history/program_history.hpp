// One program's closed seasons, newest first, each with the national rank
// of the recruiting class it signed that year. Reads only.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "stats/season_rows.hpp"

namespace tp {

Result<std::vector<SeasonRow>> program_season_rows(Sql& db, std::int64_t program_id);

Result<json::Value> program_history_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
