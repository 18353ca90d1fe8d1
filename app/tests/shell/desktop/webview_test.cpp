// The desktop view on a real (virtual) display: a page on the game's scheme
// calls commands through the injected shell object, forged calls without the
// key go nowhere, answers come while the window keeps redrawing, the zoom
// request reaches the view, and addresses outside the game open through the
// opener instead of the view. Every test waits for
// what it checks (a title the page sets, a decision the view was asked for,
// a call seen), never for a fixed time.
#include "shell/webview.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "shell/window.hpp"
#include "support/shell_fakes.hpp"
#include "support/time_factor.hpp"

namespace tp {
namespace {

constexpr const char* kKey = "Zx8#fJ0q^a!Vb(3L*nQe";

// Runs the main loop until `done` holds or 30 seconds (times the test time
// factor) pass; whether it holds.
template <class Done>
bool run_loop_until(const Done& done) {
    // The answer is what was seen: asking again after the loop could meet
    // something the view queued since (an idle main loop rarely stays idle).
    auto until = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(30));
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        g_main_context_iteration(nullptr, FALSE);
    }
    return done();
}

// Runs the main loop until the page's title starts with `prefix`.
std::string wait_for_title(WebKitWebView* view, std::string_view prefix) {
    auto title = [view] {
        const char* t = webkit_web_view_get_title(view);
        return std::string(t ? t : "");
    };
    return run_loop_until([&] { return title().starts_with(prefix); }) ? title() : "";
}

// Every address the view was asked to go to, seen as the policy decision
// starts; ours is decided within the same emission.
class NavigationWatch {
  public:
    NavigationWatch() {
        signal_ = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
        hook_ = g_signal_add_emission_hook(signal_, 0, &NavigationWatch::seen, this, nullptr);
    }
    ~NavigationWatch() { g_signal_remove_emission_hook(signal_, hook_); }
    NavigationWatch(const NavigationWatch&) = delete;
    NavigationWatch& operator=(const NavigationWatch&) = delete;

    bool asked_for(std::string_view address) const {
        return std::find(asked_.begin(), asked_.end(), address) != asked_.end();
    }

  private:
    static gboolean seen(GSignalInvocationHint*, guint count, const GValue* values, gpointer self) {
        if (count < 3) return TRUE;
        auto type = static_cast<WebKitPolicyDecisionType>(g_value_get_enum(&values[2]));
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return TRUE;
        auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(decision);
        static_cast<NavigationWatch*>(self)->asked_.emplace_back(
            webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        return TRUE;
    }

    guint signal_ = 0;
    gulong hook_ = 0;
    std::vector<std::string> asked_;
};

std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class DesktopView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)); }
};

// The game's commands behind a shown window's view, on one worker.
struct GameView {
    testing::ShellFakes fakes;
    Session session;
    Invoker invoker{game_commands(), session, 1};
    Window window;
    WebView view{window.gtk(), invoker, kKey, shell_script(kKey)};
    GameView() { window.show(); }
};

