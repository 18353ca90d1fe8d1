// Creating the window and carrying shell requests to the main thread.
#include "shell/window.hpp"

#include <string>

#include "host/startup.hpp"

namespace tp {

namespace {

// Holds a reference to the window, taken by set_fullscreen and released once the request has been
// applied.
struct FullscreenRequest {
    GtkWindow* window;
    bool on;
};

gboolean apply_fullscreen_now(gpointer data) {
    auto* request = static_cast<FullscreenRequest*>(data);
    if (request->on)
        gtk_window_fullscreen(request->window);
    else
        gtk_window_unfullscreen(request->window);
    g_object_unref(request->window);
    delete request;
    return G_SOURCE_REMOVE;
}

// Quits only a loop that is running. ~Window can get here through the "destroy" signal after
// gtk_main has returned.
gboolean quit_now(gpointer) {
    if (gtk_main_level() > 0) gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

Window::Window() : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    // The style sheet below selects the window by this name, as "#main".
    gtk_widget_set_name(window_, "main");
    gtk_window_set_title(gtk(), std::string(kProductName).c_str());
    gtk_window_set_default_size(gtk(), kWindowWidth, kWindowHeight);
    GdkGeometry smallest{};
    smallest.min_width = kWindowMinWidth;
    smallest.min_height = kWindowMinHeight;
    gtk_window_set_geometry_hints(gtk(), nullptr, &smallest, GDK_HINT_MIN_SIZE);
    // Dark from the first frame, before the interface has painted anything.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "#main { background-color: #0c0e0f; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    // Clearing open_ keeps the destructor from destroying the widget a second time and makes
    // set_fullscreen refuse.
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<Window*>(self)->open_ = false;
                         quit_now(nullptr);
                     }),
                     this);
}

Window::~Window() {
    if (open_) gtk_widget_destroy(window_);
}

void Window::show() {
    gtk_widget_show_all(window_);
}

std::expected<void, std::string> Window::set_fullscreen(bool on) {
    if (!open_) return std::unexpected(std::string("the window is closed"));
    // Keeps the window object valid until the main thread gets to the request, even if it is
    // closed meanwhile.
    g_object_ref(window_);
    g_main_context_invoke(nullptr, apply_fullscreen_now, new FullscreenRequest{gtk(), on});
    return {};
}

namespace {

// 300 steps of 10 ms: a quit is held for about three seconds at most.
constexpr int kQuitWaitStepMs = 10;
constexpr int kQuitWaitSteps = 300;

// Carries its own copy of the busy function, so the wait never reads the Window again.
struct QuitRequest {
    std::function<bool()> busy;
    int waited = 0;
};

gboolean quit_when_answered(gpointer data) {
    auto* request = static_cast<QuitRequest*>(data);
    // Without a busy function, or once it answers false, this quits at once. Otherwise each round
    // sets a new timer and ends the current source, passing the same request on; after 300 rounds
    // it quits even while busy.
    if (request->busy && request->busy() && request->waited++ < kQuitWaitSteps) {
        g_timeout_add(kQuitWaitStepMs, quit_when_answered, request);
        return G_SOURCE_REMOVE;
    }
    delete request;
    return quit_now(nullptr);
}

}  // namespace

// Returns true without waiting: the loop may still be running when the caller goes on.
bool Window::quit() {
    g_main_context_invoke(nullptr, quit_when_answered, new QuitRequest{busy_, 0});
    return true;
}

}  // namespace tp
