// The ids a read command takes from the player, checked before anything is
// read with them: an id the save does not hold is a refusal, never an empty
// answer the screen would show as "nothing yet".
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/db.hpp"

namespace tp {

inline constexpr std::string_view kNoSuchProgram = "no such program";
inline constexpr std::string_view kNoSuchSeason = "no such season";

// "no such program" unless a program row has the id.
Result<void> require_program(Sql& db, std::int64_t program_id);

// "no such season" unless the year is one the league has played or is
// playing: from its first season through the game row's year.
Result<void> require_season_year(Sql& db, std::int64_t year);

}  // namespace tp
