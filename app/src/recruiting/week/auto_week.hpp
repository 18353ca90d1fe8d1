// The user's recruiting week done in one call, the way the computer does its
// own: the scouting left goes to the most promising recruits not yet seen,
// and every coach's pitches left go to the recruits the computer would
// chase, each pitch played out automatically from the very draws a pitch by
// hand would get. It does not end the week.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

// 1 + the programs whose race key for the recruit is above the program's;
// equal keys do not push it down.
std::uint64_t recruit_place(const RecruitingWorld& world, std::size_t recruit, std::size_t program);

// Scouting reports and pitches in one transaction: a failure keeps neither.
// Answers {"scouted": [...], "pitches": [...]}.
Result<json::Value> auto_recruit_week(Db& db);

// Commands
Result<json::Value> auto_recruit_week_command(OpenSave& save);

}  // namespace tp
