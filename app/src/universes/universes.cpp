// Universe folders and the library. A new folder is written under a hidden
// temporary name and renamed into place, so a crash or a full disk never
// leaves a half-written universe in the list.
#include "universes/universes.hpp"

#include <fcntl.h>
#include <fmt/core.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "engine/unicode.hpp"
#include "engine/universe/universe_check.hpp"
#include "engine/universe/universe_files.hpp"
#include "platform/data_dir.hpp"
#include "platform/files.hpp"
#include "platform/opener.hpp"
#include "store/universe_json.hpp"

namespace tp {

namespace {

constexpr std::string_view kNotInLibrary = "that universe isn't in the library";
// Hidden folders beside the universes: ".<name>.tmp-<pid>-<n>" while one is
// written, ".<id>.del-<pid>-<n>" while one is removed.
constexpr std::string_view kWritingMark = ".tmp-";
constexpr std::string_view kRemovingMark = ".del-";

// Held by write_universe and delete_universe from their first look at the folders to the final
// rename. It isn't recursive, so import_universe and save_universe must not hold it when they call
// write_universe. It orders threads of one process only.
std::mutex g_library_changes;

// Accepts ".big-west.tmp-412-0": the mark is found at 9, and the tail "412-0" has digits on both
// sides of its dash. The last mark counts, so a name that contains one itself still works. A name
// that starts with the mark has no universe part and is turned down.
bool is_staging_name(std::string_view name) {
    if (!name.starts_with('.')) return false;
    for (std::string_view mark : {kWritingMark, kRemovingMark}) {
        const auto at = name.rfind(mark);
        if (at == std::string_view::npos || at == 0) continue;
        const std::string_view tail = name.substr(at + mark.size());
        const auto dash = tail.find('-');
        // Turns down "-0" (nothing before the dash), "412-" (nothing after it) and "412-x" (a
        // letter).
        if (dash != std::string_view::npos && dash > 0 && dash + 1 < tail.size() &&
            tail.find_first_not_of("0123456789-") == std::string_view::npos)
            return true;
    }
    return false;
}

// Takes the number rather than reading errno, so a caller can save it before a close() that may
// change it.
std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// The whole file as text; the error is the system's, the decoder's or ours.
// Only a regular file up to the import limit is read: a pipe, a device or a
// link to one under a universe's file names would hang the listing or never
// end, and is that universe's problem instead.
std::expected<std::string, std::string> read_text_file(const fs::path& path) {
    const std::string file = path.filename().string();
    const auto not_regular = fmt::format("{} is not a regular file", file);
    struct stat st {};
    // Looked at before it is opened: opening some devices already does something.
    if (::stat(path.c_str(), &st) != 0) return std::unexpected(errno_text(errno));
    // stat follows links, so a link to a regular file is accepted and a link to a device is not.
    if (!S_ISREG(st.st_mode)) return std::unexpected(not_regular);
    // Without waiting, should a pipe have taken the name since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::unexpected(errno_text(errno));
    // Asks the open descriptor, not the path: what was opened may not be what the first stat saw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::unexpected(not_regular);
    }
    std::string text;
    char buf[65536];
    // Runs once more when the size is exactly the limit, to tell a file that ends there from a
    // longer one. The text therefore never grows past the limit plus one buffer, even if the file
    // keeps growing.
    while (text.size() <= kImportFileLimit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return std::unexpected(errno_text(err));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.size() > kImportFileLimit)
        return std::unexpected(fmt::format("{} is too large", file));
    if (!is_valid_utf8(text))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return text;
}

// Writes and flushes a new file; the error is the system's text.
std::expected<void, std::string> write_new_file(const fs::path& path, std::string_view text) {
    auto created = create_file(path, text, Flush::ToDisk);
    if (!created) return std::unexpected(errno_text(created.error()));
    return {};
}

UniverseEntry builtin_entry() {
    const Universe u = default_universe();
    return UniverseEntry{std::string(kBuiltinUniverseId),
                         u.name,
                         true,
                         u.programs.size(),
                         u.conferences.size(),
                         std::nullopt};
}

// The id is passed apart from the universe because it is the folder's name, which can carry a
// number such as "-2" that the universe's own name lacks.
UniverseEntry entry_of(std::string id, const Universe& u) {
    return UniverseEntry{std::move(id),        u.name,      false, u.programs.size(),
                         u.conferences.size(), std::nullopt};
}

}  // namespace

