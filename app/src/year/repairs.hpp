// The repairs every save goes through when it is opened or created: each
// step looks for work an earlier program left undone (no world, programs
// without colours, no finances, head coaches without a hire year) and does
// it, and otherwise only reads. The later steps that belong to recruiting,
// awards and the program legacy join this sequence with those areas.
#pragma once

#include "lib/db.hpp"

namespace tp {

inline constexpr std::string_view kNeutralPrimary = "#3A3F44";
inline constexpr std::string_view kNeutralSecondary = "#F2EFE6";

// Runs the steps in order; the first failure ends the sequence. Steps that
// committed before it stay, and a repeated step finds only what is missing.
Result<void> repair_save(Db& db);

// What the save's year needs before anything reads or plays it: its regular
// season's games and, in its preseason, its rankings. Each is made only when
// missing and in a transaction of its own, so a year that has them only reads.
Result<void> ensure_year_made(Db& db);

}  // namespace tp
