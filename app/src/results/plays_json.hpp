// The play-by-play as JSON: one writer for the live game on the Game Day
// screen and for the text a finished game of the user's program keeps with
// its result (the `plays` column of `games`), and the reader the box score
// uses to take that text back. Recording the plays is the engine's work.
//
// Each play is {"inning","top","batter","pitcher","event","outs","runs",
// "bases","pitches","zone","moves"} with moves [{"player","from","to"}]:
// from 0 the batter, 1-3 a base; to 0 out, 1-3 a base, 4 scored.
// The kept text holds the same fields by place, a play an array
// [inning, top 1 or 0, batter, pitcher, event, outs, runs, bases, pitches,
// zone or null, [player, from, to, ...]]: the names were most of a long
// save's play-by-play.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sim/plays.hpp"
#include "lib/json.hpp"

namespace tp {

// The kept text of the plays in order; "[]" for none.
std::string plays_json(std::span<const PlayEvent> plays);

json::Value plays_to_json(std::span<const PlayEvent> plays);
json::Value play_to_json(const PlayEvent& play);

// Reads a kept text back. Every field is required in its place; the error
// carries its place in the text.
json::Decoded<std::vector<PlayEvent>> read_plays(std::string_view text);

}  // namespace tp
