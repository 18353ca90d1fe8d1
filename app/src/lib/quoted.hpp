// How a refusal quotes a text that was sent: never whole, so an argument of
// megabytes does not come back in the answer or the log.
#pragma once

#include <string>
#include <string_view>

namespace tp::json {

// The text's first 64 bytes, and "…" when it is longer.
std::string quoted_name(std::string_view name);

}  // namespace tp::json
