// Steps of 25 recruiting points add a pitch, 34 of scouting a scouting and
// 25 of development a training pick. A next step is only shown where a
// placement can reach it: ratings stop at 99.
#include "engine/career/coach_effects.hpp"

#include <algorithm>

namespace tp {
namespace {

constexpr std::int32_t kTopRating = 99;

std::uint32_t pitches_of(std::int32_t recruiting) {
    return static_cast<std::uint32_t>(std::clamp(recruiting, 0, 100) / 25 + 2);
}
std::uint32_t scouts_of(std::int32_t scouting) {
    return static_cast<std::uint32_t>(std::clamp(scouting, 0, 100) / 34 + 1);
}
std::uint32_t picks_of(std::int32_t development) {
    return static_cast<std::uint32_t>(std::max(development, 0) / 25 + 1);
}

// Every rating below 0 gives what 0 gives, so the search starts at 0 at the latest.
std::optional<std::int32_t> next_step(std::int32_t x, std::uint32_t (*f)(std::int32_t)) {
    if (x >= kTopRating) return std::nullopt;
    const std::uint32_t now = f(x);
    for (std::int32_t y = std::max(x + 1, 0); y <= kTopRating; ++y)
        if (f(y) > now) return y;
    return std::nullopt;
}

}  // namespace

CoachEffects coach_effects(std::int32_t recruiting, std::int32_t scouting,
                           std::int32_t development) {
    CoachEffects e;
    e.pitches = pitches_of(recruiting);
    e.budget = std::clamp(recruiting, 0, 100) / 5 + 20;
    e.scouts = scouts_of(scouting);
    e.picks = picks_of(development);
    e.next = {next_step(recruiting, pitches_of), next_step(scouting, scouts_of),
              next_step(development, picks_of)};
    return e;
}

}  // namespace tp
