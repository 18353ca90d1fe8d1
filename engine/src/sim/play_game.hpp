// A whole game between two sides: set up the record, play half innings until
// the end rules say the game is over, and hand back the result. The end rules
// (nine innings, extra innings, the ten-run rule, the home half not played
// when the home side leads) are shared with the live game.
#pragma once

#include <cstdint>

#include "engine/rng.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/result.hpp"
#include "engine/sim/side.hpp"

namespace tp {

// The generator of one game: the same for the day's simulation and for every
// replay of a game the user manages.
constexpr Rng game_rng(std::uint64_t save_seed, std::int64_t game_id) {
    return rng_from_key(seed_hash({save_seed, kSaltGame, key_input(game_id)}));
}

// Applied after every half inning: whether the game goes on, and if so moves
// `half` and `inning` on to the next half inning.
bool game_continues(GameSim& game);

// Plays half innings from where the record stands until the game is over or
// stops for the user.
void play_to_end(GameSim& game);

// Plays a whole game of `stage`, which decides the ten-run rule; the
// generator is advanced by every draw of the game. Both sides need nine in
// their lineups.
GameResult play_game(const Side& away, const Side& home, Stage stage, Rng& rng);

}  // namespace tp
