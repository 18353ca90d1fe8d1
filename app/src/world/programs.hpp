// Taking over a program: the list of every program of a new save as cards,
// the preview of one (reserves, boosters, facilities, best players and
// assistants), and the choice itself, which makes the program's head coach
// the user's coach. All three work on the open save.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/finance/facilities.hpp"
#include "lib/before_commit.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "world/directory.hpp"

namespace tp {

inline constexpr std::int32_t kMinChoicePoints = 1;
inline constexpr std::int32_t kMaxChoicePoints = 50;
inline constexpr std::int32_t kChoicePointsTotal = 100;

json::Value program_card_json(const DirectoryProgram& program);

struct CoachChoice {
    std::int64_t program_id = 0;
    std::string first_name;
    std::string last_name;
    std::int32_t recruiting = 0;
    std::int32_t scouting = 0;
    std::int32_t development = 0;
};

// Checks the points, then the names, then writes the coach and the game row
// in one transaction; a refusal changes nothing.
Result<void> choose_program(Db& db, const CoachChoice& choice, const BeforeCommit& last = {});

// ---- Commands ----------------------------------------------------------------

Result<json::Value> list_programs_command(OpenSave& save);
Result<json::Value> program_preview_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
