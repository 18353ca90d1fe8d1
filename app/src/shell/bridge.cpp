// Serving the packed interface and the invoke route with cpp-httplib.
#include "shell/bridge.hpp"

#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/packed_ui.hpp"
#include "host/startup.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"

namespace tp {

struct Bridge::State {
    State(Invoker& i, std::string k) : invoker(i), key(std::move(k)) {}
    Invoker& invoker;
    std::string key;
    int port = 0;
    int listener = -1;  // the listening socket, once made
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> ended{false};
    std::atomic<bool> stopping{false};
    // The call that asked the bridge to stop: the server ends once its
    // answer is written, not when any other answer is.
    std::atomic<const httplib::Request*> last_call{nullptr};
};

namespace {

constexpr std::size_t kMaxCallBytes = 64u << 20;
// Every connection gets a worker of its own, up to this many at once.
constexpr std::size_t kMaxWorkers = 512;
// A connection that sends or takes nothing for this long is dropped, and
// an idle one between calls sooner, so a stalled one frees its worker soon.
constexpr time_t kReadWriteTimeoutSeconds = 3;
constexpr time_t kKeepAliveSeconds = 2;

// The workers behind the connections. A fixed pool lets connections that
// idle or trickle in their request occupy every worker while the page's
// calls wait in the queue; here a call that finds no idle worker starts one,
// so it is served at once however many slow connections are open.
class ConnectionWorkers : public httplib::TaskQueue {
  public:
    ~ConnectionWorkers() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        // Jobs not yet taken beyond the idle workers each need a new one.
        if (jobs_.size() > idle_ && threads_.size() < kMaxWorkers) {
            try {
                threads_.emplace_back([this] { work(); });
                return;
            } catch (const std::system_error&) {
                // Out of threads: the job waits for one of those running.
            }
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

  private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// The port a socket is bound to, or -1.
int bound_port(int sock) {
    sockaddr_in addr{};
    socklen_t size = sizeof addr;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &size) != 0 ||
        addr.sin_family != AF_INET)
        return -1;
    return ntohs(addr.sin_port);
}

// Sends the bytes as they are: a sized body is never compressed again by
// the server, so packed files go out in their brotli form.
void send_bytes(httplib::Response& res, int status, std::shared_ptr<const std::string> body,
                std::string_view type) {
    res.status = status;
    res.set_content_provider(
        body->size(), std::string(type),
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        });
}

void send_text(httplib::Response& res, int status, std::string body, std::string_view type) {
    send_bytes(res, status, std::make_shared<const std::string>(std::move(body)), type);
}

// A refusal the interface shows: the text as a JSON string.
void refuse(httplib::Response& res, int status, std::string_view text) {
    send_text(res, status, json::write(json::Value(text)), "application/json");
}

bool accepts_brotli(const httplib::Request& req) {
    const std::string header = req.get_header_value("Accept-Encoding");
    std::string_view accepted = header;
    while (!accepted.empty()) {
        auto comma = accepted.find(',');
        std::string_view item = accepted.substr(0, comma);
        accepted = comma == std::string_view::npos ? "" : accepted.substr(comma + 1);
        auto trim = [](std::string_view t) {
            while (!t.empty() && t.front() == ' ')
                t.remove_prefix(1);
            while (!t.empty() && t.back() == ' ')
                t.remove_suffix(1);
            return t;
        };
        auto semi = item.find(';');
        if (trim(item.substr(0, semi)) != "br") continue;
        if (semi == std::string_view::npos) return true;
        std::string_view weight = trim(item.substr(semi + 1));
        return !(weight.starts_with("q=0") &&
                 weight.find_first_not_of("q=0.") == std::string_view::npos);
    }
    return false;
}

bool own_name(std::string_view value, std::string_view prefix, int port) {
    for (std::string_view host : {std::string_view("127.0.0.1"), std::string_view("localhost")})
        if (value == fmt::format("{}{}:{}", prefix, host, port)) return true;
    return false;
}

void serve_file(const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Content-Type-Options", "nosniff");
    const PackedFile* file = find_packed(req.path);
    if (!file) {
        if (packed_files().empty() && (req.path == "/" || req.path == "/index.html")) {
            res.set_header("Cache-Control", "no-store");
            send_text(res, 200, std::string(missing_interface_page()), "text/html; charset=utf-8");
            return;
        }
        send_text(res, 404, "not found\n", "text/plain; charset=utf-8");
        return;
    }
    if (file->path == "/index.html") {
        auto page = unpack(*file);
        if (!page) {
            send_text(res, 500, page.error() + "\n", "text/plain; charset=utf-8");
            return;
        }
        res.set_header("Cache-Control", "no-store");
        send_text(res, 200, insert_script(*page, bridge_page_script()), file->content_type);
        return;
    }
    if (accepts_brotli(req)) {
        res.set_header("Content-Encoding", "br");
        res.set_header("Vary", "Accept-Encoding");
        auto body = std::make_shared<const std::string>(
            reinterpret_cast<const char*>(file->brotli.data()), file->brotli.size());
        send_bytes(res, 200, std::move(body), file->content_type);
        return;
    }
    auto body = unpack(*file);
    if (!body) {
        send_text(res, 500, body.error() + "\n", "text/plain; charset=utf-8");
        return;
    }
    send_text(res, 200, std::move(*body), file->content_type);
}

// The key back from its hex form; empty for anything that isn't hex pairs.
std::string key_from_header(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string key;
    if (text.size() % 2 != 0) return {};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return {};
        key += static_cast<char>(hi * 16 + lo);
    }
    return key;
}

