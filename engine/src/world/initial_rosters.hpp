// The ready-made rosters a new world starts from: a packed little-endian
// block ("TPR1", a count, then rosters of 34 player records each) carried in
// the program, read once per process and offered in ascending order of
// strength. Turning a roster into named players belongs to generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "engine/types.hpp"

namespace tp {

inline constexpr std::size_t kInitialRosterCount = 1860;
inline constexpr std::size_t kInitialRosterSize = 34;

struct InitialPlayer {
    int years = 0;  // college years already played: 0 a freshman, 3 a senior
    Position position = Position::C;
    Grade potential = Grade::C;
    std::vector<std::int32_t> ratings;  // tenths, 8 for hitters or 5 for pitchers
};

struct InitialRoster {
    std::uint8_t key = 0;  // strength on the 0 to 99 prestige scale
    std::vector<InitialPlayer> players;
};

// Reads exactly `roster_count` rosters from the block (the header is not
// looked at) and sorts them by key, equal keys keeping their table order.
// The error is the message text of the first fault met in reading order.
std::expected<std::vector<InitialRoster>, std::string> load_initial_rosters(
    std::span<const std::uint8_t> block, std::size_t roster_count = kInitialRosterCount);

// The embedded table, read on first use (thread-safe) and shared read-only
// afterwards. A broken table stops the program.
const std::vector<InitialRoster>& initial_rosters();

}  // namespace tp
