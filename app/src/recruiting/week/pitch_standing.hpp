// Where the user's program stands in one recruit's race while a pitch is
// played: its place when the pitch began, its place with what the pitch
// stands to gain, the rivals either side and those the gain carried it past.
// Places follow the race key the board and signing day rank by, so the pitch
// dialog never ranks anything itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/recruiting/pitch_state.hpp"
#include "lib/json.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

struct PitchRival {
    std::int64_t program_id = 0;
    std::string school;
    std::int32_t interest = 0;
    std::uint64_t rank = 0;  // its place against the program's interest with the gain
};

struct PitchStanding {
    std::uint64_t start_rank = 0;
    std::uint64_t rank = 0;
    std::int32_t interest = 0;        // the program's, with the gain
    std::optional<PitchRival> above;  // the nearest program still ahead
    std::optional<PitchRival> below;  // the nearest program behind
    std::vector<PitchRival> passed;   // ahead when the pitch began, behind now; best first
    // The interest that puts the program past `above` whatever the tie's
    // order: one more than `above` holds. None without a program ahead.
    std::optional<std::int32_t> to_pass;
};

// The standing of `program` in the world's race for `pitch`'s recruit;
// `counted` when the world's interest already holds the pitch's result (its
// row was written before the world was read). None when the recruit or the
// program is not in the world.
std::optional<PitchStanding> pitch_standing(RecruitingWorld world, const PitchState& pitch,
                                            std::int64_t program, bool counted);

json::Value pitch_standing_json(const std::optional<PitchStanding>& standing);

}  // namespace tp
