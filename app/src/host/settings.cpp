// Reading and writing `settings.json` and the shell commands.
#include "host/settings.hpp"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/shell_host.hpp"
#include "lib/log.hpp"
#include "platform/data_dir.hpp"
#include "platform/files.hpp"
#include "platform/opener.hpp"

namespace tp {

namespace {

// Moves the two switches between the settings file, JSON values and the window, and answers the
// shell's small commands. File text and command values both end in one decoder, which lets keys be
// absent and ignores unknown ones. Loading turns a failure into the defaults, while saving reports
// it. Window changes and quitting go through the registered host, which may be absent.
std::optional<Settings> decode_settings(const json::Value& v, json::Source source,
                                        json::Error* failure) {
    Settings s;
    // The entries refer to members of s, so s has to outlive the read; a key that is left out
    // keeps the member's initial false.
    std::array<json::Field, 2> fields{{
        {"fullscreen", json::Presence::Defaulted, json::into(s.fullscreen)},
        {"reduce_motion", json::Presence::Defaulted, json::into(s.reduce_motion)},
    }};
    if (auto e =
            json::read_record(v, source, "struct Settings", fields, json::UnknownKeys::Ignore)) {
        // The text path passes null here because it only needs to know that decoding failed.
        if (failure) *failure = std::move(*e);
        return std::nullopt;
    }
    return s;
}

}  // namespace

std::string settings_text(const Settings& s) {
    // Doubled braces print as single ones, and fmt writes a bool as true or false, which is
    // already valid JSON.
    return fmt::format("{{\n  \"fullscreen\": {},\n  \"reduce_motion\": {}\n}}", s.fullscreen,
                       s.reduce_motion);
}

std::optional<Settings> parse_settings(std::string_view text) {
    auto v = json::parse(text);
    if (!v) return std::nullopt;
    return decode_settings(*v, json::Source::Text, nullptr);
}

json::Value settings_json(const Settings& s) {
    json::Value v;
    v.add("fullscreen", s.fullscreen);
    v.add("reduce_motion", s.reduce_motion);
    return v;
}

Settings read_settings_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {};
    // An empty file gives empty text, which doesn't parse, so it too ends as the defaults.
    return parse_settings(text.str()).value_or(Settings{});
}

Settings load_settings() {
    auto dir = data_dir();
    if (!dir) return {};
    return read_settings_file(*dir / kSettingsFileName);
}

Result<void> write_settings_file(const std::filesystem::path& file, const Settings& s) {
    std::error_code ec;
    // The folder has to exist before the replacement file can be written beside the old one; one
    // that exists already is no error.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return std::unexpected(Error::file(ec));
    if (auto written = replace_file(file, settings_text(s)); !written)
        return std::unexpected(
            Error::file(std::error_code(written.error(), std::generic_category())));
    return {};
}

void apply_fullscreen(bool on) {
    // The local shared pointer keeps the host alive through the call even if another thread
    // registers a different one meanwhile.
    auto host = shell_host();
    if (!host) return;
    if (auto done = host->set_fullscreen(on); !done) app_log("fullscreen: " + done.error());
}

json::Value get_settings() {
    return settings_json(load_settings());
}

Result<json::Value> set_settings(const Settings& s) {
    auto dir = data_dir();
    if (!dir) return std::unexpected(Error::fixed("settings aren't available yet"));
    // Saved before it is applied, so a failed write returns here and leaves the window as it was.
    // A failed window change is only logged, and the answer still carries the saved values.
    TP_TRY(write_settings_file(*dir / kSettingsFileName, s));
    apply_fullscreen(s.fullscreen);
    return settings_json(s);
}

json::Value app_info() {
    json::Value v;
    v.add("version", kAppVersion);
    v.add("steam", false);
    return v;
}

Result<json::Value> open_folder(const std::string& kind) {
    // Found afresh, as the player may have been shown a folder that was
    // moved since start-up.
    auto dir = find_data_dir();
    if (!dir) return std::unexpected(Error::file("the data folder can't be found"));
    // Only these two words get past this point, so kind can't lead the joined path elsewhere.
    if (kind != "logs" && kind != "saves") return std::unexpected(Error::fixed("no such folder"));
    auto folder = *dir / kind;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(Error::file(ec));
    if (show_in_file_manager_answered(folder)) return nullptr;
    // Where nothing can show a folder (a browser over the bridge, a desktop
    // without a file manager, an opener that has not answered in time), the
    // player is told where it is instead.
    json::Value out;
    out.add("path", folder.string());
    out.add("opened", false);
    return out;
}

json::Value quit_app() {
    auto host = shell_host();
    if (!host || !host->quit()) {
        // _exit skips the usual flushing of stdio buffers, so they are written out first.
        std::fflush(nullptr);
        ::_exit(0);
    }
    return nullptr;
}

namespace json {

Decoded<Settings> Decode<Settings>::read(const Value& v) {
    Error failure;
    // failure is filled whenever no settings come back, so it can be moved out below.
    auto s = decode_settings(v, Source::Value, &failure);
    if (!s) return std::unexpected(std::move(failure));
    return *s;
}

}  // namespace json

}  // namespace tp
