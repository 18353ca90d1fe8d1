// Drawing up one year's regular season for the whole league: conference
// series on the last weekends, non-conference series on the others, and a
// midweek game every Tuesday. Pure and seeded: the same programs, rules and
// generator always give the same games in the same order. Storing the games
// is the back end's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/rng.hpp"

namespace tp {

// One program as the schedule sees it: where it plays and with whom.
struct ProgramSite {
    std::int64_t id = 0;
    std::int64_t conference_id = 0;
    double lat = 0.0;  // degrees
    double lon = 0.0;

    friend bool operator==(const ProgramSite&, const ProgramSite&) = default;
};

// One game of the regular season.
struct Fixture {
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::int32_t day = 0;
    bool conference = false;  // only games of a conference series count

    friend bool operator==(const Fixture&, const Fixture&) = default;
};

// One round of the circle method: (first, second) pairs of list positions'
// members.
using Round = std::vector<std::pair<std::size_t, std::size_t>>;

// Rounds of an all-play-all among `members` (program indices, already
// shuffled by the caller): one slot each plus an empty one when the count is
// odd; slot 0 stays put while the last slot moves to position 1 after every
// round. Pairs with the empty slot are left out. Draws nothing.
std::vector<Round> round_robin(const std::vector<std::size_t>& members);

// Great-circle miles between two campuses (haversine on the Earth's
// diameter in miles).
double campus_miles(double lat_a, double lon_a, double lat_b, double lon_b);

// The year's games, ordered by day and, within a day, by creation.
// `programs` comes in ascending id order; `conference_weekends` is taken
// within 0 to 14. Every draw comes from `rng`, in a fixed order.
std::vector<Fixture> generate_schedule(const std::vector<ProgramSite>& programs,
                                       std::int32_t conference_weekends, bool midweek_games,
                                       Rng& rng);

}  // namespace tp
