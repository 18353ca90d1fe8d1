// A signature of a save's generated players, printed with the benchmarks that
// make worlds, so one run shows the speed and whether the generation changed.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "lib/db.hpp"

namespace tp {

inline std::string player_signature(Db& db) {
    auto text = db.one<std::string>(
        "SELECT group_concat(first_name || last_name || position || hs_class || hometown || "
        "COALESCE(contact, stamina), ',') FROM (SELECT * FROM players ORDER BY id)");
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text.value_or(""))
        h = (h ^ c) * 0x100000001b3ULL;
    return fmt::format("players {:016x}", h);
}

}  // namespace tp
