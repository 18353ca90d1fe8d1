// Every program's team strength from its current roster: computer programs
// as their staff would field them, and one named program, the user's, by its
// saved card when that card is valid. Reads the save, writes nothing, and
// keeps no cache: callers that need the map twice keep what they got.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/previews/units.hpp"
#include "lib/db.hpp"

namespace tp {

// One entry per program with at least one rostered player.
using UnitsMap = std::map<std::int64_t, TeamUnits>;

// With no program named every saved card is ignored.
Result<UnitsMap> team_strengths(Sql& db, std::optional<std::int64_t> program);

}  // namespace tp
