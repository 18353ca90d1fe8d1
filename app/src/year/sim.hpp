// The day commands: `sim` plays the season's open days up to a scope (a day,
// a week, a postseason round, the rest of the phase, or up to a week), and
// `play_next_game` plays up to the user's next game and hands it to Game Day
// by marking it managed. Both play only through the day simulator and never
// while the user has a game of the day waiting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/stage.hpp"
#include "engine/words.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"

namespace tp {

enum class SimScopeKind : std::uint8_t { Day, Week, Round, Phase, ToWeek };
inline constexpr std::array<std::string_view, 5> kSimScopeTexts = {"day", "week", "round", "phase",
                                                                   "to_week"};
static_assert(words_fit<SimScopeKind>(kSimScopeTexts));

struct SimScope {
    SimScopeKind kind = SimScopeKind::Day;
    std::int32_t week = 0;  // of ToWeek: play until that week's games are next

    bool operator==(const SimScope&) const = default;
};

// How far a scope plays from the open day `day`: the last day and the stage
// whose brackets end the call once decided.
struct SimReach {
    std::int32_t until = 0;
    std::optional<Stage> stop_stage;

    bool operator==(const SimReach&) const = default;
};

// The scope's reach in the save's phase; refuses a week beyond the days a
// season can count.
Result<SimReach> sim_reach(Sql& db, const GameRow& row, SimScope scope, std::int32_t day);

// Plays what the scope asks for, or answers why not.
Result<void> sim_days(Db& db, SimScope scope);
// The same inside the caller's transaction.
Result<void> sim_days(Tx& db, SimScope scope);

// Plays up to the user's next game and leaves it unplayed and managed; in the
// postseason waits day by day while the user's program is alive without a
// game. Answers the game, or none when days were played but no game came.
Result<std::optional<std::int64_t>> play_to_next_game(Db& db);
// The same inside the caller's transaction.
Result<std::optional<std::int64_t>> play_to_next_game(Tx& db);

Result<json::Value> sim_command(OpenSave& save, SimScope scope);
Result<json::Value> play_next_game_command(OpenSave& save);
// Marks a game of the user's as managed on Game Day, or not.
Result<json::Value> set_managed_command(OpenSave& save, std::int64_t game_id, bool on);

}  // namespace tp

namespace tp::json {

// A name ("day", "week", "round", "phase") or {"to_week": n}.
template <>
struct Decode<SimScope> {
    static Decoded<SimScope> read(const Value& v);
};

}  // namespace tp::json
