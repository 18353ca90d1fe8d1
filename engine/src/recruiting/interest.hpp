// How much a recruit wants a program before any pitch, and the two choices a
// computer-run staff makes each recruiting week: whom to chase and which
// coach pitches whom. Pitch gains come on top of the baseline and are the
// caller's; so are a candidate's worth to the program and the list of
// recruits it already chases. Nothing here draws a random number.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/types.hpp"

namespace tp {

struct InterestRecruit {
    std::int64_t id = 0;
    std::string_view home_state;
    double home_lat = 0.0;
    double home_lon = 0.0;
    std::int32_t ovr = 0;  // whole points at his position
    std::uint8_t stars = 0;
    Position position = Position::C;
    // cos(home_lat in radians), when the caller has it; else it is computed.
    double cos_lat = std::numeric_limits<double>::quiet_NaN();
};

// Overalls per position of the rostered players of earlier classes, best first.
using RosterOveralls = std::array<std::vector<std::int32_t>, kPositionCount>;

struct InterestProgram {
    std::int64_t id = 0;
    std::string_view state;
    std::int64_t prestige = 0;
    double lat = 0.0;
    double lon = 0.0;
    const RosterOveralls* roster_overalls = nullptr;  // none: an empty roster
    std::uint8_t clubhouse = 0;                       // level as recruits see it
    // cos(lat in radians), when the caller has it; else it is computed.
    double cos_lat = std::numeric_limits<double>::quiet_NaN();
};

// cos of a latitude in degrees, as the distance part computes it.
double cos_latitude(double lat);

struct InterestParts {
    std::int32_t prestige = 0;
    std::int32_t location = 0;
    std::int32_t playing_time = 0;
    std::int32_t fit = 0;
    std::int32_t facilities = 0;

    std::int32_t total() const { return prestige + location + playing_time + fit + facilities; }
    friend bool operator==(const InterestParts&, const InterestParts&) = default;
};

InterestParts interest_parts(std::uint64_t seed, const InterestRecruit& recruit,
                             const InterestProgram& program);

// The distance part depends on where the recruit lives alone, so recruits
// from one hometown share it; the other parts around a known one.
std::int32_t location_part(const InterestRecruit& recruit, const InterestProgram& program);
InterestParts interest_parts_at(std::uint64_t seed, const InterestRecruit& recruit,
                                const InterestProgram& program, std::int32_t location);

// One recruit's baseline in every program (the sum of its parts), with the
// location parts already known, doing his own share of the work once.
void interest_row(std::uint64_t seed, const InterestRecruit& recruit,
                  std::span<const InterestProgram> programs,
                  std::span<const std::int32_t> locations, std::span<std::int32_t> totals);

// Great-circle miles between a recruit's home and a campus.
double recruit_miles(double home_lat, double home_lon, double campus_lat, double campus_lon);

// ---- The computer staff's week -------------------------------------------------

struct AiCandidate {
    std::int64_t id = 0;
    double value = 0.0;      // his worth to this program
    std::int32_t own = 0;    // his interest in this program
    std::int32_t rival = 0;  // his highest interest in any other program
    std::uint8_t stars = 0;
};

struct CoachSlot {
    std::int64_t coach_id = 0;
    std::uint8_t recruiting = 0;
    std::uint32_t pitches_left = 0;
};

struct AiWeights {
    double targets_per_spot = 2.0;
    double min_chance = 0.25;
    std::array<double, 5> star_value = {1.0, 1.7, 2.7, 4.2, 6.5};
};

// 0 stars weigh as 1, more than 5 as 5.
double star_value(const AiWeights& weights, std::uint8_t stars);

// The chance that the program ends up leading the recruit. The race is
// judged against what the weeks left can still move.
double win_chance(std::int32_t own, std::int32_t rival, std::uint32_t weeks_left,
                  double typical_gain);

std::vector<std::int64_t> choose_targets(std::span<const std::int64_t> pursued,
                                         std::span<const AiCandidate> candidates,
                                         std::uint32_t open_spots, std::uint32_t weeks_left,
                                         double typical_gain, const AiWeights& weights);

// (recruit id, coach id), best target first.
std::vector<std::pair<std::int64_t, std::int64_t>> assign_pitches(
    std::span<const std::int64_t> targets, std::span<const AiCandidate> candidates,
    std::span<const CoachSlot> coaches, std::uint32_t weeks_left, double typical_gain,
    const AiWeights& weights);

}  // namespace tp
