// A hitter's condition on a game day: recent games wear him down by their
// load, the position he played and whether he started, and a run of days in a
// row costs extra. Also the daily roll that sets each game's load, and the
// table of expected weekly starts per rest line that the lineup screen shows.
// The table is the engine's one piece of process-wide state: built once on
// first use, read without locking afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/types.hpp"

namespace tp {

// One game in which a hitter appeared.
struct BattingAppearance {
    std::int32_t day = 0;
    std::uint8_t load = 50;  // 50 plus the daily roll 0..100
    std::optional<Position> position;
    bool started = true;

    friend bool operator==(const BattingAppearance&, const BattingAppearance&) = default;
};

// Condition 0..100 on `day`; appearances after it or a week or more before it
// count nowhere. An empty list gives 100.
std::int32_t condition_on_day(std::span<const BattingAppearance> appearances, std::int32_t day);

// The load of one batting appearance, fixed by the save's seed, the game and
// the player; the other fields pass through.
BattingAppearance seeded_day_roll(std::int32_t day, std::optional<Position> position, bool started,
                                  std::uint64_t seed, std::int64_t game_id, std::int64_t player_id);

inline constexpr int kRestLineCount = 101;  // rest lines 0..100

// Starts per week of four games, rows C..DH in Position order, columns the
// rest lines 0..100.
using WeeklyStartsTable = std::array<std::array<double, kRestLineCount>, kHitterPositionCount>;

// The table, built once per process on first use; concurrent first callers
// wait for that one build.
const WeeklyStartsTable& weekly_starts_table();

// One value of the table; a rest line above 100 is read as 100.
double weekly_starts(Position position, std::int32_t rest_below);

// Builds the table from scratch. weekly_starts_table() caches this.
WeeklyStartsTable build_weekly_starts_table();

// How many times the cached table has been built in this process (1 once used).
int weekly_starts_table_builds();

}  // namespace tp
