// The command that takes a job offer in Season Review answers the game state,
// so the interface switches to the new program at once; the move itself is
// the career's.
#pragma once

#include <cstdint>

#include "base/error.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

Result<json::Value> accept_offer_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
