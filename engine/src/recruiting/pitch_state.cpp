// Setting up the user's pitch and a coach's weekly allowance.
#include "engine/recruiting/pitch_state.hpp"

#include <algorithm>

namespace tp {

// Hashes the save seed, year, week and recruit into a key, seeds a generator from it and deals the
// first hand; the weekly allowance is separate arithmetic that draws nothing.
std::uint64_t pitch_seed(std::uint64_t save_seed, std::int64_t year, std::int32_t week,
                         std::int64_t recruit_id) {
    // The hash chains its inputs, so reordering them deals other cards.
    return seed_hash(
        {save_seed, kSaltPitchCards, key_input(year), key_input(week), key_input(recruit_id)});
}

PitchState start_pitch(std::uint64_t save_seed, std::int64_t year, std::int32_t week,
                       std::int64_t recruit_id, std::int64_t coach_id,
                       std::int64_t coach_recruiting, std::int32_t receptiveness) {
    PitchState state;
    state.recruit_id = recruit_id;
    state.coach_id = coach_id;
    state.year = year;
    state.week = week;
    state.generator = rng_from_key(pitch_seed(save_seed, year, week, recruit_id));
    // Limited before the narrowing cast, which would wrap 300 to 44.
    const auto rating =
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(coach_recruiting, 0, 100));
    // Passed by reference: the stored generator moves past the first hand, and later plays
    // continue there.
    state.pitch = new_pitch(rating, standard_pitch_config(receptiveness), state.generator);
    return state;
}

std::uint32_t pitch_allowance(std::int64_t recruiting, bool head_coach,
                              std::int64_t recruiting_budget) {
    // Whole steps only: 74 gives 2 + 2 = 4.
    const std::int64_t base = 2 + std::clamp<std::int64_t>(recruiting, 0, 100) / 25;
    // A negative budget counts as zero; $250,000 adds 2.
    const std::int64_t bonus =
        head_coach
            ? std::min<std::int64_t>(std::max<std::int64_t>(recruiting_budget, 0) / 100'000, 10)
            : 0;
    // The terms reach at most 6 + 10 = 16, exactly the cap.
    return static_cast<std::uint32_t>(std::min<std::int64_t>(base + bonus, kMaxWeeklyPitches));
}

}  // namespace tp
