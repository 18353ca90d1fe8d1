// The universe library: a folder per universe in the data folder's
// "universes", each holding universe.json, conferences.csv and programs.csv,
// beside the built-in universe, which has no folder. This module loads a
// universe folder, lists the library with the built-in universe first, adds
// universes (whole folders appear at once or not at all), deletes them and
// answers the library commands. Nothing is kept in memory between calls.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "engine/universe/universe.hpp"
#include "lib/json.hpp"

namespace tp {

namespace fs = std::filesystem;

inline constexpr std::string_view kBuiltinUniverseId = "builtin";
inline constexpr std::size_t kImportFileLimit = 4 * 1024 * 1024;

// ---- Folder loader --------------------------------------------------------

// The universe in a folder, checked, or the text that says why not.
std::expected<Universe, std::string> read_universe(const fs::path& folder);
// The name a folder shows under, also when it cannot be loaded.
std::string universe_display_name(const fs::path& folder);

// ---- Library --------------------------------------------------------------

struct UniverseEntry {
    std::string id;
    std::string name;
    bool builtin = false;
    std::uint64_t programs = 0;
    std::uint64_t conferences = 0;
    std::optional<std::string> error;

    bool operator==(const UniverseEntry&) const = default;
};

json::Value universe_entry_json(const UniverseEntry& entry);

// The data folder's "universes"; only joins names.
fs::path universes_folder(const fs::path& data_folder);
// The folder of a library id. "builtin" and any id that is not already in
// folder-name form (capitals, blanks, dots, separators) are refused, so no id
// reaches outside the library.
Result<fs::path> find_library_universe(const fs::path& library, std::string_view id);
// Built-in entry first, then the folders by lower-cased name.
Result<std::vector<UniverseEntry>> scan_library(const fs::path& library);
// Validates, refuses a listed name, and adds the universe under a free
// folder name. Writes in one process take turns.
Result<UniverseEntry> write_universe(const fs::path& library, const Universe& universe);
// The hidden folders that interrupted writes and removals left in the
// library; for start-up, while the data folder is held.
void remove_library_leftovers(const fs::path& library);

// ---- Commands -------------------------------------------------------------

struct ImportFile {
    std::string name;
    std::string text;
};

Result<json::Value> list_universes(const fs::path& library);
Result<json::Value> universe_detail(const fs::path& library, std::string_view id);
Result<UniverseEntry> import_universe(const fs::path& library, std::string_view name,
                                      const std::vector<ImportFile>& files);
Result<UniverseEntry> save_universe(const fs::path& library, const Universe& universe);
Result<void> delete_universe(const fs::path& library, std::string_view id);
using FolderOpener = std::function<Result<void>(const fs::path&)>;
Result<void> show_universe_files(const fs::path& library, std::string_view id,
                                 const FolderOpener& open);

// ---- Command handlers -----------------------------------------------------
// Each resolves the library in the data folder first ("file error: unknown
// path" when there is none), then answers as the functions above.

Result<fs::path> universe_library_folder();
Result<json::Value> list_universes_command();
Result<json::Value> universe_detail_command(std::string id);
Result<json::Value> import_universe_command(std::string name, std::vector<ImportFile> files);
Result<json::Value> save_universe_command(Universe universe);
Result<json::Value> delete_universe_command(std::string id);
Result<json::Value> show_universe_files_command(std::string id);

}  // namespace tp

namespace tp::json {
template <>
struct Decode<ImportFile> {
    static Decoded<ImportFile> read(const Value& v);
};
}  // namespace tp::json
