// The market of assistant coaches: every free coach with his asking salary,
// the user's hires and releases in the budget phase, and, when that phase is
// left, the computer programs' own moves by persona and books (releases when
// they lost money, hires up to the staff they want, one swap of the weakest
// assistant for a clearly better free coach). Salaries are the engine's;
// the staff rows are world/staff's.
#pragma once

#include <cstdint>
#include <vector>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"
#include "world/staff.hpp"

namespace tp {

inline constexpr std::int64_t kMaxAssistants = 5;

// What a free coach asks for a year as an assistant.
std::int64_t asking_salary(double average);

// Every free coach (no program, not retired, whatever his role) at his asking
// salary, the best rating sum first; equal sums head coaches first, then by id.
Result<std::vector<StaffRow>> load_market(Sql& db);

// Leaving the budget phase of `game.year`: every computer program with books
// of the year releases, hires and swaps. Writes inside the caller's
// transaction; draws no random numbers.
Result<void> ai_assistant_market(Tx& tx, const GameRow& game);

Result<json::Value> coach_market_command(OpenSave& save);
Result<json::Value> hire_coach_command(OpenSave& save, std::int64_t coach_id);
Result<json::Value> fire_coach_command(OpenSave& save, std::int64_t coach_id);

}  // namespace tp
