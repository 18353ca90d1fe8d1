// Where a program's players come from: its campus and every player on its
// roster now or with a season line there, with his hometown and its
// distance from campus. Read only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct Campus {
    std::string city;
    std::string state;
    double lat = 0.0;
    double lon = 0.0;
};

struct HometownPlayer {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    std::string position;
    std::string hometown;
    std::string home_state;
    double lat = 0.0;
    double lon = 0.0;
    std::uint32_t miles = 0;
    std::optional<std::int64_t> first_year;  // his season lines here; none without one
    std::optional<std::int64_t> last_year;
    bool current = false;  // rostered at the program now
};

struct HometownMap {
    Campus campus;
    std::vector<HometownPlayer> players;  // by id
};

// Whole miles, halves away from zero, held to the unsigned 32-bit range.
std::uint32_t hometown_miles(double miles);

Result<HometownMap> hometown_map(Sql& db, std::int64_t program_id);

json::Value hometown_map_json(const HometownMap& map);

Result<json::Value> hometown_map_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
