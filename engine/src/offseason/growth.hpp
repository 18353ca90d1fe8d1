// The offseason's inputs to a player's growth that are not his ratings: how
// much he played, as his share of his team's plate appearances and pitching
// outs, and the record of his ratings before and after in whole points.
// Loading players, staffs and box lines and storing the growth belong to the
// season close in the back end; the growth itself is development.hpp's.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/types.hpp"

namespace tp {

// One player's sum of a playing-time measure (plate appearances or outs) at
// one program over a season.
struct PlayingTimeRow {
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t amount = 0;
};

// Adds each row's part of its program's total to the player's share. A
// program whose rows sum below 1 divides by 1, so its players gain nothing.
// Call once per measure; a player's parts add up across measures and programs.
void add_playing_time(std::span<const PlayingTimeRow> rows, std::map<std::int64_t, double>& shares);

// A regular (a share of 0.12 or more) grows by 1.1, a player who never
// played by 0.9, and the rest in between.
double playing_time_factor(double share);

// The rating set as it is kept in a long save: one byte a rating in whole
// points, in set order, so eight bytes for a hitter and five for a pitcher.
// The set's length is the record's; nothing else is stored with it.
std::vector<std::uint8_t> ratings_points_record(std::span<const std::int32_t> tenths);

// A record's ratings by name in set order; none when its length is neither
// set's.
std::vector<std::pair<std::string_view, std::int32_t>> ratings_of_record(
    std::span<const std::uint8_t> record);

}  // namespace tp
