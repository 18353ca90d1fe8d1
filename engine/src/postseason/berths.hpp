// The race for a conference's tournament places: whether a program has
// clinched one, is still alive or is out, from the conference games won,
// lost and still to play. Pure; the standings serialize it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/universe/rules.hpp"

namespace tp {

// Tournament places in a conference of `members` programs: none under the
// `none` rule or below four members, eight for ten or more under the
// standard rule, else four.
constexpr std::uint32_t conference_berths(ConferenceTournaments rule, std::size_t members) {
    if (rule == ConferenceTournaments::None || members < 4) return 0;
    return rule == ConferenceTournaments::Standard && members >= 10 ? 8 : 4;
}

enum class Berth : std::uint8_t { Clinched, Alive, Out };

struct BerthRow {
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::uint32_t conf_rem = 0;
};

// One status a row, in order. A row has clinched when fewer than `berths`
// others can still reach its worst case, and is out when at least `berths`
// others are sure to finish above its best case.
std::vector<Berth> berth_statuses(const std::vector<BerthRow>& rows, std::size_t berths);

}  // namespace tp
