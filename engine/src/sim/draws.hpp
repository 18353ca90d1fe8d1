// Where the steps of a play take their uniform draws from. A real game always
// draws from its Rng. ScriptedDraws hands out chosen uniforms instead, so a
// situation (a runner thrown out at home, a walk-off on a fly ball) can be
// played exactly as wanted and the draws a step took can be counted. The play
// steps are templates over the source, so the game's own path pays nothing for
// this.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/check.hpp"
#include "engine/rng.hpp"

namespace tp {

struct ScriptedDraws {
    std::vector<double> uniforms;  // each in [0, 1), handed out in order
    std::size_t used = 0;

    ScriptedDraws() = default;
    ScriptedDraws(std::initializer_list<double> list) : uniforms(list) {}

    bool all_used() const { return used == uniforms.size(); }
};

inline double draw_float(Rng& rng) {
    return rng_float(rng);
}

inline std::size_t draw_weighted(Rng& rng, std::span<const double> weights) {
    return rng_weighted(rng, weights);
}

inline double draw_float(ScriptedDraws& draws) {
    TP_CHECK(draws.used < draws.uniforms.size(), "scripted draws ran out after {}", draws.used);
    return draws.uniforms[draws.used++];
}

inline std::size_t draw_weighted(ScriptedDraws& draws, std::span<const double> weights) {
    return pick_weighted(draw_float(draws), weights);
}

}  // namespace tp
