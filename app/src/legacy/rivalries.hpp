// The league's rivalries in the save: the inputs of the heat read from the
// played games and the closed seasons, the `rivalries` table made equal to
// the pairs chosen at a season close, the close's step, and the rebuild of a
// save from before rivalries existed. The heat itself is the engine's.
// Nothing else writes the table; the schedule, the scoreboard, the game
// preview and the rival views only read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/legacy/rivalries.hpp"
#include "lib/db.hpp"

namespace tp {

struct RivalryInputs {
    std::vector<RivalryGame> games;         // every played game, in playing order
    std::vector<ConferenceTopTwo> top_two;  // by (year, conference id)
};

// Every played game and every closed season of the save, or of one season
// alone; the as-of filtering is the heat's.
Result<RivalryInputs> load_rivalry_inputs(Sql& db, std::optional<std::int64_t> only_year = {});

// Season `year`'s share of the heat, read from its games and places and
// stored in place of any share it had.
Result<void> store_rivalry_year(Tx& db, std::int64_t year);

// The stored shares of the seasons up to `as_of`.
Result<std::vector<RivalryYear>> load_rivalry_years(Sql& db, std::int64_t as_of);

// Closed seasons up to `as_of` without a stored share get theirs.
Result<void> fill_rivalry_years(Tx& db, std::int64_t as_of);
// The same for a save as opened, in a transaction of its own.
Result<void> fill_missing_rivalry_years(Db& db);

// Makes the table hold exactly `chosen`: pairs that stay keep the year they
// became rivals and take the new heat, new pairs start at `year`, pairs not
// chosen lose their row.
Result<void> store_rivalries(Tx& db, std::int64_t year, std::span<const RivalryPair> chosen);

// The season-close step: the rivalries as of the year being closed, from
// its own games and the shares of the seasons before it.
Result<void> close_rivalries(Tx& db, std::int64_t year);

// An empty table in a save with at least two closed seasons gets what the
// closes would have left, replayed year by year in one transaction.
Result<void> backfill_rivalries(Db& db);

}  // namespace tp
