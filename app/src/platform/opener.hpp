// The shell opener: hands a folder or an outside address to the desktop's
// default handler through `xdg-open` (started without a shell, so no path
// can be read as a command), so the file manager shows a folder and links
// to web, mail and telephone addresses leave the game's view. Tests replace
// the handler to see what would have been opened.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace tp {

// Opens the target (a path or an address); the failure is a description.
using OpenHandler = std::function<std::expected<void, std::string>(const std::string& target)>;

std::expected<void, std::string> open_path(const std::filesystem::path& path);

// The folder in the file manager; a failure is a file error.
Result<void> show_in_file_manager(const std::filesystem::path& folder);

// The same for a caller that shows the folder's path when nothing opened:
// an opener that has not answered within its patience fails too, since
// nothing says the folder opened (without a file manager, a busy machine
// can take longer than that to say so).
Result<void> show_in_file_manager_answered(const std::filesystem::path& folder);

// Only http, https, mailto and tel addresses are handed on; anything else is
// refused so a page can never start a local program through the opener.
std::expected<void, std::string> open_url(std::string_view url);
bool is_outside_address(std::string_view url);

// Replaces the handler (none restores `xdg-open`).
void set_open_handler(OpenHandler handler);

}  // namespace tp