void serve_invoke(Bridge::State& state, const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    std::string sent = key_from_header(req.get_header_value(std::string(kKeyHeader)));
    if (sent.empty() || !same_key(sent, state.key)) {
        std::fprintf(stderr, "tovrane-pellmaw: refused a call without the invoke key\n");
        refuse(res, 403, "the call doesn't carry this run's invoke key");
        return;
    }
    auto call = json::parse(req.body);
    if (!call || call->kind() != json::Kind::Object) {
        refuse(res, 400, "a call must be a JSON object with a command and its args");
        return;
    }
    const json::Value* name = call->find("command");
    const json::Value* args = call->find("args");
    if (!name || name->kind() != json::Kind::String) {
        refuse(res, 400, "a call needs a \"command\" text");
        return;
    }
    if (args && !args->is_null() && args->kind() != json::Kind::Object) {
        refuse(res, 400, "a call's \"args\" must be an object");
        return;
    }
    json::Value arguments = args && !args->is_null() ? *args : json::Value(json::Object{});

    auto done = std::make_shared<std::promise<Answer>>();
    auto answer = done->get_future();
    if (!state.invoker.invoke(name->as_string(), std::move(arguments),
                              [done](Answer a) { done->set_value(std::move(a)); })) {
        refuse(res, 404, command_not_found(name->as_string()));
        return;
    }
    Answer result = answer.get();
    if (state.stopping && name->as_string() == "quit_app") {
        res.set_header("Connection", "close");
        state.last_call = &req;
    }
    if (!result) {
        refuse(res, 422, result.error());
        return;
    }
    send_text(res, 200, json::write(*result), "application/json");
}

std::string percent_encode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        out += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

std::string key_header_value(std::string_view key) {
    std::string out;
    for (unsigned char c : key)
        out += fmt::format("{:02x}", c);
    return out;
}

std::string bridge_page_script() {
    // The fragment never reaches a server and is gone from the address bar
    // before the interface starts; the tab keeps the key for its reloads.
    return "(function(){var n='tovrane.bridge.key',k=null,m=/^#key=([^&]*)/.exec(location.hash);"
           "if(m){try{k=decodeURIComponent(m[1]);}catch(e){}"
           "history.replaceState(null,'',location.pathname+location.search);"
           "try{if(k)sessionStorage.setItem(n,k);}catch(e){}}"
           "else{try{k=sessionStorage.getItem(n);}catch(e){}}"
           "if(k)window.__TOVRANE_BRIDGE__={key:k};else window.__TOVRANE_NO_KEY__=true;})();";
}