// ---- Folder loader --------------------------------------------------------

std::string universe_display_name(const fs::path& folder) {
    // Any failure to read or parse universe.json falls through to the folder's own name, so a
    // broken universe can still be listed. A folder name that isn't UTF-8 gives an empty string.
    if (auto text = read_text_file(folder / kUniverseJsonFile))
        if (auto meta = read_universe_meta(*text)) return meta->name;
    const std::string last = folder.filename().string();
    return is_valid_utf8(last) ? last : std::string();
}

std::expected<Universe, std::string> read_universe(const fs::path& folder) {
    const std::string name = universe_display_name(folder);
    auto programs = read_text_file(folder / kProgramsFile);
    if (!programs) return std::unexpected(fmt::format("no {}", kProgramsFile));
    auto conferences = read_text_file(folder / kConferencesFile);
    // A view into `conferences`, which has to stay alive until read_universe_files returns. It
    // stays empty when there is no such file, as only the programs file is required.
    std::optional<std::string_view> conferences_text;
    if (conferences) conferences_text = *conferences;
    auto u = read_universe_files(name, *programs, conferences_text);
    if (!u) return std::unexpected(display_problem(u.error()));

    const fs::path meta_path = folder / kUniverseJsonFile;
    std::error_code ec;
    const fs::file_status st = fs::status(meta_path, ec);
    // A missing universe.json is fine and leaves the naming that read_universe_files gave. One
    // that exists but can't be read or parsed makes the whole universe fail.
    if (!ec && fs::exists(st)) {
        auto text = read_text_file(meta_path);
        if (!text) return std::unexpected(text.error());
        auto meta = read_universe_meta(*text);
        if (!meta)
            return std::unexpected(fmt::format("{}: {}", kUniverseJsonFile, meta.error().text()));
        u->naming = std::move(meta->naming);
        if (meta->name == kRealWorldUniverseName) {
            // Files made for the real-world league before these two awards had
            // names of their own still show the real ones.
            auto real = read_naming(real_world_naming(), json::Source::Value);
            const Naming defaults = default_naming();
            if (real) {
                // Only a value still equal to the default is replaced, each award on its own, so a
                // custom name for either one survives.
                if (u->naming.gold_glove == defaults.gold_glove)
                    u->naming.gold_glove = real->gold_glove;
                if (u->naming.silver_slugger == defaults.silver_slugger)
                    u->naming.silver_slugger = real->silver_slugger;
            }
        }
    }
    // Comes last so that the check sees the universe with its final naming.
    if (auto ok = validate_universe(*u); !ok) return std::unexpected(display_problem(ok.error()));
    return std::move(*u);
}

// ---- Library --------------------------------------------------------------

json::Value universe_entry_json(const UniverseEntry& e) {
    json::Value out = json::Object{};
    out.add("id", e.id);
    out.add("name", e.name);
    out.add("builtin", e.builtin);
    out.add("programs", e.programs);
    out.add("conferences", e.conferences);
    out.add("error", e.error);
    return out;
}

fs::path universes_folder(const fs::path& data_folder) {
    return data_folder / "universes";
}

// Judges the form of the id only. Whether the folder exists is left to the callers, who find out
// when they open it.
Result<fs::path> find_library_universe(const fs::path& library, std::string_view id) {
    const auto name = folder_name(id);
    if (id == kBuiltinUniverseId || !name || *name != id)
        return std::unexpected(Error::fixed(kNotInLibrary));
    return library / std::string(id);
}

