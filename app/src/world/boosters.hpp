// Storing new boosters: an ordinary booster for a program, with a surname no
// current booster of the program carries (as far as a few redraws allow) and
// a background none of them has. The caller owns the transaction.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lib/db.hpp"
#include "engine/world/booster_traits.hpp"
#include "engine/world/world_data.hpp"

namespace tp {

// Draws, in order: names, background, capacity, enthusiasm, wish; then
// inserts the row. Fails with the database error of its statements.
Result<void> generate_booster(Sql& db, const WorldData& world, std::int64_t program_id,
                              std::int64_t prestige, std::string_view state,
                              std::span<const FacilityLevel> facilities, std::int64_t joined_year,
                              Rng& rng);

}  // namespace tp
