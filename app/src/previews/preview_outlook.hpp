// The season preview's scouting paragraph: one to five sentences chosen by
// fixed thresholds from values the preview has already worked out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tp {

// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 112th.
std::string ordinal_text(std::int64_t n);

struct OutlookInputs {
    std::optional<std::uint32_t> poll_rank;
    std::uint32_t conf_poll_rank = 1;
    std::string conference;
    std::array<std::uint32_t, 4> national{};  // lineup, defense, rotation, bullpen
    std::optional<double> war_returning;
    std::optional<std::string> top_departure;  // the first departure's name and WAR
    double top_departure_war = 0.0;
    std::optional<std::string> top_breakout;  // the first breakout's name, before and after
    std::int32_t breakout_before = 0;
    std::int32_t breakout_after = 0;
    std::uint32_t ranked_series = 0;
};

std::vector<std::string> season_outlook(const OutlookInputs& in);

}  // namespace tp
