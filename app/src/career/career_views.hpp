// The two views of a coach's career: the user's own (`coaching_career`: his
// graded seasons with their scores, stops, the offers he turned down, his
// reputation, the league's firing rule and his unspent points) and any
// coach's history (`coach_history`: seasons, stops and coach-of-the-year
// honors). Both only read; the seasons and stops are coach_stops'.
#pragma once

#include <cstdint>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

Result<json::Value> coaching_career(Sql& db);
Result<json::Value> coach_history(Sql& db, std::int64_t coach_id);

Result<json::Value> coaching_career_command(OpenSave& save);
Result<json::Value> coach_history_command(OpenSave& save, std::int64_t coach_id);

}  // namespace tp
