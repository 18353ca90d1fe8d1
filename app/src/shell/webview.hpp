// The web view inside the window "main": shows the packed interface through
// the "tovrane" scheme, gives the page a script (injected before any of its
// own) that carries the run's invoke key and posts command calls to us, and
// answers each call by its id. A call without the key is reported on the
// standard error stream and never answered. Links to web, mail and telephone
// addresses open outside the game.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tp {

class Invoker;

inline constexpr std::string_view kAppScheme = "tovrane";
inline constexpr std::string_view kAppPage = "tovrane://app/index.html";
// The interface's own background, painted before its first frame so the
// window never flashes light.
inline constexpr GdkRGBA kBackground{0x0c / 255.0, 0x0e / 255.0, 0x0f / 255.0, 1.0};

// The script the view runs first in every page; built once per run.
std::string shell_script(std::string_view key);

class WebView {
  public:
    // `storage` is where the page's web storage lives (the game's data
    // folder); empty keeps the web engine's own default.
    WebView(GtkWindow* window, Invoker& invoker, std::string key, std::string script,
            const std::filesystem::path& storage = {});
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;
    ~WebView();  // answers still on their way are dropped

    void load();
    // A window test's own look at the page: `script` runs in every page after
    // the page's scripts, and what it posts to the "check" handler goes to
    // the standard output, a line each.
    void add_check_script(const std::string& script);
    WebKitWebView* widget() const { return view_; }
    // Calls taken from the page whose answers have not been handed back yet.
    int calls_in_flight() const { return *in_flight_; }

  private:
    void on_message(const std::string& text);
    void answer(const std::string& id, bool ok, const std::string& json);

    WebKitWebView* view_;
    Invoker& invoker_;
    std::string key_;
    // Cleared when the view goes; answers check it on the main thread.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<std::atomic<int>> in_flight_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace tp
