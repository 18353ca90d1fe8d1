// Scouting reports: during the four pitching weeks each coach of the user's
// staff may file a few reports a week, and one report tells the program
// everything about a recruit for good. What a report reveals on the board
// belongs to the board; this file owns who files the next report and the
// report's row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

inline constexpr std::string_view kNoScoutingLeft = "no scouting left this week";

// One coach's scouting this week.
struct ScoutSlot {
    std::int64_t coach_id = 0;
    std::uint32_t used = 0;  // reports naming him this year and week
    std::uint32_t max = 0;   // reports he may file this week

    friend bool operator==(const ScoutSlot&, const ScoutSlot&) = default;
};

// A coach's reports a week: one, and one more for every 34 points of
// scouting; a head coach adds one for every $150,000 of his program's
// recruiting budget, at most six.
std::uint32_t scouting_allowance(std::int64_t scouting, bool head_coach,
                                 std::int64_t recruiting_budget);

// The staff's slots in ascending coach id; none without a program.
Result<std::vector<ScoutSlot>> staff_scouting(Sql& db, std::optional<std::int64_t> program_id,
                                              std::int64_t year, std::int32_t week);

// The coach with the most scouting left, the later slot on a tie; none when
// every coach is used up.
std::optional<ScoutSlot> pick_scout(std::span<const ScoutSlot> slots);

// Files a report on a recruit of the open class for the user's program; a
// recruit already scouted costs nothing.
Result<void> scout_recruit(Sql& db, std::int64_t recruit_id);

// Commands
Result<json::Value> scout_command(OpenSave& save, std::int64_t recruit_id);

}  // namespace tp
