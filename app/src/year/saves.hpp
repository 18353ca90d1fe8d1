// The save files: the saves folder and how its files are named and found,
// creating a save (its game row, rules and world), opening one with its
// repairs, listing, closing and deleting. Creating and opening build the new
// save on a connection of their own, without the session, and take the
// session only to install it, so a failure leaves the save that was open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/universe/rules.hpp"
#include "engine/universe/universe.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "lib/stored_range.hpp"
#include "year/game_state.hpp"

namespace tp {

namespace fs = std::filesystem;

inline constexpr std::int32_t kFirstYear = kFirstSeason;
inline constexpr std::string_view kSaveExtension = ".sqlite";

// ASCII letters lower-cased, digits kept, every run of anything else one
// "-", none at either end; none when no letter or digit is left.
std::optional<std::string> save_id_of(std::string_view name);

// The data folder's "saves"; creates nothing. "unknown path" without one.
Result<fs::path> saves_folder();
fs::path save_path(const fs::path& folder, std::string_view id);

struct SaveFile {
    std::string id;
    fs::path path;
};

// The folder's *.sqlite files (the extension exactly) in listing order; a
// missing folder lists nothing.
Result<std::vector<SaveFile>> save_files(const fs::path& folder);
Result<Db> open_save_read_only(const fs::path& path);
// `table` is a fixed name of ours, never user input.
Result<bool> has_column(Sql& db, std::string_view table, std::string_view column);

// A new save's seed from nanoseconds since 1970 (before 1970 counts as 0).
std::uint64_t save_seed_from_clock(std::uint64_t nanos_low, std::uint64_t nanos_high);
// A seed fixed by TP_SAVE_SEED (decimal digits), else one from the clock.
std::optional<std::uint64_t> fixed_save_seed(const char* text);
std::uint64_t new_save_seed();

// A save ready to become the open one.
struct PreparedSave {
    OpenSave save;
    GameState state;
};

// Everything of creating a save short of installing it. `seed` is drawn
// from the clock when none is given. The save is built under a hidden name
// and takes its own name only once every step has committed: a creation
// that fails, or is cut short, leaves nothing that is listed, opened or
// that takes the name; nor does a placed save that cannot then be opened.
// Test seam: `fail_statement` makes the nth statement after the new file's
// schema fail (0: none).
Result<PreparedSave> prepare_new_save(const fs::path& folder, std::string_view name,
                                      const Universe& universe, const Rules& rules,
                                      std::optional<std::uint64_t> seed = std::nullopt,
                                      std::uint64_t fail_statement = 0);
// What interrupted creations left in the saves folder; for start-up, while
// the data folder is held, as another creation could be under way otherwise.
void remove_creation_leftovers(const fs::path& folder);
// Everything of opening a save short of installing it. When a step fails
// after another stored its work, the failure is logged and the opening runs
// once more; an error is answered for a file as it was, unless the second
// attempt fails too.
Result<PreparedSave> prepare_open_save(const fs::path& folder, std::string_view id);

// For the tiers 1, 2, ... of a promotion league, in order.
Result<void> set_conference_tiers(Sql& db, const std::vector<Conference>& tiers);

struct SaveSummary {
    std::string id;
    std::string name;
    std::int64_t year = 0;
    Phase phase = Phase::Preseason;
    std::optional<std::string> school;
    std::optional<std::string> nickname;
    std::optional<std::string> conference;
    std::optional<std::string> universe;
    std::int64_t last_played = 0;
};

// Most recently written first; one unreadable file fails the whole list.
Result<std::vector<SaveSummary>> list_saves(const fs::path& folder);
json::Value save_summary_json(const SaveSummary& summary);

// Refuses an id not already in save-id form; removes the file, then its
// write-ahead log and shared-memory files.
Result<void> delete_save_files(const fs::path& folder, std::string_view id);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> create_save_command(Session& session, std::string name,
                                        std::optional<Universe> universe,
                                        std::optional<Rules> rules);
Result<json::Value> open_save_command(Session& session, std::string id);
Result<json::Value> list_saves_command();
Result<json::Value> close_save_command(Session& session);
Result<json::Value> delete_save_command(Session& session, std::string id);

}  // namespace tp
