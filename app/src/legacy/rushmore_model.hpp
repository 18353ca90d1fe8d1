// Mount Rushmore's inputs from the save: every season line of the players
// who can ever count (rostered or departed) with its value, awards,
// playing time and team finish, and each player's career; the scoring is
// the engine's (engine/legacy/rushmore). A departed player's career no
// longer changes, so its sums are kept once it has ended: a close or a view
// sums the lines of the other careers only, and the same ranking comes out
// as from the whole history.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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

// The last closed season's ranking of every scope, kept while nothing in the
// save changes: the views rank the same history again and again.
class RushmoreHistory {
  public:
    explicit RushmoreHistory(std::optional<std::int64_t> as_of) : as_of_(as_of) {}

    std::optional<std::int64_t> as_of() const { return as_of_; }

    // One scope's players as of `year`, best first: rank_scope_candidates of
    // the model, each scope ranked once. The last closed season's come from
    // the kept sums; an earlier year's read the whole history once. `db` is
    // the save in the state this history was read from.
    Result<std::vector<RushmoreScore>> ranked(Sql& db, std::optional<std::int64_t> year,
                                              const Scope& scope) const;

    // The nation's ranking as of the last closed season from its kept head
    // and the careers not kept: `list[0, exact)` is the ranking's own start,
    // followed by those of `faces` ranked further down, in ranking order;
    // `whole` when the start is the whole ranking. None when the head is
    // missing or was ordered under other bests than the ranking's now.
    struct NationHead {
        std::vector<RushmoreScore> list;
        std::size_t exact = 0;
        bool whole = false;
    };
    Result<std::optional<NationHead>> nation_head(Sql& db,
                                                  std::span<const std::int64_t> faces) const;

  private:
    std::optional<std::int64_t> as_of_;
    mutable std::mutex mutex_;
    mutable std::optional<RushmoreTotals> unsettled_;  // the careers not kept, as of as_of_
    mutable std::map<Scope, std::shared_ptr<const std::vector<RushmoreScore>>> latest_;
    mutable std::shared_ptr<const RushmoreModel> model_;
    mutable std::map<std::int64_t, std::shared_ptr<const RushmoreRanking>> rankings_;
};

// Fails with "save file is damaged: unknown position: {}" for a player
// whose stored position is none.
Result<RushmoreModel> rushmore_model(Sql& db);

// The model of only `players` (those among them who can count).
Result<RushmoreModel> rushmore_model_of(Sql& db, std::span<const std::int64_t> players);

// Every scope ranked as of `as_of`, the last closed season or later: the
// kept sums of settled careers joined with the sums of the other finished
// careers read from their lines. The same as select_rushmore of the model.
Result<RushmoreRanking> rushmore_ranking(Sql& db, std::int64_t as_of);

// One scope's list of rushmore_ranking, reading only that scope's kept sums.
Result<std::vector<RushmoreScore>> rushmore_scope_ranking(Sql& db, std::int64_t as_of,
                                                          const Scope& scope);

// rushmore_ranking as of `year`, the season being closed, keeping on the way
// the sums of every player departed since; a career settled before with a
// line of this year is summed again.
Result<RushmoreRanking> settle_and_rank(Tx& db, std::int64_t year);

// Keeps the sums of every departed player not kept yet whose lines all
// close by `as_of`.
Result<void> settle_rushmore_sums(Tx& db, std::int64_t as_of);

// How many of the best kept careers the nation's head holds.
inline constexpr std::size_t kRushmoreNationHead = 64;

// A save without the nation's head (new, or its kept sums settled on
// opening) gets it made from every kept sum.
Result<void> fill_rushmore_nation_head(Db& db);

// A save from before the sums were kept gets them, once, in one transaction.
Result<void> settle_rushmore_careers(Db& db);

// The last closed season and its rankings, shared by every read while the
// save is unchanged. Inside a transaction it is always built afresh, since
// what it would remember might yet be rolled back.
Result<std::shared_ptr<const RushmoreHistory>> rushmore_history(Sql& db);

// The last closed season, the as-of year of the views and of the user's
// edits; none before the first close.
Result<std::optional<std::int64_t>> latest_season_year(Sql& db);

// One scope's players, best first; empty without an as-of year.
std::vector<RushmoreScore> rank_scope_candidates(const RushmoreModel& model,
                                                 std::optional<std::int64_t> as_of,
                                                 const Scope& scope);

}  // namespace tp
