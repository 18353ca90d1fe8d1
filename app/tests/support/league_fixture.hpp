// A small league for save tests: twelve programs in two conferences of six,
// with rules whose field it can hold.
#pragma once

#include <fmt/format.h>

#include <cstdint>

#include "engine/universe/rules.hpp"
#include "engine/universe/universe.hpp"

namespace tp::test {

inline Universe twelve_universe() {
    Universe u;
    u.name = "Twelve";
    u.naming = default_naming();
    u.naming.series = "Big Show";
    u.conferences = {{"EA", "East"}, {"WE", "West"}};
    for (int i = 0; i < 12; ++i) {
        Program p;
        p.conference = u.conferences[i < 6 ? 0 : 1].abbrev;
        p.school = fmt::format("School {:02}", i);
        p.nickname = "Owls";
        p.city = "Town";
        p.state = "ST";
        p.lat = 30.0 + i;
        p.lon = -90.0;
        p.prestige = static_cast<std::uint8_t>(5 * i);
        u.programs.push_back(p);
    }
    return u;
}

inline Rules small_rules(std::uint8_t promotion = 0) {
    Rules r;
    r.field = 8;
    r.promotion = promotion;
    return r;
}

}  // namespace tp::test
