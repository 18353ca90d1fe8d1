// What the week's work and the recruit board both read of a program: how
// much it needs a position, and the sets of recruit ids it has scouted or
// pitched. Kept here, below both, so each reads it without the other.
#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "recruiting/world/world.hpp"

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
