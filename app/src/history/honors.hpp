// Every award won by one program's players, oldest first: national before
// conference, conferences by name. Reads only.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "records/award_rows.hpp"

namespace tp {

Result<std::vector<AwardRow>> program_honors(Sql& db, std::int64_t program_id);

Result<json::Value> program_honors_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
