// tovrane-pellmaw: the desktop program. Makes the run's invoke key, builds
// the window's fixed configuration on a thread with a roomy stack, creates
// the window "main" with its web view, runs the set-up and then the event
// loop until the window closes or the interface asks to quit. A second copy
// on the same data folder shows a dialog and exits instead.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "commands.hpp"
#include "host/leftovers.hpp"
#include "host/shell_host.hpp"
#include "host/startup.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "shell/webview.hpp"
#include "shell/window.hpp"
#include "year/saves.hpp"

namespace {

constexpr std::size_t kConfigStackBytes = 8u << 20;

struct Configuration {
    std::string key;
    std::string script;
    bool built = false;
};

[[noreturn]] void fatal(const std::string& text) {
    std::fprintf(stderr, "tovrane-pellmaw: %s\n", text.c_str());
    std::exit(1);
}

// On the error stream for whoever started it from a terminal, and in a
// dialog of its own for whoever clicked its icon.
void say_already_running(const std::string& text) {
    std::fprintf(stderr, "tovrane-pellmaw: %s\n", text.c_str());
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_CLOSE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(tp::kProductName).c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

Configuration build_configuration(std::string key) {
    Configuration config{std::move(key), {}, false};
    pthread_attr_t attr;
    pthread_t thread;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kConfigStackBytes) != 0)
        fatal("the configuration thread can't be set up");
    auto build = [](void* data) -> void* {
        auto* c = static_cast<Configuration*>(data);
        c->script = tp::shell_script(c->key);
        c->built = true;
        return nullptr;
    };
    if (pthread_create(&thread, &attr, build, &config) != 0)
        fatal("the configuration thread can't be created");
    pthread_attr_destroy(&attr);
    if (pthread_join(thread, nullptr) != 0 || !config.built)
        fatal("building the configuration stopped");
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    auto key = tp::make_invoke_key();
    if (!key) fatal(key.error());

    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    Configuration config = build_configuration(std::move(*key));

    if (!gtk_init_check(&argc, &argv)) fatal("running the application failed: no display");
    // Before the window and before anything reads or writes the data folder:
    // a second copy of the game says so and leaves it as it found it.
    auto claim = tp::claim_data_dir(tp::find_data_dir());
    if (!claim) {
        say_already_running(claim.error());
        return 1;
    }
    if (claim->folder) tp::remove_interrupted_writes(*claim->folder);
    const auto& data_dir = claim->folder;
    auto window = std::make_shared<tp::Window>();
    // The page's web storage lives in the game's own data folder.
    std::filesystem::path storage = data_dir ? *data_dir / "webview" : std::filesystem::path{};
    tp::WebView view(window->gtk(), invoker, config.key, config.script, storage);
    window->hold_quit_while([&view] { return view.calls_in_flight() > 0; });
    tp::set_shell_host(window);
    // Only the window tests name one: a script that reports the page's layout.
    if (const char* check = std::getenv("TP_PAGE_CHECK")) {
        std::ifstream in(check, std::ios::binary);
        if (!in) fatal(std::string("the page check can't be read: ") + check);
        view.add_check_script({std::istreambuf_iterator<char>(in), {}});
    }

    tp::setup_hook(*claim, tp::FaultHandler::Install);

    // A session that ends (or a plain kill) closes the game as quitting does.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(
            signal,
            +[](gpointer) -> gboolean {
                if (auto host = tp::shell_host()) host->quit();
                return G_SOURCE_REMOVE;
            },
            nullptr);

    window->show();
    view.load();
    gtk_main();
    window->hold_quit_while(nullptr);
    tp::set_shell_host(nullptr);
    // Quitting closes the open save as closing it does: what it keeps of
    // the reads goes into it.
    (void)tp::close_save_command(session);
    return 0;
}
