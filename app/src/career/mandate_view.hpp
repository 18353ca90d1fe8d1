// What the university expects of the user's head coach while a season runs:
// the season's goal and expectation, where his program stands in the
// national RPI order and whether that is ahead of the pace, and how safe his
// job is. Read-only, assembled from the save on every call; null from Season
// Review until the next preseason, and without a program or a head coach.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.hpp"
#include "engine/postseason/rpi.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// The program's 1-based place in the national order of these games (higher
// RPI first, equal RPI lower id first); none when it played none of them.
std::optional<std::uint64_t> national_rpi_rank(const std::vector<TeamGame>& games,
                                               std::int64_t program_id);

Result<json::Value> mandate(Sql& db);
Result<json::Value> mandate_command(OpenSave& save);

}  // namespace tp
