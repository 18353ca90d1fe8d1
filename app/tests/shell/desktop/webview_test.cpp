// The desktop view on a real (virtual) display: a page on the game's scheme
// calls commands through the injected shell object, forged calls without the
// key go nowhere, the zoom request reaches the view, and addresses outside
// the game open through the opener instead of the view.
#include "shell/webview.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "shell/window.hpp"
#include "support/shell_fakes.hpp"

namespace tp {
namespace {

constexpr const char* kKey = "Zx8#fJ0q^a!Vb(3L*nQe";

// Runs the main loop until the page's title starts with `prefix`.
std::string wait_for_title(WebKitWebView* view, std::string_view prefix) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        g_main_context_iteration(nullptr, FALSE);
        const char* title = webkit_web_view_get_title(view);
        if (title && std::string_view(title).starts_with(prefix)) return title;
    }
    return "";
}

void run_loop_for(std::chrono::milliseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
}

class DesktopView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)); }
};

TEST_F(DesktopView, answers_keyed_calls_by_id_and_drops_forged_ones) {
    testing::ShellFakes fakes;
    Session session;
    Invoker invoker(game_commands(), session, 2);
    Window window;
    WebView view(window.gtk(), invoker, kKey, shell_script(kKey));
    window.show();

    const char* page = R"HTML(<!doctype html><title>loading</title><script>
(async () => {
  const channel = window.webkit.messageHandlers.tovrane;
  channel.postMessage(JSON.stringify({ key: "Zx8#fJ0q^a!Vb(3L*nQf", id: 1000, command: "quit_app", args: {} }));
  channel.postMessage(JSON.stringify({ id: 1001, command: "quit_app", args: {} }));
  channel.postMessage("not json");
  const shell = window.__TOVRANE_SHELL__;
  const seen = {};
  const [info, settings] = await Promise.all([shell.invoke("app_info", {}), shell.invoke("get_settings", {})]);
  seen.info = info;
  seen.settings = settings;
  try { await shell.invoke("Roster", {}); } catch (e) { seen.missing = e; }
  try { await shell.invoke("open_folder", { kind: "Logs" }); } catch (e) { seen.refused = e; }
  seen.keyHidden = !JSON.stringify(Object.getOwnPropertyNames(window)).includes("Zx8#");
  shell.setZoom(1.15);
  document.title = "done " + JSON.stringify(seen);
})();
</script>)HTML";
    webkit_web_view_load_html(view.widget(), page, "tovrane://app/test.html");
    std::string title = wait_for_title(view.widget(), "done ");
    ASSERT_FALSE(title.empty()) << "the page never finished its calls";
    auto seen = json::parse(std::string_view(title).substr(5));
    ASSERT_TRUE(seen) << title;
    EXPECT_EQ(json::write(*seen->find("info")), R"({"version":"0.4.1","steam":false})");
    EXPECT_EQ(json::write(*seen->find("settings")),
              R"({"fullscreen":false,"reduce_motion":false})");
    EXPECT_EQ(json::write(*seen->find("missing")), R"("Command Roster not found")");
    EXPECT_EQ(json::write(*seen->find("refused")), R"("no such folder")");
    EXPECT_EQ(json::write(*seen->find("keyHidden")), "true");

    run_loop_for(std::chrono::milliseconds(300));
    EXPECT_EQ(fakes.host->quits, 0) << "a call without the key reached a command";
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view.widget()), 1.15);
}

TEST_F(DesktopView, outside_addresses_open_outside_and_the_view_stays) {
    testing::ShellFakes fakes;
    Session session;
    Invoker invoker(game_commands(), session, 1);
    Window window;
    WebView view(window.gtk(), invoker, kKey, shell_script(kKey));
    window.show();

    // Each address is tried from a page of its own: a second navigation
    // started before the first was decided would cancel it on a busy machine.
    auto opened = [&fakes] {
        std::lock_guard lock(fakes.open_mutex);
        auto sorted = fakes.opened;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    const struct {
        const char* address;
        std::size_t opened_after;
    } visits[] = {
        {"mailto:coach@example.com", 1},
        {"https://example.com/roster", 2},
        {"file:///etc/passwd", 2},
    };
    for (const auto& visit : visits) {
        const std::string done = fmt::format("still here after {}", visit.address);
        const std::string page = fmt::format(
            R"HTML(<!doctype html><title>start</title><script>
location.href = "{}";
setTimeout(() => {{ document.title = "{}"; }}, 300);
</script>)HTML",
            visit.address, done);
        webkit_web_view_load_html(view.widget(), page.c_str(), "tovrane://app/test.html");
        ASSERT_EQ(wait_for_title(view.widget(), done), done);
        // Each address opens from a thread of its own, which a busy machine
        // may start late: wait for it rather than for the page alone.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (opened().size() < visit.opened_after && std::chrono::steady_clock::now() < until)
            g_main_context_iteration(nullptr, FALSE);
    }
    run_loop_for(std::chrono::milliseconds(200));
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"https://example.com/roster", "mailto:coach@example.com"}));
    EXPECT_STREQ(webkit_web_view_get_uri(view.widget()), "tovrane://app/test.html");
}

TEST_F(DesktopView, an_answer_arriving_after_the_view_is_gone_is_dropped) {
    // The window closes while a command still runs; its answer comes when no
    // loop runs and the view is gone, and must touch neither.
    testing::ShellFakes fakes;
    Session session;
    std::atomic<bool> started{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CommandTable table = game_commands();
    table.free<>("slow_sim", keys(), Logging::Silent, [&started, released]() -> json::Value {
        started = true;
        released.wait();
        return 1;
    });
    Invoker invoker(std::move(table), session, 1);
    {
        auto window = std::make_unique<Window>();
        auto view = std::make_unique<WebView>(window->gtk(), invoker, kKey, shell_script(kKey));
        window->show();
        const char* page = R"HTML(<!doctype html><title>start</title><script>
window.__TOVRANE_SHELL__.invoke("slow_sim", {}).then(() => { document.title = "answered"; });
document.title = "called";
</script>)HTML";
        webkit_web_view_load_html(view->widget(), page, "tovrane://app/test.html");
        ASSERT_EQ(wait_for_title(view->widget(), "called"), "called");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!started && std::chrono::steady_clock::now() < until)
            g_main_context_iteration(nullptr, FALSE);
        ASSERT_TRUE(started);
        view.reset();
        window.reset();
    }
    // Any stray use of the dead view is a critical warning: make it fatal.
    GLogLevelFlags before = g_log_set_always_fatal(
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    release.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run_loop_for(std::chrono::milliseconds(300));
    g_log_set_always_fatal(before);
}

}  // namespace
}  // namespace tp
