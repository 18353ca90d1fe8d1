// Reading a two-column query of integers into a map from the first to the
// second: programs to their prestige, programs to their conference of a
// year. A later row with the same key replaces the earlier one.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "lib/db.hpp"

namespace tp {

using IdValues = std::unordered_map<std::int64_t, std::int64_t>;

// Steps the statement, whose parameters are already bound, to its end. A
// NULL or a value that is not an integer is a database error; the first
// error ends the reading and nothing read so far is answered.
Result<IdValues> collect_id_values(Stmt& rows);

}  // namespace tp
