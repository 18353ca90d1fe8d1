// A recruit of the open class as every recruiting rule reads him.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.hpp"

namespace tp {

struct ClassRecruit {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    Position position = Position::C;
    std::string hometown;
    std::string home_state;
    double home_lat = 0.0;
    double home_lon = 0.0;
    std::uint8_t stars = 0;
    std::string potential;                    // the grade as stored
    std::optional<std::int64_t> signed_with;  // once he has signed
    std::vector<std::int32_t> ratings;        // whole points, the set of his position
    std::int32_t ovr = 0;                     // whole points at his position
};

}  // namespace tp