// A library folder that doesn't exist yet is no error and lists just the built-in universe. A
// folder that fails to load becomes an entry with its error text and zero counts, so one bad
// universe doesn't hide the others.
Result<std::vector<UniverseEntry>> scan_library(const fs::path& library) {
    std::vector<UniverseEntry> entries;
    std::error_code ec;
    if (fs::exists(library, ec)) {
        fs::directory_iterator it(library, ec);
        if (ec) return std::unexpected(Error::file(ec));
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) return std::unexpected(Error::file(ec));
            const std::string name = it->path().filename().string();
            if (!is_valid_utf8(name)) continue;
            // Has its own error code, so an entry that can't be examined is skipped without ending
            // the listing.
            std::error_code dir_ec;
            if (!fs::is_directory(it->path(), dir_ec)) continue;
            // Passes over the hidden staging folders, and any other folder whose name
            // find_library_universe would refuse as an id.
            if (folder_name(name) != name) continue;
            if (auto u = read_universe(it->path())) {
                entries.push_back(entry_of(name, *u));
            } else {
                entries.push_back(
                    UniverseEntry{name, universe_display_name(it->path()), false, 0, 0, u.error()});
            }
        }
        // A failed increment turns the iterator into the end iterator, so the loop stops as if it
        // were done. Only the error code tells a listing cut short from a complete one.
        if (ec) return std::unexpected(Error::file(ec));
    }
    std::vector<std::pair<std::string, UniverseEntry>> keyed;
    // The sort key is made once per entry instead of at each comparison. std::move is only a cast
    // here, so the name is still whole when the key is built.
    for (auto& e : entries)
        keyed.emplace_back(unicode_lower(e.name), std::move(e));
    // Names that differ only in case have equal keys and keep the order the directory gave them.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UniverseEntry> out{builtin_entry()};
    for (auto& [key, e] : keyed)
        out.push_back(std::move(e));
    return out;
}

Result<UniverseEntry> write_universe(const fs::path& library, const Universe& universe) {
    if (auto ok = validate_universe(universe); !ok)
        return std::unexpected(Error::message(display_problem(ok.error())));
    const auto base = folder_name(universe.name);
    if (!base) return std::unexpected(Error::fixed("the universe name needs a letter or number"));
    // One change to the library at a time: two saves of one name at once
    // give one universe and the already-exists refusal, never two folders.
    std::lock_guard changing(g_library_changes);
    // Scanned under the lock, so the answer still holds against other threads when the folder is
    // renamed. The list includes the built-in universe and the folders that failed to load, so
    // their names are taken too.
    const auto listed = TP_TRY(scan_library(library));
    for (const UniverseEntry& e : listed)
        if (ascii_iequal(e.name, universe.name))
            return std::unexpected(Error::message(
                fmt::format("a universe named \"{}\" already exists", universe.name)));

    std::error_code ec;
    fs::create_directories(library, ec);
    if (ec) return std::unexpected(Error::file(ec));

    // Everything is written into a hidden folder first; its name is never in
    // folder-name form, so a listing never shows it.
    static std::atomic<unsigned> counter{0};
    // Lies inside the library, so the final rename stays within one directory. The process id and
    // the counter keep two writers' folders apart, as in ".big-west.tmp-412-0".
    const fs::path staging =
        library / fmt::format(".{}{}{}-{}", *base, kWritingMark, ::getpid(), counter.fetch_add(1));
    // Clears the staging folder with an error code of its own, so a failed clean-up doesn't
    // replace the cause being reported.
    auto fail = [&](std::string what) -> Result<UniverseEntry> {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return std::unexpected(Error::file(std::move(what)));
    };
    // create_directory answers false without an error when the folder is already there, hence the
    // two texts.
    if (!fs::create_directory(staging, ec)) return fail(ec ? ec.message() : "folder exists");
    const std::pair<std::string_view, std::string> files[] = {
        {kUniverseJsonFile, write_universe_json(universe)},
        {kConferencesFile, write_conferences_csv(universe.conferences)},
        {kProgramsFile, write_programs_csv(universe.programs)},
    };
    // The files are flushed here, before the folder gets its final name, so the name doesn't show
    // up ahead of its contents.
    for (const auto& [file, text] : files)
        if (auto ok = write_new_file(staging / file, text); !ok) return fail(ok.error());

    // Tries "big-west", then "big-west-2", "big-west-3" and so on. Only the folder name gets the
    // number; the universe keeps its name.
    for (unsigned n = 1;; ++n) {
        const std::string candidate = n == 1 ? *base : fmt::format("{}-{}", *base, n);
        // find_library_universe refuses this id, so a folder of that name could never be opened or
        // deleted; the universe gets "builtin-2" instead.
        if (candidate == kBuiltinUniverseId) continue;
        const fs::path target = library / candidate;
        // symlink_status doesn't follow links, so even a link that leads nowhere counts as taken.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // A folder that appeared meanwhile is never overwritten.
        auto moved = rename_no_replace(staging, target);
        if (moved) return entry_of(candidate, universe);
        // EEXIST means the name was taken since the look above, so the next number is tried. Any
        // other error would come back with each name and ends the attempt.
        if (moved.error() != EEXIST) return fail(errno_text(moved.error()));
    }
}

