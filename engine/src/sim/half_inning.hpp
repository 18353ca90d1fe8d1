// One half inning: plate appearances until three outs, a walk-off, or (in a
// game the user manages) a stop to wait for him or to refuse his action. This
// is the hot core of every simulated and live game; it fixes who moves first
// before each plate appearance (the staff, the user's queue, the running game,
// the pinch hitter, the batter) and the order of every draw of the game's
// generator. The models it calls (outcome, fielding, baserunning, the running
// game, the staff's decisions) live in their own files.
#pragma once

#include <cstddef>

#include "engine/sim/game.hpp"
#include "engine/sim/ingame_manager.hpp"

namespace tp {

// Plays the half inning that `half` and `inning` name. Returns with `outs` at
// 3, with `over` set, or with `stop` set; never moves `half` or `inning`.
void play_half_inning(GameSim& game);

// Plate appearances from the situation as it stands until the half inning
// ends; `opened` says whether none of them has been completed yet.
void continue_half_inning(GameSim& game, HalfOpening opened);

// The plate appearance of the hitter at batting spot `spot`, resolved by the
// outcome model, with its play recorded.
void pitched_plate_appearance(GameSim& game, std::size_t spot);

}  // namespace tp
