// Mount Rushmore's inputs from the save: every season line of the players
// who can ever count (rostered or departed) with its value, awards,
// playing time and team finish, and each player's career. Built from the
// whole history, read once table by table, and remembered between reads
// while the save is unchanged; the scoring is the engine's
// (engine/legacy/rushmore).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/legacy/rushmore.hpp"
#include "lib/db.hpp"

namespace tp {

struct RushmoreModel {
    std::vector<RushmoreSeason> seasons;  // in the order the lines were read
    RushmoreCareers careers;
    // Each player's lines as places in `seasons`, in their order there.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> lines_of;
};

// A model with the last closed season and the rankings asked of it, kept
// while nothing in the save changes: the views rank the same history again
// and again.
class RushmoreHistory {
public:
    RushmoreHistory(RushmoreModel model, std::optional<std::int64_t> as_of)
        : model_(std::move(model)), as_of_(as_of) {}

    const RushmoreModel& model() const { return model_; }
    std::optional<std::int64_t> as_of() const { return as_of_; }

    // One scope's players as of `year`, best first: rank_scope_candidates
    // of the model, every scope ranked once per year asked.
    std::vector<RushmoreScore> ranked(std::optional<std::int64_t> year, const Scope& scope) const;

private:
    RushmoreModel model_;
    std::optional<std::int64_t> as_of_;
    mutable std::mutex mutex_;
    mutable std::map<std::int64_t, std::shared_ptr<const RushmoreRanking>> rankings_;
};

// Fails with "save file is damaged: unknown position: {}" for a player
// whose stored position is none.
Result<RushmoreModel> rushmore_model(Sql& db);

// The model and the last closed season, shared by every read while the save
// is unchanged. Inside a transaction it is always built afresh, since what it
// would remember might yet be rolled back.
Result<std::shared_ptr<const RushmoreHistory>> rushmore_history(Sql& db);

// The last closed season, the as-of year of the views and of the user's
// edits; none before the first close.
Result<std::optional<std::int64_t>> latest_season_year(Sql& db);

// One scope's players, best first; empty without an as-of year.
std::vector<RushmoreScore> rank_scope_candidates(const RushmoreModel& model,
                                                 std::optional<std::int64_t> as_of,
                                                 const Scope& scope);

}  // namespace tp
