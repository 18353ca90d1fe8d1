// The coaches of the year stored: the candidates read from the year's
// evaluations of head coaches whose programs played, and their places in
// `coach_awards`, which the award ceremony and the coaches' histories read.
// The ranking itself is the engine's (records/coach_awards.hpp). Writes
// inside the caller's transaction and replaces the year's rows wholesale.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

Result<void> close_coach_awards(Tx& db, std::int64_t year);

}  // namespace tp
