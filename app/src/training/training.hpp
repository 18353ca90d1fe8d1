// Preseason training picks: the user's on the Training screen, the computer
// programs' when the regular season begins. A pick raises one rating of one
// rostered player, once per rating per preseason, and is kept as a row of
// the year's `training` table with the gain the player sees.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"

namespace tp {

struct TrainingCapacity {
    std::int32_t staff_rating = 0;  // the staff's development rating
    std::int32_t picks = 0;
};

// Every coach of the program adds a pick, and one more per 25 points of
// development; a program without coaches has none.
Result<TrainingCapacity> training_capacity(Sql& db, std::int64_t program_id);
Result<std::int32_t> training_picks_used(Sql& db, std::int64_t program_id, std::int64_t year);

// Deletes the picks of the preseasons before `year`'s: only the current
// preseason's are read. Writes inside the caller's transaction.
Result<void> prune_past_training(Tx& tx, std::int64_t year);

// Raises the rating and records the pick; answers the gain in whole points.
// Joins the caller's transaction.
Result<std::int32_t> apply_training_pick(Sql& db, std::uint64_t seed, std::int64_t year,
                                         std::int64_t player_id, std::size_t index,
                                         double hitter_factor, double pitcher_factor);

struct TrainingPick {
    std::int64_t player_id = 0;
    std::string rating;  // the rating's label
    std::int32_t gain = 0;
};

struct TrainingView {
    std::int32_t used = 0;
    std::int32_t max = 0;
    std::vector<TrainingPick> picks;  // by player, then label
};

Result<TrainingView> training_view(Sql& db);
// One pick of the user's, in one transaction.
Result<std::int32_t> train(Db& db, std::int64_t player_id, std::uint64_t rating);

// Every computer program spends its picks; inside the caller's transaction.
Result<void> ai_training_picks(Tx& db, const GameRow& game);

json::Value training_view_json(const TrainingView& view);

// Commands
Result<json::Value> training_command(OpenSave& save);
Result<json::Value> train_command(OpenSave& save, std::int64_t player_id, std::uint64_t rating);

}  // namespace tp
