// Rostered players read through the players' program index. The departed of
// every past year outnumber the rostered many times over and share their
// classes, so a read by class visits them all; instead every program id the
// players name is found by one index seek, then its rostered players.
#pragma once

#include <string_view>

namespace tp {

// Opens a statement with the table `owners(id)`: each distinct non-null
// program id of the players, ascending. Join it as
// `owners o CROSS JOIN players p ON p.program_id = o.id AND p.status = ?N`,
// ?N bound to the rostered status.
inline constexpr std::string_view kPlayerOwners =
    "WITH RECURSIVE owners(id) AS (SELECT MIN(program_id) FROM players UNION ALL "
    "SELECT (SELECT MIN(program_id) FROM players WHERE program_id > owners.id) FROM owners "
    "WHERE owners.id IS NOT NULL) ";

}  // namespace tp
