// The league's rules as the interface reads and changes them.
#pragma once

#include "engine/universe/rules.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// Changes the league's rules in the offseason. Coach firing and promotion
// are fixed when the save is made: sent values are checked, then kept as
// stored. Answers the league as it reads after the write.
Result<json::Value> set_league_rules(Db& db, const Rules& sent);

// Commands
Result<json::Value> league_rules_command(OpenSave& save);
Result<json::Value> set_league_rules_command(OpenSave& save, Rules rules);

}  // namespace tp
