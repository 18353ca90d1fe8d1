// The view's scheme handler, its message channel and its link policy.
#include "shell/webview.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "host/packed_ui.hpp"
#include "host/startup.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "platform/opener.hpp"

namespace tp {

namespace {

// Both ends of the channel use this name: shell_script posts to the message handler so called, and
// the WebView constructor connects to and registers the same one. If they differed, no call would
// arrive.
constexpr const char* kChannel = "tovrane";

// A JSON text that is also safe inside a script element and a JavaScript
// source: no "</script" and no line separators.
std::string script_literal(const json::Value& v) {
    std::string text = json::write(v);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            out += "\\u003c";
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0) {
            // The separator is three bytes in UTF-8. Two are skipped here and the loop's own step
            // takes the third.
            out += "\\u2028";
            i += 2;
        } else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += "\\u2029";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void finish(WebKitURISchemeRequest* request, int status, std::string body, std::string_view type) {
    // The body moves to the heap and belongs to the GBytes, whose free function deletes it with
    // the last reference. The stream can therefore go on reading after this function has returned.
    auto* held = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, held);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, std::string(type).c_str());
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The request holds what it still needs of these, so only the references made here are
    // dropped.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Answers each load of the game's scheme; game_context registers it. The path comes without scheme
// and host, so kAppPage is looked up as "/index.html".
void serve_scheme(WebKitURISchemeRequest* request, gpointer) {
    std::string path = webkit_uri_scheme_request_get_path(request);
    const PackedFile* file = find_packed(path);
    if (!file) {
        if (packed_files().empty() && (path == "/" || path == "/index.html"))
            finish(request, 200, std::string(missing_interface_page()), "text/html; charset=utf-8");
        else
            finish(request, 404, "not found\n", "text/plain; charset=utf-8");
        return;
    }
    auto body = unpack(*file);
    if (!body) {
        finish(request, 500, body.error() + "\n", "text/plain; charset=utf-8");
        return;
    }
    finish(request, 200, std::move(*body), file->content_type);
}

// Leaves the view on the game: outside addresses go to the system's
// handlers, and nothing else navigates away from the packed interface.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
    // Other decisions, such as those on responses, are left to WebKit by returning FALSE. The cast
    // below holds only for these two types.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    bool own = uri.starts_with(std::string(kAppScheme) + ":") || uri.starts_with("about:");
    guint modifiers = webkit_navigation_action_get_modifiers(action);
    // A click on the game's own link with Ctrl or Shift held counts as asking for a new window, so
    // it is ignored below rather than followed.
    bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
                      (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0;
    if (own && !new_window) return FALSE;
    // The thread is detached and outlives this call, so it takes its own copy of the address.
    if (is_outside_address(uri)) {
        // The opener may take a moment; the window never waits for it.
        std::thread([uri] {
            if (auto opened = open_url(uri); !opened)
                std::fprintf(stderr, "tovrane-pellmaw: %s\n", opened.error().c_str());
        }).detach();
    }
    // Reached by outside addresses, by unknown schemes and by the game's own pages asked for in a
    // new window. TRUE tells WebKit that the decision has been made here.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// One finished call on its way to the main loop. `view` may dangle by the time it is read, so it
// is followed only while `*alive` holds. The two shared pointers keep the flag and the count valid
// after the view has gone.
struct PendingAnswer {
    WebView* view;
    std::shared_ptr<bool> alive;
    std::shared_ptr<std::atomic<int>> in_flight;
    std::string id;  // as a script literal
    bool ok;
    std::string json;
};

}  // namespace

// Each invoke stores its promise's two functions in `pending` under a fresh id and posts the call.
// __TOVRANE_ANSWER__ later takes them out again and settles the promise, so a second answer to the
// same id does nothing. If posting throws, the entry is removed and the promise rejected at once.
std::string shell_script(std::string_view key) {
    // Doubled braces are fmt's escape for single ones, and only the two bare {} are filled in: the
    // key as a script literal, then the channel's name. A single brace added to the script would
    // be read as a placeholder.
    return fmt::format(
        R"JS((function () {{
  "use strict";
  const key = {};
  const channel = window.webkit.messageHandlers.{};
  const pending = new Map();
  // Ids unique to this page, so an answer still on its way when the page
  // reloads can never settle a call of the new page.
  const page = Array.from(crypto.getRandomValues(new Uint32Array(2))).join("-");
  let next = 1;
  const post = (message) => channel.postMessage(JSON.stringify(message));
  Object.defineProperty(window, "__TOVRANE_ANSWER__", {{
    value: (id, ok, value) => {{
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      if (ok) call.resolve(value); else call.reject(value);
    }},
  }});
  const shell = Object.freeze({{
    invoke(name, args) {{
      return new Promise((resolve, reject) => {{
        const id = `${{page}}-${{next++}}`;
        pending.set(id, {{ resolve, reject }});
        try {{
          post({{ key, id, command: String(name), args: args ?? {{}} }});
        }} catch (error) {{
          pending.delete(id);
          reject(String(error));
        }}
      }});
    }},
    setZoom(factor) {{
      post({{ key, zoom: Number(factor) }});
    }},
  }});
  Object.defineProperty(window, "__TOVRANE_SHELL__", {{ value: shell }});
}})();
)JS",
        script_literal(json::Value(key)), kChannel);
}

