// Generators set up to give chosen outputs, for tests that need an exact
// draw (a rejected range draw, a luck of exactly zero).
#pragma once

#include <cstdint>

#include "engine/rng.hpp"

namespace tp::testing {

// A state whose next output is `v`: no rotation, and the bits that feed the
// output solved from the top down.
inline std::uint64_t state_with_output(std::uint32_t v) {
    std::uint64_t s = 0;
    for (int i = 58; i >= 27; --i) {
        const std::uint64_t want = (v >> (i - 27)) & 1u;
        const std::uint64_t above = i + 18 < 64 ? (s >> (i + 18)) & 1u : 0u;
        s |= (want ^ above) << i;
    }
    return s;
}

// A generator whose next two outputs are `first` and `second`; its increment
// is chosen to link the two states and is odd as every increment must be.
inline Rng rng_with_outputs(std::uint32_t first, std::uint32_t second) {
    const std::uint64_t a = state_with_output(first);
    const std::uint64_t b = state_with_output(second) | 1u;  // low bits do not reach the output
    return Rng{a, b - a * kRngMultiplier};
}

}  // namespace tp::testing
