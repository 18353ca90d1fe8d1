// The recruiting page's state panel: the calendar, each coach's pitches this
// week, the staff's scouting, the room on the roster and, on Signing Day,
// the signings the staff would make and the class standing. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/generation.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/signing/report.hpp"

namespace tp {

struct StateCoach {
    std::int64_t coach_id = 0;
    std::string name;
    CoachRole role = CoachRole::Assistant;
    std::uint8_t recruiting = 0;  // 0..100
    std::uint32_t used = 0;
    std::uint32_t max = 0;
};

struct RecruitingState {
    std::int32_t week = 0;
    std::int32_t wave = 0;
    std::vector<StateCoach> coaches;  // head coach first, then by id
    std::uint32_t scouts_used = 0;
    std::uint32_t scouts_max = 0;
    std::uint32_t coverage = 0;
    std::uint32_t open_slots = 0;
    std::vector<std::int64_t> recommended_signings;  // Signing Day only
    std::uint32_t signed_ = 0;
    std::uint32_t on_board = 0;
    std::optional<ClassStanding> standing;  // once signing has begun
};

Result<RecruitingState> recruiting_state(Sql& db);
json::Value recruiting_state_json(const RecruitingState& state);

// Commands
Result<json::Value> recruiting_state_command(OpenSave& save);

}  // namespace tp
