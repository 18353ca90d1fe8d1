// The pure halves of the coaching carousel: a coach's reputation from his
// recent scores, which open head jobs that reputation reaches and in what
// order they are offered, and the generated coach a vacant program hires.
// Reading the open jobs and writing offers and coaches is the back end's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/world/world_data.hpp"

namespace tp {

// Seed tag of the new head coaches; no other step keys with it.
inline constexpr std::uint64_t kNewCoachTag = 0x4e1ec0a7ULL;

// Weights 5, 4, 3, 2, 1 over at most five scores, newest first, divided by
// the weights present; 0 without a score.
double coach_reputation(std::span<const double> scores_newest_first);

// A program without a head coach, with its current prestige.
struct OpenJob {
    std::int64_t program_id = 0;
    std::int64_t prestige = 0;
};

// A fired coach falls back on the weakest jobs when his reputation reaches none.
enum class OfferPass : std::uint8_t { Ordinary, Fired };

// The programs that offer, in the order they are made: every job within
// reputation + 5, most prestigious first (equal prestige, lower id first);
// for a fired coach reaching none, the three weakest, weakest first.
std::vector<std::int64_t> choose_offers(std::span<const OpenJob> jobs, double reputation,
                                        OfferPass pass);

struct NewHeadCoach {
    std::string first_name;
    std::string last_name;
    std::int32_t recruiting = 0;
    std::int32_t scouting = 0;
    std::int32_t development = 0;
    std::int64_t salary = 0;
    std::int64_t hired_year = 0;
    std::int64_t hire_prestige = 0;
};

// The coach a vacant program hires when Season Review of `year` is left; the
// same save, year and program always give the same coach.
NewHeadCoach generate_head_coach(const WorldData& world, std::uint64_t seed, std::int64_t year,
                                 std::int64_t program_id, std::int64_t prestige);

}  // namespace tp
