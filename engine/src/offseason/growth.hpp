// The offseason's inputs to a player's growth that are not his ratings: how
// much he played, as his share of his team's plate appearances and pitching
// outs, and the record of his ratings before and after in whole points.
// Loading players, staffs and box lines and storing the growth belong to the
// season close in the back end; the growth itself is development.hpp's.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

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

// The rating set as a compact JSON object of whole points, members named by
// the position's rating columns in set order: {"stamina":62,"fastball":58,...}.
std::string ratings_points_json(Position position, std::span<const std::int32_t> tenths);

}  // namespace tp
