// Career pennants: every title the user's programs have won, gathered from
// all save files at once for the main menu. Reads save files through
// read-only connections and never touches the open save; a save that
// cannot be read is left out without a word.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// In the order the menu hangs them.
enum class PennantKind : std::uint8_t { National, Cws, Tournament, Conference };
std::string_view pennant_kind_text(PennantKind kind);

struct Pennant {
    std::string series_name;
    PennantKind kind = PennantKind::National;
    std::int64_t year = 0;
    std::string school;
    std::string nickname;
    std::optional<std::string> conference;
    std::optional<std::string> primary_color;
    std::optional<std::string> secondary_color;
};

// The titles of the user's program in one save, in gathering order.
Result<std::vector<Pennant>> save_pennants(Sql& db);
// Every save's, by kind and then newest first.
Result<std::vector<Pennant>> career_pennants(const std::filesystem::path& saves);
json::Value pennant_json(const Pennant& pennant);

Result<json::Value> career_pennants_command();

}  // namespace tp
