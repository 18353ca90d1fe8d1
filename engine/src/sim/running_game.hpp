// The small plays around a plate appearance: the wild pitch before a pitch
// with runners on, the stolen-base try (the staff's and the user's), the
// sacrifice bunt and the intentional walk, with the catcher's run credits for
// throws and blocked pitches. The half inning decides when each is tried; this
// file decides what happens. Like the other play steps they take their draws
// from a source that is the game's Rng in play and a script in tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng.hpp"
#include "engine/sim/draws.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/side.hpp"

namespace tp {

// A whole number in lo..=hi: the game's range draw, or a scripted uniform
// spread over the range.
inline std::uint32_t draw_range(Rng& rng, std::uint32_t lo, std::uint32_t hi) {
    return rng_range(rng, lo, hi);
}
std::uint32_t draw_range(ScriptedDraws& draws, std::uint32_t lo, std::uint32_t hi);

// Before a plate appearance with somebody on base: one draw; a wild pitch
// moves every runner up a base. Returns whether there was one.
template <class Draws>
bool wild_pitch_check(GameSim& game, Draws& draws);

// The staff sends the runner on first when second is open (never to third).
template <class Draws>
void staff_steal(GameSim& game, Draws& draws);

// The user's steal: the lead runner goes, with a trailing runner on first
// going along when the lead runner tries for third.
template <class Draws>
void user_steal(GameSim& game, Draws& draws);

// The staff's bunt: nobody out, a runner on first, third open, a close game,
// and a weak hitter or a late inning with little power at the plate.
bool staff_bunts(const GameSim& game, const Hitter& batter);

// The user's bunt is still on: fewer than two out, a runner on first or
// second, third open.
bool user_bunt_possible(const GameSim& game);

// The hitter at batting spot `spot` bunts.
template <class Draws>
void play_bunt(GameSim& game, std::size_t spot, Draws& draws);

// The hitter at batting spot `spot` is walked on purpose: no pitch, no draw.
void intentional_walk(GameSim& game, std::size_t spot);

// The batter-runner a plate appearance puts on base.
Runner batter_runner(const GameSim& game, std::size_t spot);

}  // namespace tp