// Goes by name alone and doesn't look at whose process id is in it, so it would also remove a
// folder that another process is still writing. Errors are passed over: what can't be removed
// stays hidden from the listing.
void remove_library_leftovers(const fs::path& library) {
    std::error_code ec;
    fs::directory_iterator it(library, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_staging_name(name)) continue;
        std::error_code ignored;
        // is_directory follows links, so the second test is what leaves a link to a directory
        // alone.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::remove_all(it->path(), ignored);
    }
}

// ---- Commands -------------------------------------------------------------

Result<json::Value> list_universes(const fs::path& library) {
    const auto entries = TP_TRY(scan_library(library));
    json::Array out;
    for (const auto& e : entries)
        out.push_back(universe_entry_json(e));
    return json::Value(std::move(out));
}

Result<json::Value> universe_detail(const fs::path& library, std::string_view id) {
    // Answered first because find_library_universe refuses the built-in id.
    if (id == kBuiltinUniverseId) return serialize_universe(default_universe());
    const fs::path folder = TP_TRY(find_library_universe(library, id));
    auto u = read_universe(folder);
    if (!u) return std::unexpected(Error::message(u.error()));
    return serialize_universe(*u);
}

// Sorts the picked files by their header row, not by file name; only universe.json is known by its
// name. The result goes through write_universe, which validates it and refuses a name already
// listed.
Result<UniverseEntry> import_universe(const fs::path& library, std::string_view raw_name,
                                      const std::vector<ImportFile>& files) {
    const std::string name(trim_white_space(raw_name));
    if (name.empty()) return std::unexpected(Error::fixed("name the universe"));
    // Views into the texts of `files`, not copies; they are used up before this function returns.
    std::optional<std::string_view> programs, conferences;
    std::optional<UniverseMeta> meta;
    for (const ImportFile& f : files) {
        if (f.text.size() > kImportFileLimit)
            return std::unexpected(Error::message(fmt::format("{} is too large", f.name)));
        if (ascii_iequal(f.name, kUniverseJsonFile)) {
            if (meta) return std::unexpected(Error::fixed("pick at most one universe.json"));
            auto m = read_universe_meta(f.text);
            if (!m)
                return std::unexpected(
                    Error::message(fmt::format("{}: {}", kUniverseJsonFile, m.error().text())));
            meta = std::move(*m);
            continue;
        }
        const auto rows = parse_csv(f.text);
        const std::vector<std::string> none;
        // `none` is a named vector so that both branches are lvalues and the reference binds to
        // one of them without a copy.
        const auto& header = rows.empty() ? none : rows[0].cells;
        std::optional<std::string_view>* slot = nullptr;
        // Tested first, so a file that has all four columns counts as the programs file.
        if (find_column(header, "school") && find_column(header, "conference"))
            slot = &programs;
        else if (find_column(header, "abbrev") && find_column(header, "name"))
            slot = &conferences;
        else
            return std::unexpected(Error::message(fmt::format(
                "{}: no header row naming school and conference, or abbrev and name", f.name)));
        if (*slot)
            return std::unexpected(
                Error::fixed("pick one programs file and at most one conferences file"));
        *slot = f.text;
    }
    if (!programs)
        return std::unexpected(
            Error::fixed("no programs file: it needs school and conference columns"));
    auto u = read_universe_files(name, *programs, conferences);
    if (!u) return std::unexpected(Error::message(display_problem(u.error())));
    // Only the naming is taken from universe.json; the universe keeps the name given by the
    // caller, whatever the file says.
    if (meta) u->naming = std::move(meta->naming);
    return write_universe(library, *u);
}

Result<UniverseEntry> save_universe(const fs::path& library, const Universe& universe) {
    return write_universe(library, universe);
}