namespace {

// The web context for a storage folder, made once and kept for the run: the
// game's scheme belongs to the context, which outlives views.
WebKitWebContext* game_context(const std::filesystem::path& storage) {
    // The lock covers both the lookup and the making, so two callers can't make two contexts for
    // one folder. An entry is never removed, and a context found here skips the registrations
    // below, which are done once for each.
    static std::mutex guard;
    static std::map<std::filesystem::path, WebKitWebContext*> contexts;
    std::lock_guard lock(guard);
    if (auto found = contexts.find(storage); found != contexts.end()) return found->second;
    WebKitWebContext* context = nullptr;
    // An empty path is a key of the map like any other and stands for WebKit's default context.
    if (storage.empty()) {
        context = webkit_web_context_get_default();
    } else {
        std::string data = storage.string();
        std::string cache = (storage / "cache").string();
        WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
        context = webkit_web_context_new_with_website_data_manager(manager);
        g_object_unref(manager);
    }
    std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_scheme, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Marks the scheme as secure, as https is, and as one that CORS requests may address.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    contexts.emplace(storage, context);
    return context;
}

}  // namespace

WebView::WebView(GtkWindow* window, Invoker& invoker, std::string key, std::string script,
                 const std::filesystem::path& storage)
    : invoker_(invoker), key_(std::move(key)) {
    WebKitWebContext* context = game_context(storage);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Connected before the handler is registered below, so no message can arrive without a
    // receiver.
    g_signal_connect(
        content, (std::string("script-message-received::") + kChannel).c_str(),
        G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
            JSCValue* value = webkit_javascript_result_get_js_value(result);
            // Only text is accepted, because on_message parses it as JSON; the injected script
            // stringifies each message before posting it.
            if (!jsc_value_is_string(value)) {
                std::fprintf(stderr, "tovrane-pellmaw: dropped a malformed call\n");
                return;
            }
            char* text = jsc_value_to_string(value);
            static_cast<WebView*>(self)->on_message(text);
            g_free(text);
        }),
        this);
    webkit_user_content_manager_register_script_message_handler(content, kChannel);
    // Runs at document start, so __TOVRANE_SHELL__ exists before the page's own scripts look for
    // it. It goes into the top frame only: an embedded frame gets neither the shell object nor the
    // key.
    WebKitUserScript* injected =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, injected);
    webkit_user_script_unref(injected);

    // The context and the content manager can be set only while the view is being constructed,
    // hence g_object_new with both as properties.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", content, nullptr));
    webkit_web_view_set_background_color(view_, &kBackground);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // The container takes over the new widget's floating reference, so view_ is a plain pointer
    // that this class never releases.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view_));
}

// The flag is a plain bool, so the view must be destroyed on the main thread, where the queued
// answers read it.
WebView::~WebView() {
    *alive_ = false;
}

void WebView::load() {
    webkit_web_view_load_uri(view_, std::string(kAppPage).c_str());
}

