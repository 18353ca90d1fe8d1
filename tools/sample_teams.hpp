// Teams for tools and benchmarks: an initial roster as the engine takes it.
// The table carries no hands, so every third hitter bats left and every
// fourth pitcher throws left.
#pragma once

#include <cstdint>

#include "engine/sim/roster.hpp"
#include "engine/world/initial_rosters.hpp"

namespace tp {

// Players get ids next_id + 1, next_id + 2, ...; next_id ends at the last one.
inline TeamRoster sample_team(const InitialRoster& roster, std::int64_t& next_id) {
    TeamRoster team;
    for (const InitialPlayer& player : roster.players) {
        const std::int64_t id = ++next_id;
        if (is_pitcher(player.position)) {
            Pitcher p;
            p.id = id;
            p.listed = player.position;
            p.throws = id % 4 == 0 ? Hand::L : Hand::R;
            for (std::size_t r = 0; r < p.ratings.size(); ++r)
                p.ratings[r] = player.ratings[r] / 10.0;
            team.pitchers.push_back(p);
        } else {
            Hitter h;
            h.id = id;
            h.listed = player.position;
            h.bats = id % 3 == 0 ? Hand::L : Hand::R;
            for (std::size_t r = 0; r < h.ratings.size(); ++r)
                h.ratings[r] = player.ratings[r] / 10.0;
            team.hitters.push_back(h);
        }
    }
    return team;
}

}  // namespace tp
