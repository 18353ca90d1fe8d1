// Starting `xdg-open`. It usually hands the target on and exits at once, and
// its exit status tells whether a handler took it; but on some desktops it
// runs the handler itself and stays as long as the file manager. So it gets
// a moment to answer, and after that it is taken as accepted (or, where the
// caller can show the path instead, as unopened) and reaped in the
// background rather than holding a worker.
#include "platform/opener.hpp"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace tp {

namespace {

constexpr auto kOpenerPatience = std::chrono::seconds(2);

std::mutex g_opener_mutex;
OpenHandler g_handler;

// What an opener still running after its patience counts as.
enum class LateOpener : std::uint8_t { Accepted, Unopened };

std::expected<void, std::string> run_xdg_open(const std::string& target, LateOpener late) {
    std::string program = "xdg-open";
    std::string argument = target;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return std::unexpected(fmt::format("xdg-open: {}", std::strerror(rc)));

    auto until = std::chrono::steady_clock::now() + kOpenerPatience;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return std::unexpected(fmt::format("xdg-open: {}", std::strerror(errno)));
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
            if (WIFEXITED(status))
                return std::unexpected(
                    fmt::format("xdg-open exited with status {}", WEXITSTATUS(status)));
            return std::unexpected(std::string("xdg-open did not finish"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    if (late == LateOpener::Unopened)
        return std::unexpected(std::string("xdg-open did not answer in time"));
    return {};
}

std::expected<void, std::string> open_target(const std::string& target,
                                             LateOpener late = LateOpener::Accepted) {
    OpenHandler handler;
    {
        std::lock_guard lock(g_opener_mutex);
        handler = g_handler;
    }
    return handler ? handler(target) : run_xdg_open(target, late);
}

bool starts_with_ascii_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::expected<void, std::string> open_path(const std::filesystem::path& path) {
    return open_target(path.string());
}

Result<void> show_in_file_manager(const std::filesystem::path& folder) {
    if (auto opened = open_path(folder); !opened)
        return std::unexpected(Error::file(opened.error()));
    return {};
}

Result<void> show_in_file_manager_answered(const std::filesystem::path& folder) {
    if (auto opened = open_target(folder.string(), LateOpener::Unopened); !opened)
        return std::unexpected(Error::file(opened.error()));
    return {};
}

bool is_outside_address(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "mailto:", "tel:"})
        if (starts_with_ascii_nocase(url, scheme)) return true;
    return false;
}

std::expected<void, std::string> open_url(std::string_view url) {
    if (!is_outside_address(url))
        return std::unexpected(fmt::format("not an outside address: {}", url));
    return open_target(std::string(url));
}

void set_open_handler(OpenHandler handler) {
    std::lock_guard lock(g_opener_mutex);
    g_handler = std::move(handler);
}

}  // namespace tp
