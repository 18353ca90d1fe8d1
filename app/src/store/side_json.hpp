// The stored form of the two teams of a managed game: both sides exactly as
// they took the field, ratings included, so that every replay plays the same
// game. Also the small text forms every Game Day record shares (a position, a
// hand, a pitcher's readiness). Building the sides and storing the text belong
// to the game's set-up and the live game.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/sim/side.hpp"
#include "engine/sim/workload.hpp"
#include "engine/types.hpp"
#include "lib/json.hpp"

namespace tp {

// Compact text of both sides, away first: what the live game row keeps.
std::string sides_json(const std::array<Side, 2>& sides);

json::Value side_to_json(const Side& side);
json::Value hitter_to_json(const Hitter& hitter);
json::Value pitcher_to_json(const Pitcher& pitcher);
json::Value readiness_to_json(const Readiness& readiness);

// Reads the stored text back. Every key is required, a repeated key is
// refused, other keys are ignored. The error carries the place in the text.
json::Decoded<std::array<Side, 2>> read_sides(std::string_view text);

json::Decoded<Side> read_side(const json::Value& v, json::Source source);
json::Decoded<Hitter> read_hitter(const json::Value& v, json::Source source);
json::Decoded<Pitcher> read_pitcher(const json::Value& v, json::Source source);
json::Decoded<Readiness> read_readiness(const json::Value& v, json::Source source);

// A Position or Hand written as its text; anything else is refused with the
// engine's own message ("unknown position: P").
json::Decoded<Position> read_position(const json::Value& v);
json::Decoded<Hand> read_hand(const json::Value& v);

}  // namespace tp
