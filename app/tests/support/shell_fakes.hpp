// A stand-in for the window shell and the opener, so the shell commands can
// be watched without a window or a file manager.
#pragma once

#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/shell_host.hpp"
#include "platform/opener.hpp"

namespace tp::testing {

class FakeHost : public ShellHost {
  public:
    std::expected<void, std::string> set_fullscreen(bool on) override {
        std::lock_guard lock(mutex);
        fullscreen_calls.push_back(on);
        if (fullscreen_failure) return std::unexpected(*fullscreen_failure);
        return {};
    }
    bool quit() override {
        std::lock_guard lock(mutex);
        ++quits;
        return true;
    }

    std::mutex mutex;
    std::vector<bool> fullscreen_calls;
    std::optional<std::string> fullscreen_failure;
    int quits = 0;
};

// Registers a fake host and a recording opener for one test.
class ShellFakes {
  public:
    ShellFakes() : host(std::make_shared<FakeHost>()) {
        set_shell_host(host);
        set_open_handler([this](const std::string& target) -> std::expected<void, std::string> {
            std::lock_guard lock(open_mutex);
            opened.push_back(target);
            if (open_failure) return std::unexpected(*open_failure);
            return {};
        });
    }
    ~ShellFakes() {
        set_shell_host(nullptr);
        set_open_handler(nullptr);
    }

    std::shared_ptr<FakeHost> host;
    // Links open from a thread of their own.
    std::mutex open_mutex;
    std::vector<std::string> opened;
    std::optional<std::string> open_failure;
};

}  // namespace tp::testing
