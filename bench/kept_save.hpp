// A grown save kept as a file, shared by the benchmarks that read or move
// one: a kept file copied in under a command save and opened there, a number
// read from the open save, and the open save written out as a file of its
// own for a later run to start from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "command_save.hpp"
#include "lib/session.hpp"

namespace tp::bench {

// The open_save arguments of the copy copy_in makes.
inline constexpr std::string_view kOpenCopy = R"({"id":"copy"})";

// `source` copied into `s`'s saves folder as the save "copy", writable
// whatever the kept file's mode; the copy's path.
std::filesystem::path copy_in(CommandSave& s, const std::filesystem::path& source);

// The number `sql` reads from the save open in `session`; none when no save
// is open or the read finds nothing.
std::optional<std::int64_t> open_number(Session& session, std::string_view sql);

// The save open in `session` written to `to` as one file (any file there is
// replaced); false when no save is open or the write fails.
bool write_open_save(Session& session, const std::filesystem::path& to);

}  // namespace tp::bench
