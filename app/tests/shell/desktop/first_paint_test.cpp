// The window's first frames: dark from the moment it maps, before the
// interface has painted, so the game never flashes a light page.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "shell/webview.hpp"
#include "shell/window.hpp"
#include "support/time_factor.hpp"

namespace tp {
namespace {

constexpr const char* kKey = "Zx8#fJ0q^a!Vb(3L*nQe";

// Polls without blocking, so the deadline holds even when no event arrives, while pending drawing
// still gets its turn.
void run_loop_until(std::chrono::steady_clock::time_point until) {
    while (std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
}

TEST(DesktopFirstPaint, the_window_is_dark_300_ms_after_it_maps) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    Session session;
    Invoker invoker(game_commands(), session, 2);
    Window window;
    WebView view(window.gtk(), invoker, kKey, shell_script(kKey));
    bool mapped = false;
    // Connected before show(), so the map event cannot be missed.
    g_signal_connect(GTK_WIDGET(window.gtk()), "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) -> gboolean {
                         *static_cast<bool*>(flag) = true;
                         // FALSE lets the event go on to the other handlers.
                         return FALSE;
                     }),
                     &mapped);
    window.show();
    view.load();
    auto give_up = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(30));
    while (!mapped && std::chrono::steady_clock::now() < give_up)
        g_main_context_iteration(nullptr, FALSE);
    ASSERT_TRUE(mapped) << "the window never mapped";
    // Counted from when the loop noticed the mapping, and not scaled as the 30-second limit is.
    run_loop_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(300));

    GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window.gtk()));
    int width = gdk_window_get_width(shown), height = gdk_window_get_height(shown);
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(shown, 0, 0, width, height);
    ASSERT_NE(shot, nullptr);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    // Rows may be padded, so a row's offset comes from the stride, not width times channels.
    int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    // A grid of samples over the whole window: every one dark.
    int light = 0, samples = 0;
    // The size checks above keep both steps at 10 or more, so the loops always advance. A height
    // of 720 steps by 72: rows 5, 77, up to 653.
    for (int y = 5; y < height; y += height / 10) {
        for (int x = 5; x < width; x += width / 10) {
            const guchar* p = pixels + y * stride + x * channels;
            ++samples;
            // One bright channel is enough: (64, 64, 64) passes as dark, (20, 20, 65) counts as
            // light. Alpha is ignored.
            if (p[0] > 0x40 || p[1] > 0x40 || p[2] > 0x40) ++light;
        }
    }
    // The pixels belong to the pixbuf, so it is released only after the last sample.
    g_object_unref(shot);
    EXPECT_EQ(light, 0) << light << " of " << samples << " samples are light";
}

}  // namespace
}  // namespace tp
