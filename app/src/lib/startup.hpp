// What every run does before it serves the interface: a fresh invoke key
// that only the run's own page knows, and the set-up that fixes the data
// folder, takes over the earlier product's data folder once, installs the
// fault handler and puts the window into full screen when the player left
// it so. The desktop program and the loopback bridge share all of it.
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

enum class FaultHandler : std::uint8_t { Install, Skip };

// The set-up run once the window exists: `found` is the system's data
// folder, if it names one.
void setup_hook(std::optional<std::filesystem::path> found, FaultHandler faults,
                const RenameFolder& rename = {});

}  // namespace tp