// Looks through the whole folder before touching it, and a single unexpected entry refuses the
// removal, so files a user put there aren't lost. A folder that doesn't exist comes back as a file
// error from the iterator.
Result<void> delete_universe(const fs::path& library, std::string_view id) {
    const fs::path folder = TP_TRY(find_library_universe(library, id));
    std::lock_guard changing(g_library_changes);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::unexpected(Error::file(ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return std::unexpected(Error::file(ec));
        const std::string name = it->path().filename().string();
        const bool known =
            name == kUniverseJsonFile || name == kProgramsFile || name == kConferencesFile;
        std::error_code st_ec;
        // A subfolder that bears one of the three names is refused too.
        if (!known || !fs::is_regular_file(it->path(), st_ec))
            return std::unexpected(
                Error::fixed("that folder holds other files; remove it by hand"));
    }
    if (ec) return std::unexpected(Error::file(ec));
    // Out of the list first, so an interrupted removal never shows a half
    // universe.
    static std::atomic<unsigned> counter{0};
    // The leading dot keeps it off the list, and the form, as in ".big-west.del-412-0", is one
    // that remove_library_leftovers recognises if the removal is cut short.
    const fs::path doomed =
        library / fmt::format(".{}{}{}-{}", id, kRemovingMark, ::getpid(), counter.fetch_add(1));
    fs::rename(folder, doomed, ec);
    if (ec) return std::unexpected(Error::file(ec));
    // On a failure here the universe is already off the list; the error is returned and what is
    // left stays under the hidden name.
    fs::remove_all(doomed, ec);
    if (ec) return std::unexpected(Error::file(ec));
    return {};
}

// Creates the library first, so there is a folder to show even before anything was saved. The
// built-in universe has no folder, so the library itself is opened for it.
Result<void> show_universe_files(const fs::path& library, std::string_view id,
                                 const FolderOpener& open) {
    std::error_code ec;
    fs::create_directories(library, ec);
    if (ec) return std::unexpected(Error::file(ec));
    fs::path folder = library;
    if (id != kBuiltinUniverseId) {
        folder = TP_TRY(find_library_universe(library, id));
        // Needed because find_library_universe accepts a well-formed id without a folder behind
        // it.
        if (!fs::is_directory(folder, ec)) return std::unexpected(Error::fixed(kNotInLibrary));
    }
    return open(folder);
}

// ---- Command handlers -----------------------------------------------------

Result<fs::path> universe_library_folder() {
    const auto dir = data_dir();
    if (!dir) return std::unexpected(Error::file("unknown path"));
    return universes_folder(*dir);
}

Result<json::Value> list_universes_command() {
    return list_universes(TP_TRY(universe_library_folder()));
}

Result<json::Value> universe_detail_command(std::string id) {
    return universe_detail(TP_TRY(universe_library_folder()), id);
}

Result<json::Value> import_universe_command(std::string name, std::vector<ImportFile> files) {
    const fs::path library = TP_TRY(universe_library_folder());
    return universe_entry_json(TP_TRY(import_universe(library, name, files)));
}

Result<json::Value> save_universe_command(Universe universe) {
    const fs::path library = TP_TRY(universe_library_folder());
    return universe_entry_json(TP_TRY(save_universe(library, universe)));
}

Result<json::Value> delete_universe_command(std::string id) {
    // The value returned after this is empty; success is the whole answer.
    TP_TRY(delete_universe(TP_TRY(universe_library_folder()), id));
    return json::Value();
}

Result<json::Value> show_universe_files_command(std::string id) {
    TP_TRY(show_universe_files(TP_TRY(universe_library_folder()), id, show_in_file_manager));
    return json::Value();
}

}  // namespace tp

namespace tp::json {

// The fields point into `f`, which read_record fills in place, so it is handed back only when both
// keys were read. Unknown keys are ignored.
Decoded<ImportFile> Decode<ImportFile>::read(const Value& v) {
    ImportFile f;
    const Field fields[] = {{"name", Presence::Required, into(f.name)},
                            {"text", Presence::Required, into(f.text)}};
    if (auto e = read_record(v, Source::Value, "struct ImportFile", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return f;
}

}  // namespace tp::json
