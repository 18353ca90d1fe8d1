// Appending to the log with its one-generation rotation.
#include "lib/log.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/data_dir.hpp"

namespace tp {

std::uint64_t unix_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

std::string time_stamp(std::uint64_t unix_seconds) {
    using namespace std::chrono;
    sys_seconds t{seconds(static_cast<std::int64_t>(unix_seconds))};
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{t - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

void app_log(std::string_view message) {
    // Workers log at once; the size check, the rotation and the append must
    // be one step, or a second writer rotates away the log the first began.
    static std::mutex writing;
    std::lock_guard lock(writing);
    auto logs = logs_dir();
    if (!logs) return;
    std::error_code ec;
    std::filesystem::create_directories(*logs, ec);
    if (ec) return;
    auto log = *logs / "app.log";
    auto size = std::filesystem::file_size(log, ec);
    if (!ec && size > kLogRotateBytes) {
        std::filesystem::rename(log, *logs / "app.old.log", ec);
        if (ec) return;
    }
    std::FILE* f = std::fopen(log.c_str(), "ab");
    if (!f) return;
    std::string line = fmt::format("[{}] {}\n", time_stamp(unix_now()), message);
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

json::Value log_error(const std::string& message) {
    app_log("ui: " + message);
    return nullptr;
}

}  // namespace tp
