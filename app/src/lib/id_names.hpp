// Names by id: the (id, text) rows of a query, such as every program's
// school or every conference's abbreviation, gathered into a map for views
// that label ids. Nothing here knows which table it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lib/db.hpp"

namespace tp {

using IdNames = std::unordered_map<std::int64_t, std::string>;

// Runs `sql` (no parameters) and reads column 0 as the id and column 1 as
// its text; a repeated id keeps the later row's text. The first row that
// cannot be read fails the whole call.
Result<IdNames> collect_id_names(Sql& db, std::string_view sql);

}  // namespace tp
