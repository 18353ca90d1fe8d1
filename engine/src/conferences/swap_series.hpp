// How a program's regular season falls into series for swapping opponents:
// a Tuesday game stands alone, the other games of one week against one
// opponent form one series. Also the days a swap touches and the check that
// a program plays one opponent on all of them. Pure: the back end reads the
// games and writes the swap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tp {

inline constexpr std::int32_t kTuesday = 1;
// Friday, Saturday and Sunday of a week, as offsets from its Monday.
inline constexpr std::int32_t kWeekendOffsets[3] = {4, 5, 6};

bool is_midweek_day(std::int32_t day);

// The Friday, Saturday and Sunday of week index w (counted from 0).
std::vector<std::int32_t> weekend_days(std::int32_t week_index);

// The days a swap of the series holding `day` covers: a Tuesday alone, any
// other day the Friday to Sunday of its week.
std::vector<std::int32_t> swap_days(std::int32_t day);

// One regular-season game of the user's, from the user's side, in the order
// the schedule lists them (day, then game id).
struct SlateGame {
    std::int64_t game_id = 0;
    std::int32_t day = 0;
    std::int64_t opponent_id = 0;
    bool home = false;
    bool conference = false;
};

// A series takes the first game's id and flags.
struct SlateGroup {
    std::int64_t game_id = 0;
    std::int32_t week = 0;  // as shown: week index + 1
    bool midweek = false;
    bool home = false;
    bool conference = false;
    std::int32_t games = 0;
    std::int64_t opponent_id = 0;
};

std::vector<SlateGroup> group_series(std::span<const SlateGame> games);

// One program's game of one day, from that program's side.
struct DayGame {
    bool conference = false;
    bool unplayed = true;
    std::int64_t opponent_id = 0;
};

// The one opponent a program meets on every day of a series, each game a
// non-conference game not yet played; none when a day has no game, a game
// is a conference or played game, the opponent changes, or there are no days.
std::optional<std::int64_t> common_opponent(std::span<const std::optional<DayGame>> days);

// A program the user could play instead, and the program it meets now.
struct SwapCandidate {
    std::int64_t program_id = 0;
    std::int64_t opponent_id = 0;
};

struct GamePair {
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
};

// Every team of the day's games taken on its own, home team first, leaving
// out the games the user plays in.
std::vector<SwapCandidate> swap_candidates(std::span<const GamePair> games, std::int64_t user_id);

}  // namespace tp
