// The invoke key, the earlier data folder's migration and the set-up hook.
#include "host/startup.hpp"

#include <fmt/format.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/check.hpp"
#include "host/settings.hpp"
#include "lib/crash.hpp"
#include "lib/log.hpp"
#include "platform/data_dir.hpp"

namespace tp {

namespace {

// Prepares a run: it makes the invoke key, claims the data folder and applies the stored state
// once the window exists. claim_data_dir moves the earlier folder into place, then takes the lock,
// and returns both outcomes in a DataClaim. setup_hook later receives that claim, fixes the folder
// for the run and only then logs how the move went. The claim also owns the lock, so it must live
// as long as the folder is in use.
constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
// Digits run from 0 to 84 and index this table directly, so a missing character would shift or
// overrun the lookup.
static_assert(kZ85Alphabet.size() == 85);

std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
}

}  // namespace

std::string z85_encode(std::span<const std::uint8_t> bytes) {
    TP_CHECK(bytes.size() % 4 == 0, "z85 needs a multiple of four bytes, got {}", bytes.size());
    std::string out;
    out.reserve(bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Four bytes form one big-endian number. 85 to the fifth power exceeds 2 to the 32nd, so
        // five digits hold every value.
        std::uint32_t value = (std::uint32_t{bytes[i]} << 24) |
                              (std::uint32_t{bytes[i + 1]} << 16) |
                              (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
        std::array<char, 5> group{};
        // The remainder gives the lowest digit first, so the group is filled from its end. Bytes
        // 0, 0, 0, 85 make the value 85, whose digits 0, 0, 0, 1, 0 print as "00010".
        for (int k = 4; k >= 0; --k) {
            group[static_cast<std::size_t>(k)] = kZ85Alphabet[value % 85];
            value /= 85;
        }
        out.append(group.data(), group.size());
    }
    return out;
}

std::expected<std::string, std::string> make_invoke_key() {
    std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked for, so each call continues after those
        // already filled.
        ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            // A signal interrupted the call before it delivered anything; the same request is
            // simply made again.
            if (errno == EINTR) continue;
            return std::unexpected(std::string("the system's random source failed: ") +
                                   std::strerror(errno));
        }
        filled += static_cast<std::size_t>(n);
    }
    return z85_encode(bytes);
}

bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differing bits pile up in diff instead of ending the loop, so the time doesn't tell where
    // the first difference lies. Only a difference in length returns early.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::error_code copy_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return ec;
    fs::directory_iterator it(from, ec);
    if (ec) return ec;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return ec;
        const fs::directory_entry& entry = *it;
        // A link to a folder is copied as what it points at would be as a
        // file, never followed into a tree.
        bool folder = entry.is_directory(ec) && !entry.is_symlink(ec);
        if (ec) return ec;
        auto target = to / entry.path().filename();
        if (folder) {
            // The recursive call creates the subfolder itself, so empty folders are copied too.
            if (auto e = copy_tree(entry.path(), target)) return e;
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec) return ec;
        }
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops without
    // reaching its own check; this return is what reports that error.
    return ec;
}

std::optional<std::error_code> migrate_earlier_data_dir(const std::filesystem::path& data,
                                                        const RenameFolder& rename) {
    namespace fs = std::filesystem;
    // The earlier folder is looked for beside data, which takes a real parent; a root path is its
    // own parent.
    if (!data.has_parent_path() || data.parent_path() == data) return std::nullopt;
    auto earlier = data.parent_path() / kEarlierIdentifier;
    std::error_code ec;
    // The link itself is examined, not its target, so even a dangling link at data counts as
    // present and stops the move.
    auto status = fs::symlink_status(data, ec);
    if (!ec && status.type() != fs::file_type::not_found)
        return std::nullopt;  // the data folder is there already
    if (!fs::is_directory(earlier, ec)) return std::nullopt;

    // An error code converts to true on failure, so the negation means the rename worked, and an
    // empty code reports a completed move.
    if (!(rename ? rename(earlier, data) : rename_folder(earlier, data))) return std::error_code{};
    if (auto e = copy_tree(earlier, data)) return e;
    // Reached only after the whole tree was copied, so a failed copy leaves the earlier folder
    // complete.
    fs::remove_all(earlier, ec);
    return ec;
}

std::string already_running_text(const std::filesystem::path& data) {
    return fmt::format("{} is already running with the data folder {}; close it first.",
                       kProductName, data.string());
}

std::string cannot_lock_text(const std::filesystem::path& data, const std::error_code& why) {
    return fmt::format(
        "{} can't lock the data folder {} ({}); {} must be a plain file it can lock. "
        "Nothing was changed.",
        kProductName, data.string(), why.message(), (data / kLockFileName).string());
}

std::expected<FolderLock, std::string> lock_data_dir(const std::filesystem::path& data) {
    auto lock = FolderLock::take(data);
    if (lock) return std::move(*lock);
    if (lock.error().held) return std::unexpected(already_running_text(data));
    // Running without the lock would let a second run share the folder.
    return std::unexpected(cannot_lock_text(data, lock.error().error));
}

std::expected<DataClaim, std::string> claim_data_dir(std::optional<std::filesystem::path> found,
                                                     const RenameFolder& rename) {
    DataClaim claim;
    // With no folder named by the system the claim stays empty, without a lock, and the run goes
    // on.
    if (!found) return claim;
    claim.folder = *found;
    // This has to come before the lock: locking creates a missing data folder, and the migration
    // would then find it present and move nothing.
    claim.migration = migrate_earlier_data_dir(*found, rename);
    auto lock = lock_data_dir(*found);
    if (!lock) return std::unexpected(std::move(lock.error()));
    claim.lock = std::move(*lock);
    return claim;
}

void setup_hook(const DataClaim& claim, FaultHandler faults) {
    if (claim.folder) {
        // load_settings below reads from the folder fixed here, so this comes first.
        set_data_dir(*claim.folder);
        // A fault that stopped the last run becomes its report now, before
        // the interface asks for the newest one.
        finish_fault_reports();
        if (faults == FaultHandler::Install) install_fault_handler();
        // Only now: the log needs the data folder fixed first.
        if (const auto& outcome = claim.migration) {
            if (*outcome)
                app_log("data folder migration failed: " + outcome->message());
            else
                app_log("migrated saves from the ZeltaBaseball data folder");
        }
    }
    if (load_settings().fullscreen) apply_fullscreen(true);
}

}  // namespace tp
