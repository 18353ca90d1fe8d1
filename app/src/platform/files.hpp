// Whole-file writes in the data folder. A file is created only under a new
// name and written in full, or it is removed again: callers never see a
// partial file under that name. A file that is replaced gets a new file
// renamed over it, so readers find the old text or the new, never a mix.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

namespace tp {

// Files that are renamed into place afterwards are flushed to the disk first,
// so the rename never exposes an empty file after a power cut.
enum class Flush : std::uint8_t { No, ToDisk };

// The error is the errno of the call that failed (EEXIST when the name is taken).
std::expected<void, int> create_file(const std::filesystem::path& path, std::string_view text,
                                     Flush flush);

// Replaces (or creates) the file with `text`: written in full under a
// temporary name beside it, flushed to the disk, then renamed over it. On
// failure the old file is untouched and the temporary is gone.
std::expected<void, int> replace_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tp
