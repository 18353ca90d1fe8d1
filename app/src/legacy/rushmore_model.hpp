// Mount Rushmore's inputs from the save: every season line of the players
// who can ever count (rostered or departed) with its value, awards,
// playing time and team finish, and each player's career. Built afresh on
// every call from the whole history, read once table by table; the scoring
// is the engine's (engine/legacy/rushmore).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/legacy/rushmore.hpp"
#include "lib/db.hpp"

namespace tp {

struct RushmoreModel {
    std::vector<RushmoreSeason> seasons;  // in the order the lines were read
    RushmoreCareers careers;
};

// Fails with "save file is damaged: unknown position: {}" for a player
// whose stored position is none.
Result<RushmoreModel> rushmore_model(Sql& db);

// The last closed season, the as-of year of the views and of the user's
// edits; none before the first close.
Result<std::optional<std::int64_t>> latest_season_year(Sql& db);

// One scope's players, best first; empty without an as-of year.
std::vector<RushmoreScore> rank_scope_candidates(const RushmoreModel& model,
                                                 std::optional<std::int64_t> as_of,
                                                 const Scope& scope);

}  // namespace tp
