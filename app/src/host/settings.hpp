// The player's two switches in `settings.json` (full screen, reduced motion)
// and the small commands of the shell around them: the version, showing the
// saves or logs folder, and quitting. None of them takes the session. The
// file is written under a temporary name and renamed into place, so a crash
// never leaves half a file; reading never fails and falls back to defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "lib/json.hpp"

namespace tp {

inline constexpr std::string_view kAppVersion = "0.4.1";
inline constexpr std::string_view kSettingsFileName = "settings.json";

struct Settings {
    bool fullscreen = false;
    bool reduce_motion = false;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The file's text: two keys a line, no final line feed.
std::string settings_text(const Settings& s);
// An object with either key or both, or an array of at most two booleans;
// none when the text is anything else.
std::optional<Settings> parse_settings(std::string_view text);
json::Value settings_json(const Settings& s);

// The stored settings, or the defaults when there is no data folder or the
// file is missing or damaged.
Settings load_settings();
Settings read_settings_file(const std::filesystem::path& file);
// Replaces the file atomically: written beside it, then renamed over it.
Result<void> write_settings_file(const std::filesystem::path& file, const Settings& s);

// Sets the window's full screen when there is a window; a failure is logged.
void apply_fullscreen(bool on);

// The commands.
json::Value get_settings();
Result<json::Value> set_settings(const Settings& s);
json::Value app_info();
// open_folder answers null once the folder is shown, or {"path", "opened":
// false} when it exists but nothing could show it.
Result<json::Value> open_folder(const std::string& kind);
json::Value quit_app();

namespace json {
template <>
struct Decode<Settings> {
    static Decoded<Settings> read(const Value& v);
};
}  // namespace json

}  // namespace tp
