// The hometown map's data.
#include "legacy/hometown_map.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/rounding.hpp"
#include "engine/world/world_data.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// Reads a program's campus and its players, works out each player's distance from campus, and
// turns the result into JSON. hometown_map does the reading and ends with an error if the program
// or a check on its players fails. hometown_map_json only reshapes the finished map, and the
// command joins the two for an open save. Nothing here writes to the database.
constexpr std::string_view kCampus = "SELECT city, state, lat, lon FROM programs WHERE id = ?1";

// Those rostered here now and those with a season line here, wherever they
// are today. Their ids are gathered first so a league of many seasons'
// players is not read whole.
constexpr std::string_view kPlayers =
    "WITH s AS (SELECT player_id, MIN(year) AS first_year, MAX(year) AS last_year\n"
    "FROM player_seasons WHERE program_id = ?1 GROUP BY player_id)\n"
    "SELECT p.id, p.first_name, p.last_name, p.position, p.hometown, p.home_state, p.home_lat, "
    "p.home_lon,\n"
    "s.first_year, s.last_year, p.program_id = ?1 AND p.status = ?2\n"
    "FROM players p LEFT JOIN s ON s.player_id = p.id\n"
    "WHERE p.id IN (SELECT id FROM players WHERE program_id = ?1 AND status = ?2\n"
    "UNION SELECT player_id FROM s)\n"
    "ORDER BY p.id";

}  // namespace

std::uint32_t hometown_miles(double miles) {
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    // NaN fails both range tests below and would reach the cast, where converting it is undefined,
    // so it is answered first.
    if (std::isnan(miles)) return 0;
    const double r = round_half_away(miles);
    if (r <= 0.0) return 0;
    // The cast is undefined beyond the 32-bit range, so large values, infinity included, stop at
    // the maximum. 12.5 becomes 13, and -3 becomes 0 above.
    if (r >= kMax) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(r);
}

Result<HometownMap> hometown_map(Sql& db, std::int64_t program_id) {
    using CampusRow = std::tuple<std::string, std::string, double, double>;
    const auto campus_row = TP_TRY(db.maybe<CampusRow>(kCampus, program_id));
    if (!campus_row)
        return std::unexpected(Error::damaged(fmt::format("no program {}", program_id)));
    HometownMap out;
    // These names refer into campus_row, which stays alive to the end, and lat and lon serve again
    // for each distance below.
    auto& [city, state, lat, lon] = *campus_row;
    out.campus = {city, state, lat, lon};
    // The query below selects by status, so this check runs first and its error ends the read
    // before a list is built.
    TP_TRY(check_player_statuses(db, program_id));

    using Row =
        std::tuple<std::int64_t, std::string, std::string, std::string, std::string, std::string,
                   double, double, std::optional<std::int64_t>, std::optional<std::int64_t>, bool>;
    // The names, the Row type and the eleven selected columns must keep the same order. Both years
    // are empty for a rostered player without a season line here. One who has since left for
    // another program keeps his years, say 2021 to 2023, with current false.
    for (auto& [id, first, last, position, town, home_state, home_lat, home_lon, first_year,
                last_year, current] :
         TP_TRY(db.all<Row>(kPlayers, program_id, PlayerStatus::Rostered))) {
        // The strings are moved because each row is dropped after its turn.
        out.players.push_back({
            .id = id,
            .first_name = std::move(first),
            .last_name = std::move(last),
            .position = std::move(position),
            .hometown = std::move(town),
            .home_state = std::move(home_state),
            .lat = home_lat,
            .lon = home_lon,
            .miles = hometown_miles(distance_miles(lat, lon, home_lat, home_lon)),
            .first_year = first_year,
            .last_year = last_year,
            .current = current,
        });
    }
    return out;
}

json::Value hometown_map_json(const HometownMap& map) {
    json::Value campus = json::Object{};
    campus.add("city", map.campus.city);
    campus.add("state", map.campus.state);
    campus.add("lat", map.campus.lat);
    campus.add("lon", map.campus.lon);
    json::Array players;
    // Players keep the order of the map, which the query sorted by id.
    players.reserve(map.players.size());
    for (const HometownPlayer& p : map.players) {
        json::Value v = json::Object{};
        v.add("id", p.id);
        v.add("first_name", p.first_name);
        v.add("last_name", p.last_name);
        v.add("position", p.position);
        v.add("hometown", p.hometown);
        v.add("home_state", p.home_state);
        v.add("lat", p.lat);
        v.add("lon", p.lon);
        v.add("miles", p.miles);
        v.add("first_year", p.first_year);
        v.add("last_year", p.last_year);
        v.add("current", p.current);
        players.push_back(std::move(v));
    }
    json::Value out = json::Object{};
    out.add("campus", std::move(campus));
    out.add("players", json::Value(std::move(players)));
    return out;
}

Result<json::Value> hometown_map_command(OpenSave& save, std::int64_t program_id) {
    // A failed read returns its error from here, so only a complete map is turned into JSON.
    return hometown_map_json(TP_TRY(hometown_map(save.conn, program_id)));
}

}  // namespace tp
