// What a head coach's three ratings give his program: weekly recruiting
// pitches and the pitch budget, weekly scoutings and training picks, and for
// each stepped value the next rating at which it rises. Pure; the screens ask
// for it before points are placed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tp {

struct CoachEffects {
    std::uint32_t pitches = 0;
    std::int32_t budget = 0;
    std::uint32_t scouts = 0;
    std::uint32_t picks = 0;
    // Recruiting's, scouting's and development's next step, none from the top.
    std::array<std::optional<std::int32_t>, 3> next;

    friend bool operator==(const CoachEffects&, const CoachEffects&) = default;
};

// Recruiting and scouting count up to 100; development has no top.
CoachEffects coach_effects(std::int32_t recruiting, std::int32_t scouting,
                           std::int32_t development);

}  // namespace tp
