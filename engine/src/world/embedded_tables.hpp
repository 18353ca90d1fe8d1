// The data tables built into the program: the bytes of the files in
// engine/data, turned into arrays at build time. Nothing here parses them;
// the places and names belong to world_data, the rosters to initial_rosters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tp {

namespace embedded {
extern const char places_csv[];
extern const std::size_t places_csv_size;
extern const char player_first_names_csv[];
extern const std::size_t player_first_names_csv_size;
extern const char coach_first_names_csv[];
extern const std::size_t coach_first_names_csv_size;
extern const char surnames_csv[];
extern const std::size_t surnames_csv_size;
extern const char initial_rosters_bin[];
extern const std::size_t initial_rosters_bin_size;
}  // namespace embedded

inline std::string_view embedded_places_text() {
    return {embedded::places_csv, embedded::places_csv_size};
}
inline std::string_view embedded_player_first_names_text() {
    return {embedded::player_first_names_csv, embedded::player_first_names_csv_size};
}
inline std::string_view embedded_coach_first_names_text() {
    return {embedded::coach_first_names_csv, embedded::coach_first_names_csv_size};
}
inline std::string_view embedded_surnames_text() {
    return {embedded::surnames_csv, embedded::surnames_csv_size};
}
inline std::span<const std::uint8_t> embedded_initial_rosters() {
    return {reinterpret_cast<const std::uint8_t*>(embedded::initial_rosters_bin),
            embedded::initial_rosters_bin_size};
}

}  // namespace tp