// Call it before load(), as a page that is already loaded does not run a script added later.
void WebView::add_check_script(const std::string& script) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
    g_signal_connect(
        content, "script-message-received::check",
        G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
            // Any value is accepted here and printed as its string form; unlike the command
            // channel, no key is asked for.
            char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
            std::printf("%s\n", text);
            // Flushed at each line, since output to a pipe would otherwise sit in the buffer.
            std::fflush(stdout);
            g_free(text);
        }),
        nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "check");
    WebKitUserScript* check =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, check);
    webkit_user_script_unref(check);
}

void WebView::on_message(const std::string& text) {
    // Text that fails to parse leaves `key` null and so ends in the same refusal as a wrong key.
    // Past that check `message` is known to hold a value.
    auto message = json::parse(text);
    const json::Value* key = message ? message->find("key") : nullptr;
    if (!key || key->kind() != json::Kind::String || !same_key(key->as_string(), key_)) {
        std::fprintf(stderr, "tovrane-pellmaw: dropped a call without the invoke key\n");
        return;
    }
    // A message with "zoom" is never treated as a command and gets no answer. Zero and negative
    // factors are ignored, and so is NaN, which JSON.stringify writes as null.
    if (const json::Value* zoom = message->find("zoom")) {
        if (zoom->is_number() && zoom->as_double() > 0)
            webkit_web_view_set_zoom_level(view_, zoom->as_double());
        return;
    }
    const json::Value* id = message->find("id");
    const json::Value* name = message->find("command");
    const json::Value* args = message->find("args");
    // Without a usable id there is nothing to address an answer to, so the call is only reported.
    if (!id || id->kind() != json::Kind::String || !name || name->kind() != json::Kind::String) {
        std::fprintf(stderr, "tovrane-pellmaw: dropped a malformed call\n");
        return;
    }
    // The id is later pasted into a script's source, so it is escaped like any other value from
    // the page.
    std::string call = script_literal(*id);
    json::Value arguments = args ? *args : json::Value(json::Object{});
    // Counted before the command starts. The count goes down again in the main loop's callback or,
    // for an unknown command, just below. Window::quit waits on it through the function main
    // passes to hold_quit_while.
    ++*in_flight_;
    bool found = invoker_.invoke(
        name->as_string(), std::move(arguments),
        [this, alive = alive_, in_flight = in_flight_, call](Answer a) {
            auto* pending = new PendingAnswer{
                this, alive,         in_flight,
                call, a.has_value(), a ? script_literal(*a) : script_literal(a.error())};
            // Always through the main loop: a worker that finds the loop idle
            // (the window closing while a command runs) must never touch the
            // view itself, and the view may be gone by then. At the loop's
            // default priority, beside the page's own messages: at idle
            // priority the frames of a spinner or a shimmer, which a busy
            // machine draws back to back, would hold the answer back for
            // as long as they run.
            g_idle_add_full(
                G_PRIORITY_DEFAULT,
                [](gpointer data) -> gboolean {
                    // Owns the request from here on, so it is freed whether or not the view still
                    // lives.
                    std::unique_ptr<PendingAnswer> p(static_cast<PendingAnswer*>(data));
                    if (*p->alive) p->view->answer(p->id, p->ok, p->json);
                    // Lowered after the answer has been handed over, and also when the view has
                    // gone, so a waiting quit does not end too early.
                    --*p->in_flight;
                    return G_SOURCE_REMOVE;
                },
                pending, nullptr);
        });
    if (!found) {
        // No callback is coming for an unknown command, so the count is put back and the promise
        // rejected directly, already on the main thread.
        --*in_flight_;
        answer(call, false, script_literal(json::Value(command_not_found(name->as_string()))));
    }
}

// Both `id` and `json` are pasted in as they are and must already be script literals. An id
// "12-34-1" with a true result gives window.__TOVRANE_ANSWER__("12-34-1", true, true);
void WebView::answer(const std::string& id, bool ok, const std::string& json) {
    std::string script =
        fmt::format("window.__TOVRANE_ANSWER__({}, {}, {});", id, ok ? "true" : "false", json);
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tp
