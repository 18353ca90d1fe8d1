// A save's tier ladder: the conferences that carry a tier, top first, as
// create_save wrote them once; and the `tier_universe` command, which shows
// the new-game screen how a universe would be cut into tiers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/universe/universe.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// Conference ids by tier, top first; empty outside the format.
Result<std::vector<std::int64_t>> tier_ladder(Sql& db);
// Conference id to rung index (0 the top).
Result<std::map<std::int64_t, std::uint32_t>> tier_positions(Sql& db);

Result<json::Value> tier_universe_command(Universe universe);

}  // namespace tp
