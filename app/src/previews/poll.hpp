// The preseason poll: a year's frozen rankings with each program's
// conference of that year, its prestige now, its power and units in points
// and its record of the season before.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct LastSeason {
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::optional<std::uint32_t> rpi_rank;
    Finish finish = Finish::None;
};

struct PollRow {
    std::uint32_t rank = 0;
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;
    std::int64_t prestige = 0;
    double power = 0.0;
    std::array<double, 4> units{};  // lineup, defense, rotation, bullpen
    std::optional<LastSeason> last;
};

// In rank order; a year without rankings has none.
Result<std::vector<PollRow>> load_poll(Sql& db, std::int64_t year);

json::Value poll_json(const std::vector<PollRow>& rows);

// No year: the save's current one.
Result<json::Value> preseason_poll_command(OpenSave& save, std::optional<std::int64_t> year);

}  // namespace tp
