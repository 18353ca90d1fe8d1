// How the national RPI ranks moved in one week of the regular season: every
// program's rank over the games through that week beside its rank a week
// earlier, with its regular-season record through the week. Only the regular
// season counts; the home page picks the user's program out of the list.
// Read only: no transaction, nothing written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct RpiMove {
    std::int64_t program_id = 0;
    std::string school;
    std::uint32_t w = 0;  // regular-season record through the week
    std::uint32_t l = 0;
    std::uint32_t rank = 0;   // over the games through the week
    std::uint32_t prior = 0;  // over the games through the week before

    bool operator==(const RpiMove&) const = default;
};

// Weeks 2 to 14 of `year`, best rank first; any other week has no moves. A
// program that had not played before the week has no earlier rank and is
// left out, though its games still count for everyone else's.
Result<std::vector<RpiMove>> rpi_moves(Sql& db, std::int64_t year, std::int32_t week);

json::Value rpi_move_json(const RpiMove& move);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> rpi_moves_command(OpenSave& save, std::int32_t week);

}  // namespace tp