std::expected<std::unique_ptr<Bridge>, std::string> Bridge::start(Invoker& invoker, std::string key,
                                                                  BridgeOptions options) {
    if (options.host != kBridgeHost)
        return std::unexpected(
            fmt::format("the bridge listens only on {}, not {}", kBridgeHost, options.host));
    auto state = std::make_shared<State>(invoker, std::move(key));
    State* s = state.get();
    auto& server = s->server;
    server.set_address_family(AF_INET);
    server.set_payload_max_length(kMaxCallBytes);
    // Each open connection holds a worker while it idles or trickles.
    server.new_task_queue = [] { return new ConnectionWorkers(); };
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_read_timeout(kReadWriteTimeoutSeconds, 0);
    server.set_write_timeout(kReadWriteTimeoutSeconds, 0);
    // The library listens with a queue of five: connections opened in a
    // burst would have the page's wait a second or more for the kernel to
    // retry. The listening socket is kept so its queue can be lengthened.
    //
    // Answers go out as a head and a body in two writes; with Nagle's
    // algorithm on, the body waits for the browser's delayed acknowledgement
    // of the head (tens of milliseconds a call). Accepted connections take
    // the option from the listening socket.
    server.set_tcp_nodelay(true);
    server.set_socket_options([s](socket_t sock) {
        httplib::default_socket_options(sock);
        int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        s->listener = sock;
    });
    server.set_pre_routing_handler([s](const httplib::Request& req, httplib::Response& res) {
        // A page elsewhere that rebinds a name to this address, or calls it
        // across origins, is turned away before anything is read.
        if (!own_name(req.get_header_value("Host"), "", s->port)) {
            send_text(res, 403, "this bridge answers only requests addressed to itself\n",
                      "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Origin") &&
            !own_name(req.get_header_value("Origin"), "http://", s->port)) {
            refuse(res, 403, "calls from other sites are refused");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once an answer has been written.
    server.set_logger([s](const httplib::Request& req, const httplib::Response&) {
        if (s->stopping && s->last_call == &req) s->server.stop();
    });
    server.Get(".*",
               [s](const httplib::Request& req, httplib::Response& res) { serve_file(req, res); });
    server.Post("/invoke", [s](const httplib::Request& req, httplib::Response& res) {
        serve_invoke(*s, req, res);
    });

    if (options.port == 0) {
        s->port = server.bind_to_any_port(options.host);
        if (s->port <= 0) return std::unexpected("the bridge can't listen on " + options.host);
    } else {
        if (!server.bind_to_port(options.host, options.port))
            return std::unexpected(
                fmt::format("the bridge can't listen on {}:{}", options.host, options.port));
        s->port = options.port;
    }
    if (s->listener >= 0 && bound_port(s->listener) == s->port &&
        ::listen(s->listener, SOMAXCONN) != 0)
        return std::unexpected(fmt::format("the bridge can't listen on {}:{}: {}", options.host,
                                           s->port, std::strerror(errno)));
    s->thread = std::thread([s] {
        s->server.listen_after_bind();
        s->ended = true;
    });
    // Until the server runs, a stop would be lost and the join would hang.
    while (!server.is_running() && !s->ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::unique_ptr<Bridge>(new Bridge(std::move(state)));
}

Bridge::Bridge(std::shared_ptr<State> state) : state_(std::move(state)) {}

Bridge::~Bridge() {
    stop();
    wait();
}

int Bridge::port() const {
    return state_->port;
}

std::string Bridge::origin() const {
    return fmt::format("http://{}:{}", kBridgeHost, state_->port);
}

std::string Bridge::page_url() const {
    return origin() + "/#key=" + percent_encode(state_->key);
}

void Bridge::stop() {
    state_->server.stop();
}

void Bridge::stop_after_answers() {
    state_->stopping = true;
    std::thread([s = state_] {
        // Only for an answer that can never be written (the page went away).
        std::this_thread::sleep_for(std::chrono::seconds(10));
        if (!s->ended) s->server.stop();
    }).detach();
}

void Bridge::wait() {
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace tp
