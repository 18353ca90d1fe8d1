// The recruit board's shared pieces: how much a program needs a recruit's
// position, and the sets of recruit ids the board and the weekly work read.
#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "recruiting/world.hpp"

namespace tp {

// Class recruits signed with a program, per position.
using SignedCounts = std::array<std::uint32_t, kPositionCount>;

// Above 0 and at most 1: an open position in a thin group is 1, a full
// position in a full group 0.035.
double position_need(const RecruitingProgram& program, Position position,
                     const SignedCounts& signed_counts);

// The first column of every row the statement gives.
Result<std::set<std::int64_t>> collect_id_set(Stmt& rows);

// The recruits the program has ever scouted (ids are unique across classes).
Result<std::set<std::int64_t>> load_scouted_ids(Sql& db, std::int64_t program_id);

}  // namespace tp
