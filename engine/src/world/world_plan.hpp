// The people of a new world, planned before anything is stored: which
// ready-made roster each program starts from (weaker rosters to humbler
// programs), every program's staff and players, and the free coaches of the
// market. Two generators made straight from the save's seed give every draw,
// so the same seed, year and universe always plan the same world. Writing
// the rows is the back end's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/rng.hpp"
#include "engine/universe/universe.hpp"
#include "engine/world/generation.hpp"
#include "engine/world/world_data.hpp"

namespace tp {

inline constexpr std::int32_t kWorldRosterLimit = 34;
inline constexpr std::size_t kStaffPerProgram = 4;
inline constexpr std::size_t kMarketCoaches = 150;

// The generator of the world's people, and the one that deals the rosters.
constexpr Rng world_rng(std::uint64_t seed) {
    return rng_new(seed, kWorldIncrement);
}
constexpr Rng roster_rng(std::uint64_t seed) {
    return rng_new(seed, kWorldSecondIncrement);
}

// The roster index of each program, in the order given. Programs are ranked
// by prestige (ties by a drawn key, then by place) and the k-th of n draws
// its roster from the k-th of n equal slices of the key-ordered table.
std::vector<std::size_t> deal_initial_rosters(std::span<const std::uint8_t> prestiges,
                                              std::size_t roster_count, Rng& rng);

// A coach for the free market: names, then the three ratings around 40.
NewCoach draw_free_coach(const WorldData& world, Rng& rng);

struct PlannedProgram {
    std::size_t roster_index = 0;
    std::vector<NewCoach> staff;  // head coach first
    std::vector<NewPlayer> players;
};

struct WorldPlan {
    std::vector<PlannedProgram> programs;  // universe order
    std::vector<NewCoach> market;
};

// Every draw of a new world, in the order the rows are written: per program
// its staff then its players, then the market coaches.
WorldPlan plan_world(const WorldData& world, std::uint64_t seed, std::int32_t year,
                     const Universe& universe);

}  // namespace tp
