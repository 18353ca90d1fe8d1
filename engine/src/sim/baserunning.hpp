// The runners on a ball in play, once the ball has been fielded: forced and
// free advances, extra bases tried against an outfielder's arm, tag-ups and
// sacrifice flies, double plays and fielder's choices, runs on errors, and the
// putouts and assists that go with them. Runs go through score_run; counting
// the plate appearance on the lines is the half inning's job.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sim/fielding.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/plays.hpp"

namespace tp {

enum class RunnerTry : std::uint8_t { Held, Safe, Out };

// Base-state bits of the others on base, as in bases_mask.
inline constexpr std::uint8_t kOnFirst = 1;
inline constexpr std::uint8_t kOnSecond = 2;
inline constexpr std::uint8_t kOnThird = 4;

// Runs expected in the rest of the half inning, by outs and base state.
inline constexpr std::array<std::array<double, 8>, 3> kRunExpectancy = {{
    {0.703, 1.149, 1.394, 1.898, 1.588, 2.051, 2.287, 2.914},
    {0.385, 0.697, 0.848, 1.22, 1.086, 1.358, 1.558, 2.018},
    {0.148, 0.308, 0.417, 0.607, 0.463, 0.641, 0.754, 1.063},
}};

// One runner's try for an extra base against the arm at `thrower`. `send` is
// the base chance he goes, `out` the base chance he is thrown out; `after` the
// bases the others hold after the play; `hold` the base (1-3) he stops at,
// `target` the base he goes for (3, or 4 for home). Makes the out and credits
// the thrower; the caller moves the runner. Once the game is over nobody tries
// any more: he holds, nothing is drawn or credited.
template <class Draws>
RunnerTry send_runner(GameSim& game, double speed, Position thrower, double send, double out,
                      std::uint8_t after, std::uint8_t hold, std::uint8_t target, Draws& draws);

// The batter-runner to first and every runner who must move up one base; a
// runner forced home scores, batted in.
void force_advance(GameSim& game, const Runner& batter);

// Outs, putouts, assists and runner moves of a fielded ball; returns the play.
// Call after the plate appearance is counted and its pitches drawn.
template <class Draws>
PlayKind advance_on_ball_in_play(GameSim& game, const BallOutcome& ball, Position fielder,
                                 const Runner& batter, Draws& draws);

inline PlayKind advance_on_ball_in_play(GameSim& game, const BallOutcome& ball, Position fielder,
                                        const Runner& batter) {
    return advance_on_ball_in_play(game, ball, fielder, batter, game.rng);
}

}  // namespace tp
