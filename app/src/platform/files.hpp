// Whole-file writes in the data folder. A file is created only under a new
// name (an existing one is never replaced) and written in full, or it is
// removed again: callers never see a partial file under that name. Files
// that replace another are written beside it under a temporary name of a
// fixed shape, so start-up can tell what an interrupted write left behind.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tp {

// Files that are renamed into place afterwards are flushed to the disk first,
// so the rename never exposes an empty file after a power cut.
enum class Flush : std::uint8_t { No, ToDisk };

// The error is the errno of the call that failed (EEXIST when the name is taken).
std::expected<void, int> create_file(const std::filesystem::path& path, std::string_view text,
                                     Flush flush);

// A name of its own beside `file` for one write of it: "<file>.<pid>-<n>.tmp".
std::filesystem::path temporary_beside(const std::filesystem::path& file);
// Whether `name` (a name in the same folder) is such a temporary of the
// file named `file_name`.
bool is_temporary_of(std::string_view name, std::string_view file_name);
// Removes what interrupted writes of `file` left beside it; what cannot be
// removed is passed over.
void remove_temporaries_of(const std::filesystem::path& file);

// Renames without ever replacing what is at `to` (EEXIST then). On file
// systems without the no-replace rename a file is linked and unlinked, which
// refuses a taken name as well; a folder falls back to a plain rename.
std::expected<void, int> rename_no_replace(const std::filesystem::path& from,
                                           const std::filesystem::path& to);

// Replaces (or creates) the file with `text`: written in full under a
// temporary name beside it, flushed to the disk, then renamed over it. On
// failure the old file is untouched and the temporary is gone.
std::expected<void, int> replace_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tp
