// A program's rostered players as the roster views show them: one row per
// player with his class label for the year, his overall at his position and
// his rating set in whole points, ordered by position and then overall.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct RosterRow {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    std::string position;
    std::string class_label;  // "IN", "FR" ... "SR", or "--"
    std::string bats;
    std::string throws;
    std::string hometown;
    std::string home_state;
    std::string potential;
    std::int32_t ovr = 0;
    std::vector<std::int32_t> ratings;
};

// "IN" for this year's class, then "FR" to "SR", else "--".
std::string_view class_label(std::int64_t year, std::int64_t hs_class);

// Positions C to RP, then overall, highest first. "no program {}" for an
// id that names no program.
Result<std::vector<RosterRow>> load_roster_rows(Db& db, std::int64_t program_id, std::int64_t year);

json::Value roster_row_json(const RosterRow& row);

}  // namespace tp
