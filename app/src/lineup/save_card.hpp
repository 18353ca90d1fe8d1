// Changing a program's stored card: saving the user's own card after the card
// check and the depth chart's own rules, handing the lineup back to the staff,
// and the staff's suggested depth chart behind a batting order the user is
// still editing. Each write replaces the program's rows whole, in one
// transaction, and answers the refreshed lineup view.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "lineup/cards.hpp"
#include "lineup/lineup_view.hpp"

namespace tp {

// The depth chart's rules on top of the card check, entry by entry in the
// order given: a spot of the lineup, named once, a rest line up to 100, a
// backup from the roster's hitters who does not start.
Result<void> check_depth_chart(const Card& card, const TeamRoster& roster);

// Replaces the program's stored card with `card`, or refuses it and leaves
// the stored card as it was. Answers the view as it reads after the save.
Result<LineupModel> save_lineup(Db& db, std::int64_t program_id, const Card& card);

// Deletes the program's stored card, so the staff's plays.
Result<LineupModel> reset_lineup(Db& db, std::int64_t program_id);

// The staff's depth chart behind `order`, nine spots in the staff's fill
// order. Stores nothing.
Result<std::vector<Depth>> auto_depth(Sql& db, std::int64_t program_id,
                                      const std::vector<Slot>& order);

// Commands
Result<json::Value> save_lineup_command(OpenSave& save, Card card);
Result<json::Value> reset_lineup_command(OpenSave& save);
Result<json::Value> auto_depth_command(OpenSave& save, std::vector<Slot> order);

}  // namespace tp
