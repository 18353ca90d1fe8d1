// The desktop window "main": a GTK window of 1400 by 900 (at least 1024 by
// 680) titled with the product's name. It is the run's shell host, so the
// commands can switch full screen and end the event loop from their worker
// threads; both requests are carried over to the main thread.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <expected>
#include <functional>
#include <string>

#include "host/shell_host.hpp"

namespace tp {

inline constexpr int kWindowWidth = 1400;
inline constexpr int kWindowHeight = 900;
inline constexpr int kWindowMinWidth = 1024;
inline constexpr int kWindowMinHeight = 680;

class Window : public ShellHost {
  public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GtkWindow* gtk() const { return GTK_WINDOW(window_); }
    void show();

    std::expected<void, std::string> set_fullscreen(bool on) override;
    bool quit() override;
    // While `busy` answers true, a quit waits (a few seconds at most), so the
    // answer to the call that asked for it still reaches the page.
    void hold_quit_while(std::function<bool()> busy) { busy_ = std::move(busy); }

  private:
    GtkWidget* window_;
    std::function<bool()> busy_;
    std::atomic<bool> open_{true};
};

}  // namespace tp
