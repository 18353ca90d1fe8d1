// The texts of the built-in universe "Fictional D1" and of the real-world
// naming's universe.json, embedded in the program at build time from
// engine/data/universe. They are constant and always well formed.
#pragma once

#include <string_view>

namespace tp {

std::string_view builtin_universe_json();
std::string_view builtin_conferences_csv();
std::string_view builtin_programs_csv();
// universe.json of "Dire Divar 2027"; only its naming is used.
std::string_view real_world_universe_json();

}  // namespace tp
