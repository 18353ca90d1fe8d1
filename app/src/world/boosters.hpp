// Storing new boosters: an ordinary booster for a program, with a surname no
// current booster of the program carries (as far as a few redraws allow) and
// a background none of them has; and a former player of the program, whose
// background tells his years and best award there. The caller owns the
// transaction.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/finance/booster_traits.hpp"
#include "engine/world/world_data.hpp"
#include "lib/db.hpp"

namespace tp {

// Draws, in order: names, background, capacity, enthusiasm, wish; then
// inserts the row. Fails with the database error of its statements.
Result<void> generate_booster(Sql& db, const WorldData& world, std::int64_t program_id,
                              std::int64_t prestige, std::string_view state,
                              std::span<const FacilityLevel> facilities, std::int64_t joined_year,
                              Rng& rng);

// Draws, in order: capacity, enthusiasm, wish; then inserts the row with the
// player's name and id. `score` is how well the program remembers him, 0..1.
// Fails with "unknown position: {}" for a stored position that is none.
Result<void> generate_alumni_booster(Sql& db, std::int64_t program_id, std::int64_t prestige,
                                     std::span<const FacilityLevel> facilities,
                                     std::int64_t joined_year, std::int64_t player_id, double score,
                                     Rng& rng);

}  // namespace tp
