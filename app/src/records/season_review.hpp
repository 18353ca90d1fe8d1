// The season review: every program's record of the closed year, the best
// finish first. Before the year is closed it has no rows.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "stats/season_rows.hpp"

namespace tp {

// Best finish first, then RPI rank ascending (no rank after every ranked
// program of that finish), then school A to Z, then program id: the order
// the National Review shows.
void sort_season_review(std::vector<SeasonRow>& rows);

Result<std::vector<SeasonRow>> season_review(Sql& db, std::int64_t year);

Result<json::Value> season_review_command(OpenSave& save);

}  // namespace tp
