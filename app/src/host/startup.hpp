// What every run does before it serves the interface: a fresh invoke key
// that only the run's own page knows, the claim on the data folder (the
// earlier product's folder taken over once, then the folder locked so that
// only one copy of the game uses it), and the set-up that fixes the folder
// for the run, installs the fault handler and puts the window into full
// screen when the player left it so. The desktop program and the loopback
// bridge share all of it; the command runner takes the lock alone.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/folder_lock.hpp"

namespace tp {

inline constexpr std::string_view kProductName = "Tovrane Pellmaw";
inline constexpr std::string_view kEarlierIdentifier = "com.quennel.zeltabaseball";
inline constexpr std::size_t kInvokeKeyBytes = 16;

// ZeroMQ's base-85: each four bytes, big-endian, become five characters.
// The length must be a multiple of four.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// 16 bytes from the system's random source, as 20 Z85 characters.
std::expected<std::string, std::string> make_invoke_key();

// Whether two keys match, taking the same time wherever they differ.
bool same_key(std::string_view a, std::string_view b);

using RenameFolder = std::function<std::error_code(const std::filesystem::path& from,
                                                   const std::filesystem::path& to)>;

// Copies a folder tree into `to` (created with its parents); files already
// there are replaced. The first failure ends the copy and leaves what was
// copied.
std::error_code copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves the earlier product's data folder (beside `data`) to `data` when
// `data` does not exist yet: by renaming, or by copying and deleting when the
// rename is refused. None when nothing was to be moved.
std::optional<std::error_code> migrate_earlier_data_dir(const std::filesystem::path& data,
                                                        const RenameFolder& rename = {});

// What a second copy of the game says before it exits untouched.
std::string already_running_text(const std::filesystem::path& data);

// What a run says when the folder's lock can't be taken at all (its lock
// path is a folder or a link, the file system has no locks).
std::string cannot_lock_text(const std::filesystem::path& data, const std::error_code& why);

// Holds the data folder (created when missing) for as long as the lock
// lives. Refused with `already_running_text` while another run holds it,
// and with `cannot_lock_text` when no lock can be taken: a run never goes
// on without it.
std::expected<FolderLock, std::string> lock_data_dir(const std::filesystem::path& data);

// The data folder taken for this run.
struct DataClaim {
    std::optional<std::filesystem::path> folder;  // none when the system names none
    // The earlier product's move, logged once the log can be written.
    std::optional<std::error_code> migration;
    std::optional<FolderLock> lock;
};

// The first step of a run, before anything else reads or writes the data
// folder: `found` is the system's data folder, if it names one. The earlier
// product's folder is moved into place first (a running game's folder
// exists, so a second copy never moves anything), then the folder is locked.
std::expected<DataClaim, std::string> claim_data_dir(std::optional<std::filesystem::path> found,
                                                     const RenameFolder& rename = {});

enum class FaultHandler : std::uint8_t { Install, Skip };

// The set-up run once the window exists: fixes the claimed folder for the
// run, installs the fault handler, logs the migration and applies the
// stored full screen.
void setup_hook(const DataClaim& claim, FaultHandler faults);

}  // namespace tp
