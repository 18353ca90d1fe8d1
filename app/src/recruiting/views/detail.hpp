// One recruit opened from the board: his board row, his hands, his rating
// windows once scouted, the programs most interested in him and what their
// interest is made of, the user's pitches to him and the user's reach. Also
// the board's stars. Reads only, but for the stars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/recruiting/interest.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

// The most interested programs a recruit's detail lists.
inline constexpr std::size_t kTopInterest = 10;

struct InterestEntry {
    std::int64_t program_id = 0;
    std::string school;
    std::uint64_t rank = 0;
    InterestParts parts;
    std::int32_t pitches = 0;  // this year's gains
    std::int32_t total = 0;    // the parts and the gains
};

InterestEntry interest_entry(const RecruitingWorld& world, std::size_t recruit, std::size_t program,
                             std::uint64_t rank);

// Ranked by the programs whose race key is strictly above its own.
InterestEntry ranked_interest_entry(const RecruitingWorld& world, std::size_t recruit,
                                    std::size_t program);

struct PitchLogEntry {
    std::int32_t week = 0;
    std::string coach;
    std::int32_t gain = 0;
    bool busted = false;
};

// The program's pitches to the recruit in `year`, by week; none without a program.
Result<std::vector<PitchLogEntry>> load_pitch_log(Sql& db, std::int64_t year,
                                                  std::int64_t recruit_id,
                                                  std::optional<std::int64_t> program_id);

// Commands
Result<json::Value> recruit_command(OpenSave& save, std::int64_t recruit_id);
Result<json::Value> favorite_recruit_command(OpenSave& save, std::int64_t recruit_id, bool on);

}  // namespace tp
