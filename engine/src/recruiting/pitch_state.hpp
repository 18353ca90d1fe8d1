// The user's pitch in progress as the back end keeps it: the card game's
// pitch with the recruit, the coach, the week it started in and its own
// generator. Also the rules a pitch starts from that need no save: its seed,
// the coach's weekly allowance and the set-up of a new pitch. Checking who
// may pitch whom and writing the finished pitch belong to the back end.
#pragma once

#include <cstdint>

#include "engine/recruiting/pitch.hpp"
#include "engine/rng.hpp"

namespace tp {

struct PitchState {
    Pitch pitch;
    std::int64_t recruit_id = 0;
    std::int64_t coach_id = 0;
    std::int64_t year = 0;  // the game year when the pitch started
    Rng generator;          // every later card play draws from it
    std::int32_t week = 0;  // the recruiting week when the pitch started, 1 to 4
    bool recorded = false;  // its row has been written

    friend bool operator==(const PitchState&, const PitchState&) = default;
};

// The key of a recruit's pitches in one week. Neither the coach nor the
// program enters it, so every pitch at one recruit in one week starts from
// the same draws: closing the save on an open pitch cannot reroll it.
std::uint64_t pitch_seed(std::uint64_t save_seed, std::int64_t year, std::int32_t week,
                         std::int64_t recruit_id);

// A new open pitch, its first hand dealt: the coach's recruiting is limited
// to 0..100 and the recruit's receptiveness to the program sets the cards.
PitchState start_pitch(std::uint64_t save_seed, std::int64_t year, std::int32_t week,
                       std::int64_t recruit_id, std::int64_t coach_id,
                       std::int64_t coach_recruiting, std::int32_t receptiveness);

// The most pitches a coach makes in a week.
inline constexpr std::uint32_t kMaxWeeklyPitches = 16;

// A coach's pitches a week: two, and one more for every 25 points of
// recruiting; a head coach adds one for every $100,000 of his program's
// recruiting budget, at most ten.
std::uint32_t pitch_allowance(std::int64_t recruiting, bool head_coach,
                              std::int64_t recruiting_budget);

}  // namespace tp
