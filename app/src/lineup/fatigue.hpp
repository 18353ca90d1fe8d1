// What the last week's games left on a team: every pitcher's pitches and
// every hitter's appearances of the year's played games from a first day on,
// read for the whole league in one query each, plus the reference days the
// lineup screen needs and the comparison of the card with the day's lineup.
// Turning these into readiness, condition and the day's lineup is the
// engine's (pitcher_readiness, staff_card).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sim/roster.hpp"
#include "engine/stage.hpp"
#include "lib/db.hpp"

namespace tp {

// A week of work: the day itself and the six before it.
inline constexpr std::int32_t kRecentDays = 7;

// The first day of the window that ends on `day`.
constexpr std::int64_t recent_since(std::int32_t day) {
    return std::int64_t{day} - (kRecentDays - 1);
}

// Every pitching line of the year's played games on or after `since_day`, by
// pitcher, in order of day, game and appearance.
Result<RecentPitching> load_recent_pitching(Sql& db, std::int64_t year, std::int64_t since_day);

// Every batting line of the year's played games on or after `since_day`, by
// player, in order of day, game and batting slot, each with the game's load
// fixed by the save's seed. A position text that names no position is an
// appearance without a position, not an error.
Result<RecentBatting> hitter_condition(Sql& db, std::int64_t year, std::int64_t since_day);

// Each hitter's condition on `day` from his appearances; 100 without any.
void set_hitter_condition(std::span<Hitter> hitters, const RecentBatting& recent, std::int32_t day);

// The program's earliest unplayed game of the year.
struct UpcomingGame {
    std::int32_t day = 0;
    Stage stage = Stage::Regular;

    friend bool operator==(const UpcomingGame&, const UpcomingGame&) = default;
};
Result<std::optional<UpcomingGame>> next_program_game(Sql& db, std::int64_t year,
                                                      std::int64_t program_id);

// The day after the last day with a played game of the year; 0 before the first.
Result<std::int32_t> day_after_last_played(Sql& db, std::int64_t year);

// A carded starter who sits today, and who takes his spot.
struct Sit {
    std::int64_t player_id = 0;
    std::int64_t replaced_by = 0;
    Position position = Position::C;

    friend bool operator==(const Sit&, const Sit&) = default;
};

// The batting order before anybody rests: the card's, or the staff's.
// Without a card and with fewer than nine hitters the staff has no lineup to
// give, and the order is empty.
Lineup card_order(const std::optional<CheckedCard>& card, std::span<const Hitter> hitters);

// Spot by spot, the starters of the card's order whom the day's order
// replaces, in batting order.
std::vector<Sit> lineup_sits(std::span<const LineupPair> card_order,
                             std::span<const LineupPair> day_order,
                             std::span<const Hitter> hitters);

}  // namespace tp
