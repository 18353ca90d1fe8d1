// The command that takes a conference invite in Season Review answers the
// game state, so the interface shows the new conference at once; the move
// itself is the conferences'.
#pragma once

#include <cstdint>

#include "base/error.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

Result<json::Value> accept_invite_command(OpenSave& save, std::int64_t conference_id);

}  // namespace tp