TEST_F(DesktopView, answers_keyed_calls_by_id_and_drops_forged_ones) {
    testing::ShellFakes fakes;
    Session session;
    // A command that runs at once on the loop's own thread: a forged call
    // that got through would have run it before the calls posted after it
    // are answered.
    std::atomic<int> forged_runs{0};
    CommandTable table = game_commands();
    table.free<>(
        "forged_probe", keys(), Logging::Silent,
        [&forged_runs] {
            ++forged_runs;
            return json::Value(nullptr);
        },
        Run::Inline);
    Invoker invoker(std::move(table), session, 2);
    Window window;
    WebView view(window.gtk(), invoker, kKey, shell_script(kKey));
    window.show();

    const char* page = R"HTML(<!doctype html><title>loading</title><script>
(async () => {
  const channel = window.webkit.messageHandlers.tovrane;
  channel.postMessage(JSON.stringify({ key: "Zx8#fJ0q^a!Vb(3L*nQf", id: "forged-1", command: "forged_probe", args: {} }));
  channel.postMessage(JSON.stringify({ id: "forged-2", command: "forged_probe", args: {} }));
  channel.postMessage(JSON.stringify({ key: "Zx8#fJ0q^a!Vb(3L*nQf", id: "forged-3", command: "quit_app", args: {} }));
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
    ::testing::internal::CaptureStderr();
    webkit_web_view_load_html(view.widget(), page, "tovrane://app/test.html");
    std::string title = wait_for_title(view.widget(), "done ");
    // The zoom request is the page's last message.
    const bool zoomed = run_loop_until(
        [&] { return std::abs(webkit_web_view_get_zoom_level(view.widget()) - 1.15) < 1e-9; });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(title.empty()) << "the page never finished its calls";
    auto seen = json::parse(std::string_view(title).substr(5));
    ASSERT_TRUE(seen) << title;
    EXPECT_EQ(json::write(*seen->find("info")), R"({"version":"0.4.1","steam":false})");
    EXPECT_EQ(json::write(*seen->find("settings")),
              R"({"fullscreen":false,"reduce_motion":false})");
    EXPECT_EQ(json::write(*seen->find("missing")), R"("Command Roster not found")");
    EXPECT_EQ(json::write(*seen->find("refused")), R"("no such folder")");
    EXPECT_EQ(json::write(*seen->find("keyHidden")), "true");
    EXPECT_TRUE(zoomed) << "the zoom request never reached the view";

    // Messages reach the view in the order posted: the forged ones were
    // handled before the calls the page awaited were answered.
    EXPECT_EQ(forged_runs, 0) << "a call without the key reached a command";
    EXPECT_EQ(count_of(errors, "dropped a call without the invoke key"), 4u) << errors;
    std::lock_guard lock(fakes.host->mutex);
    EXPECT_EQ(fakes.host->quits, 0) << "a call without the key reached a command";
}

TEST_F(DesktopView, outside_addresses_open_outside_and_the_view_stays) {
    GameView game;
    auto& fakes = game.fakes;
    WebView& view = game.view;
    NavigationWatch navigations;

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
        bool asked;  // a local file the engine refuses itself, before asking the view
        std::size_t opened_after;
    } visits[] = {
        {"mailto:coach@example.com", true, 1},
        {"https://example.com/roster", true, 2},
        {"file:///etc/passwd", false, 2},
    };
    for (const auto& visit : visits) {
        // The call after the navigation is answered only while the page stays.
        const std::string page = fmt::format(
            R"HTML(<!doctype html><title>start</title><script>
location.href = "{}";
window.__TOVRANE_SHELL__.invoke("app_info", {{}}).then(() => {{ document.title = "answered"; }});
</script>)HTML",
            visit.address);
        webkit_web_view_load_html(view.widget(), page.c_str(), "tovrane://app/test.html");
        ASSERT_EQ(wait_for_title(view.widget(), "answered"), "answered") << visit.address;
        if (visit.asked)
            ASSERT_TRUE(run_loop_until([&] { return navigations.asked_for(visit.address); }))
                << "the view was never asked to go to " << visit.address;
        else
            EXPECT_FALSE(navigations.asked_for(visit.address)) << visit.address;
        // An address that opens does so from a thread of its own, which a busy
        // machine may start late.
        ASSERT_TRUE(run_loop_until([&] { return opened().size() == visit.opened_after; }))
            << visit.address;
        EXPECT_STREQ(webkit_web_view_get_uri(view.widget()), "tovrane://app/test.html")
            << visit.address;
    }
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"https://example.com/roster", "mailto:coach@example.com"}));
}

TEST_F(DesktopView, answers_reach_the_page_while_the_window_redraws_without_pause) {
    // A busy machine draws a spinner's frames back to back, so the loop is
    // never idle while a save opens: the answer must not wait for it to be.
    GameView game;
    const char* page = R"HTML(<!doctype html><title>start</title><script>
window.__TOVRANE_SHELL__.invoke("app_info", {}).then(() => { document.title = "answered"; });
</script>)HTML";
    const guint frames = g_idle_add_full(
        GDK_PRIORITY_REDRAW, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr,
        nullptr);
    webkit_web_view_load_html(game.view.widget(), page, "tovrane://app/test.html");
    const std::string title = wait_for_title(game.view.widget(), "answered");
    g_source_remove(frames);
    EXPECT_EQ(title, "answered") << "the answer waited for the window to stop drawing";
}

TEST_F(DesktopView, an_answer_arriving_after_the_view_is_gone_is_dropped) {
    // The window closes while a command still runs; its answer comes when no
    // loop runs and the view is gone, and must touch neither.
    testing::ShellFakes fakes;
    Session session;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CommandTable table = game_commands();
    table.free<>("slow_sim", keys(), Logging::Silent,
                 [&started, &finished, released]() -> json::Value {
                     started = true;
                     released.wait();
                     finished = true;
                     return 1;
                 });
    auto invoker = std::make_unique<Invoker>(std::move(table), session, 1);
    {
        auto window = std::make_unique<Window>();
        auto view = std::make_unique<WebView>(window->gtk(), *invoker, kKey, shell_script(kKey));
        window->show();
        const char* page = R"HTML(<!doctype html><title>start</title><script>
window.__TOVRANE_SHELL__.invoke("slow_sim", {}).then(() => { document.title = "answered"; });
document.title = "called";
</script>)HTML";
        webkit_web_view_load_html(view->widget(), page, "tovrane://app/test.html");
        ASSERT_EQ(wait_for_title(view->widget(), "called"), "called");
        ASSERT_TRUE(run_loop_until([&] { return started.load(); }));
        view.reset();
        window.reset();
    }
    // Any stray use of the dead view is a critical warning: make it fatal.
    GLogLevelFlags before = g_log_set_always_fatal(
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    release.set_value();
    // Closing the pool waits for the command and its reply, which hands the
    // answer to the loop; the loop then runs until nothing is left for it.
    invoker.reset();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(run_loop_until([] { return !g_main_context_pending(nullptr); }));
    g_log_set_always_fatal(before);
}

}  // namespace
}  // namespace tp
