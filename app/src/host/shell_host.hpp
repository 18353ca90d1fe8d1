// The window shell as the commands see it: whatever hosts the interface (the
// desktop window, or the loopback bridge when there is no display) registers
// itself here so that `set_settings` can change full screen and `quit_app`
// can end the run. With no host registered there is no window "main".
#pragma once

#include <expected>
#include <memory>
#include <string>

namespace tp {

class ShellHost {
  public:
    virtual ~ShellHost() = default;
    // Puts the window "main" into full screen or takes it out; the failure
    // is the shell's own description.
    virtual std::expected<void, std::string> set_fullscreen(bool on) = 0;
    // Asks the event loop to end with exit code 0; false when the request
    // cannot be delivered.
    virtual bool quit() = 0;
};

void set_shell_host(std::shared_ptr<ShellHost> host);
std::shared_ptr<ShellHost> shell_host();

}  // namespace tp
