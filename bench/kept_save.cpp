// A grown save kept as a file: copied in, read from and written out for the
// benchmarks that share one (see kept_save.hpp).
#include "kept_save.hpp"

#include <string>

#include "year/saves.hpp"

namespace tp::bench {

namespace fs = std::filesystem;

fs::path copy_in(CommandSave& s, const fs::path& source) {
    const fs::path saves = saves_folder().value_or(s.folder);
    fs::create_directories(saves);
    const fs::path copy = save_path(saves, "copy");
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy;
}

std::optional<std::int64_t> open_number(Session& session, std::string_view sql) {
    OpenSave* open = session.hold().save();
    if (!open) return std::nullopt;
    auto n = open->conn.one<std::optional<std::int64_t>>(sql);
    return n && *n ? std::optional(**n) : std::nullopt;
}

bool write_open_save(Session& session, const fs::path& to) {
    OpenSave* open = session.hold().save();
    if (!open) return false;
    fs::remove(to);
    return open->conn.execute("VACUUM INTO ?1", to.string()).has_value();
}

}  // namespace tp::bench
