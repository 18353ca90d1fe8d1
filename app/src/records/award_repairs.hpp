// Awards for seasons closed before the game had them, filled in when a save
// is opened: the whole awards step for closed years without awards, the
// finalists for years that have awards but none, the coaches of the year for
// evaluated years without them, and the gold gloves and silver sluggers for
// years whose awards lack them. A complete save is only read.
#pragma once

#include "lib/db.hpp"

namespace tp {

// The four lists of years are read before anything is written; the work, if
// any, is one transaction of its own.
Result<void> repair_past_awards(Db& db);

}  // namespace tp
