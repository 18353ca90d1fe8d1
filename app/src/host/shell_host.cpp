// The run's registered host, shared between the event loop and the workers.
#include "host/shell_host.hpp"

#include <mutex>

namespace tp {

namespace {

std::mutex g_mutex;
std::shared_ptr<ShellHost> g_host;

}  // namespace

void set_shell_host(std::shared_ptr<ShellHost> host) {
    std::lock_guard lock(g_mutex);
    g_host = std::move(host);
}

std::shared_ptr<ShellHost> shell_host() {
    std::lock_guard lock(g_mutex);
    return g_host;
}

}  // namespace tp
