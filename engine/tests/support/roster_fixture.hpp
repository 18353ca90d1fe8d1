// A small program for the day's-side tests: nine hitters, one at each
// position of the fill order (ids 101..109), and seven pitchers (ids 201..207):
// four starters rated 60, 58, 56, 54 and three relievers rated 55, 53, 51 on
// every rating. Plus a few recent workloads with known effects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sim/manager.hpp"
#include "engine/sim/roster.hpp"

namespace tp::testing {

inline Hitter roster_hitter(std::int64_t id, Position listed, double all = 50.0) {
    Hitter h;
    h.id = id;
    h.listed = listed;
    h.ratings.fill(all);
    return h;
}

inline Pitcher roster_pitcher(std::int64_t id, Position listed, double all) {
    Pitcher p;
    p.id = id;
    p.listed = listed;
    p.ratings.fill(all);
    return p;
}

inline TeamRoster small_roster(std::size_t pitchers = 7) {
    TeamRoster r;
    for (std::size_t k = 0; k < kFillOrder.size(); ++k)
        r.hitters.push_back(roster_hitter(101 + static_cast<std::int64_t>(k), kFillOrder[k]));
    const double values[] = {60, 58, 56, 54, 55, 53, 51};
    for (std::size_t i = 0; i < pitchers; ++i)
        r.pitchers.push_back(roster_pitcher(201 + static_cast<std::int64_t>(i),
                                            i < 4 ? Position::SP : Position::RP, values[i]));
    return r;
}

// The straight batting order: hitter k at the k-th position of the fill order.
inline Lineup fill_order_lineup() {
    Lineup l;
    for (std::size_t k = 0; k < kFillOrder.size(); ++k)
        l.emplace_back(k, kFillOrder[k]);
    return l;
}

// Workloads of a stamina-50 pitcher, relative to the game's day.
enum class Rest : std::uint8_t {
    Fresh,       // no appearances: 100 percent
    Ninety,      // 50 pitches two days ago: 90 percent, may start
    ReliefOnly,  // 57 pitches two days ago: 80 percent, may relieve only
    Spent,       // 100 pitches yesterday: 0 percent
    Today,       // already pitched today
};

inline std::vector<PitchAppearance> workload(Rest rest, std::int32_t day) {
    switch (rest) {
        case Rest::Fresh:
            return {};
        case Rest::Ninety:
            return {{day - 2, 50}};
        case Rest::ReliefOnly:
            return {{day - 2, 57}};
        case Rest::Spent:
            return {{day - 1, 100}};
        case Rest::Today:
            return {{day, 10}};
    }
    return {};
}

// A catcher's start yesterday with a load of 123: condition 75 today.
inline std::vector<BattingAppearance> worn_catcher(std::int32_t day) {
    return {BattingAppearance{day - 1, 123, Position::C, true}};
}

}  // namespace tp::testing
