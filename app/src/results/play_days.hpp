// The day simulator: the one way games of the season get played. It plays
// the year's unplayed games day by day up to a last day in one transaction,
// every program fielded by the computer manager from its roster and valid
// lineup card, each game with a generator that depends only on the save's
// seed and the game's id, stores every result, and moves the postseason on
// after each day. A game of the user's program marked managed is never
// played here: its day is the last one played, and Game Day takes it over.
// Which days a command plays is the command's business, not this file's.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/rng.hpp"
#include "engine/stage.hpp"
#include "lib/db.hpp"

namespace tp {

// `until` for a call that plays every open day.
inline constexpr std::int32_t kNoLastDay = std::numeric_limits<std::int32_t>::max();

// The first steps of every game seed of a save, worked out once per call.
constexpr std::uint64_t game_seed_base(std::uint64_t save_seed) {
    return seed_hash({save_seed, kSaltGame});
}

// The generator of one game from the save's base.
constexpr Rng day_game_rng(std::uint64_t base, std::int64_t game_id) {
    return rng_from_key(seed_hash_step(base, key_input(game_id)));
}

// Plays every open day up to `until`. With a stop stage the call also ends
// after the first day on which no bracket of that stage is undecided. A
// failure anywhere leaves none of the call's games played. The connection
// must not be inside a transaction; with nothing open it begins none.
Result<void> play_days(Db& db, std::int32_t until, std::optional<Stage> stop_stage = std::nullopt);
// The same inside the caller's transaction, for a command that answers from
// what it wrote before it commits.
Result<void> play_days(Tx& tx, std::int32_t until, std::optional<Stage> stop_stage = std::nullopt);

}  // namespace tp
