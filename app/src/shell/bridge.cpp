// Serving the packed interface and the invoke route with cpp-httplib. The
// connections' life is the bridge's own: one thread reads every request head
// (whole within a time and a size, or the connection goes), a worker answers
// each request once its head has come, and a call is checked for its key,
// host, origin and size before its body is read.
#include "shell/bridge.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/packed_ui.hpp"
#include "host/startup.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "shell/connection_workers.hpp"
#include "universes/universes.hpp"

namespace tp {

namespace {

// The largest real call is an import of three universe files at their
// limit, each byte escaped as two in the JSON, with room for the rest.
constexpr std::size_t kMaxCallBytes = 3 * 2 * kImportFileLimit + (1u << 20);
// A request head (its line and headers) must come whole within this long
// and this size; the page's heads are a few hundred bytes, sent at once.
constexpr auto kHeadTime = std::chrono::seconds(3);
constexpr std::size_t kMaxHeadBytes = 16u << 10;
// Connections waiting for their head; past this many the oldest goes.
constexpr std::size_t kMaxWaiting = 2048;
// A connection that sends or takes nothing for this long while a request is
// answered is dropped; an idle one between calls sooner.
constexpr time_t kReadWriteTimeoutSeconds = 3;
constexpr time_t kKeepAliveSeconds = 2;

using Clock = std::chrono::steady_clock;

// A connection between requests: its socket and what was read of it that no
// request has taken yet.
struct Waiting {
    int sock = -1;
    std::string head;
    Clock::time_point deadline;
    bool heard = false;  // a byte of the next head has come
    std::size_t served = 0;
};

bool head_is_whole(std::string_view bytes) {
    return bytes.find("\r\n\r\n") != std::string_view::npos;
}

void close_socket(int sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// Reads request heads for every connection at once on one thread, so a
// connection that trickles its head, or sends none, holds no worker: it is
// handed on only once its head is whole, and dropped when the head is late
// or too large.
class HeadReader {
  public:
    explicit HeadReader(std::function<void(Waiting)> ready) : ready_(std::move(ready)) {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { run(); });
    }
    ~HeadReader() {
        stop();
        if (wake_ >= 0) ::close(wake_);
    }

    void add(Waiting w) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                added_.push_back(std::move(w));
                w.sock = -1;
            }
        }
        if (w.sock >= 0) {
            close_socket(w.sock);
            return;
        }
        poke();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        poke();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void poke() {
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }

    // Takes in what came on the connection; true when it is to be dropped.
    bool take_in(Waiting& w) {
        char buffer[4096];
        for (;;) {
            const std::size_t room = kMaxHeadBytes - std::min(kMaxHeadBytes, w.head.size());
            if (room == 0) return true;
            const ssize_t got = ::recv(w.sock, buffer, std::min(room, sizeof buffer), MSG_DONTWAIT);
            if (got > 0) {
                if (!w.heard) {
                    w.heard = true;
                    w.deadline = Clock::now() + kHeadTime;
                }
                w.head.append(buffer, static_cast<std::size_t>(got));
                if (head_is_whole(w.head)) return false;
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
            if (got < 0 && errno == EINTR) continue;
            return true;  // closed by the other end, or failed
        }
    }

    void run() {
        std::vector<Waiting> waiting;
        std::vector<pollfd> polled;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                for (Waiting& w : added_)
                    waiting.push_back(std::move(w));
                added_.clear();
            }
            // The oldest go first when too many wait.
            while (waiting.size() > kMaxWaiting) {
                close_socket(waiting.front().sock);
                waiting.erase(waiting.begin());
            }
            const auto now = Clock::now();
            auto next = now + std::chrono::seconds(1);
            std::vector<Waiting> kept;
            kept.reserve(waiting.size());
            for (Waiting& w : waiting) {
                if (head_is_whole(w.head)) {
                    ready_(std::move(w));
                } else if (w.deadline <= now || w.head.size() >= kMaxHeadBytes) {
                    close_socket(w.sock);
                } else {
                    next = std::min(next, w.deadline);
                    kept.push_back(std::move(w));
                }
            }
            waiting = std::move(kept);

            polled.assign(1, pollfd{wake_, POLLIN, 0});
            for (const Waiting& w : waiting)
                polled.push_back(pollfd{w.sock, POLLIN, 0});
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
            const int ready = ::poll(polled.data(), polled.size(),
                                     static_cast<int>(std::max<std::int64_t>(0, wait.count())));
            if (ready <= 0) continue;
            if (polled[0].revents != 0) {
                std::uint64_t count = 0;
                (void)!::read(wake_, &count, sizeof count);
            }
            for (std::size_t i = 1; i < polled.size(); ++i) {
                if (polled[i].revents == 0) continue;
                Waiting& w = waiting[i - 1];
                if (take_in(w)) {
                    close_socket(w.sock);
                    w.sock = -1;
                    w.head.clear();
                }
            }
            std::erase_if(waiting, [](const Waiting& w) { return w.sock < 0; });
        }
        std::lock_guard lock(mutex_);
        for (Waiting& w : added_)
            waiting.push_back(std::move(w));
        added_.clear();
        for (const Waiting& w : waiting)
            close_socket(w.sock);
    }

    std::function<void(Waiting)> ready_;
    int wake_ = -1;
    std::mutex mutex_;
    std::vector<Waiting> added_;
    bool stopping_ = false;
    std::thread thread_;
};

// A connection's stream for one request: first the bytes the head reader
// took, then the socket, each wait bounded by the read or write time-out.
class BufferedStream : public httplib::Stream {
  public:
    BufferedStream(int sock, std::string taken, int timeout_ms)
        : sock_(sock), buffer_(std::move(taken)), timeout_ms_(timeout_ms) {}

    bool is_readable() const override { return at_ < buffer_.size() || wait_for(POLLIN); }
    bool is_writable() const override { return wait_for(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (at_ == buffer_.size()) {
            if (!wait_for(POLLIN)) return -1;
            char chunk[4096];
            ssize_t got;
            do {
                got = ::recv(sock_, chunk, sizeof chunk, 0);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            buffer_.assign(chunk, static_cast<std::size_t>(got));
            at_ = 0;
        }
        const std::size_t n = std::min(size, buffer_.size() - at_);
        std::memcpy(ptr, buffer_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!wait_for(POLLOUT)) return -1;
        ssize_t sent;
        do {
            sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }

    // What was read and not taken: the start of the next request, if any.
    std::string left() const { return buffer_.substr(at_); }

  private:
    bool wait_for(short events) const {
        pollfd p{sock_, events, 0};
        int r;
        do {
            r = ::poll(&p, 1, timeout_ms_);
        } while (r < 0 && errno == EINTR);
        return r > 0;
    }
    template <class Name>
    void address(Name name, std::string& ip, int& port) const {
        sockaddr_in addr{};
        socklen_t size = sizeof addr;
        if (name(sock_, reinterpret_cast<sockaddr*>(&addr), &size) != 0 ||
            addr.sin_family != AF_INET)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(addr.sin_port);
    }

    int sock_;
    std::string buffer_;
    std::size_t at_ = 0;
    int timeout_ms_;
};

// Runs each accepted connection's job at once on the accepting thread: the
// job only hands the socket to the head reader.
class HandOver : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// The request being answered on this thread asks for its connection to
// close afterwards: its body, if any, was never read.
thread_local bool close_after_request = false;

// The server with the connections' life of its own: heads read by the head
// reader, one request a job on the workers, kept-alive connections back to
// the head reader between requests.
class BridgeServer : public httplib::Server {
  public:
    BridgeServer()
        : reader_([this](Waiting w) {
              const int sock = w.sock;
              // The page's calls are the only requests with a body.
              const bool call = w.head.starts_with("POST ");
              if (!workers_.enqueue([this, w = std::move(w)]() mutable { answer(std::move(w)); },
                                    call))
                  close_socket(sock);
          }) {
        new_task_queue = [] { return new HandOver(); };
    }
    ~BridgeServer() override { end_connections(); }

    // Drops waiting connections and waits for the requests under way.
    void end_connections() {
        reader_.stop();
        workers_.shutdown();
    }

  private:
    bool process_and_close_socket(socket_t sock) override {
        reader_.add(Waiting{sock, {}, Clock::now() + kHeadTime, false, 0});
        return true;
    }

    void answer(Waiting w) {
        BufferedStream stream(w.sock, std::move(w.head),
                              static_cast<int>(kReadWriteTimeoutSeconds * 1000));
        close_after_request = false;
        bool closed = false;
        const bool last = w.served + 1 >= keep_alive_max_count_;
        const bool ok = process_request(stream, last, closed, [](httplib::Request&) {});
        if (!ok || closed || last || close_after_request || !is_running()) {
            close_socket(w.sock);
            return;
        }
        reader_.add(Waiting{w.sock, stream.left(),
                            Clock::now() + std::chrono::seconds(kKeepAliveSeconds), false,
                            w.served + 1});
    }

    ConnectionWorkers workers_;
    HeadReader reader_;
};

}  // namespace

struct Bridge::State {
    State(Invoker& i, std::string k) : invoker(i), key(std::move(k)) {}
    Invoker& invoker;
    std::string key;
    int port = 0;
    int listener = -1;  // the listening socket, once made
    BridgeServer server;
    std::thread thread;
    std::atomic<bool> ended{false};
    std::atomic<bool> stopping{false};
    // The call that asked the bridge to stop: the server ends once its
    // answer is written, not when any other answer is.
    std::atomic<const httplib::Request*> last_call{nullptr};
};

namespace {

// Every waiting connection takes a descriptor: the usual soft limit of 1024
// would let a local flood of them stop the bridge accepting the page's.
void raise_open_file_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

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
// the server, so packed files go out in their brotli form. The bytes must
// outlive the answer; they are written straight from where they lie, so a
// reader that takes them slowly holds no copy of its own.
void send_view(httplib::Response& res, int status, std::string_view body, std::string_view type) {
    res.status = status;
    res.set_content_provider(
        body.size(), std::string(type),
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, length);
        });
}

void send_text(httplib::Response& res, int status, std::string body, std::string_view type) {
    auto kept = std::make_shared<const std::string>(std::move(body));
    res.status = status;
    res.set_content_provider(
        kept->size(), std::string(type),
        [kept](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(kept->data() + offset, length);
        });
}

// A packed file's plain bytes, unpacked once for the program's life: every
// reader of a file shares one copy, however many read it at once.
std::expected<std::string_view, std::string> unpacked_once(const PackedFile& file) {
    static std::mutex mutex;
    static std::map<const PackedFile*, std::string> unpacked;
    std::lock_guard lock(mutex);
    if (auto it = unpacked.find(&file); it != unpacked.end()) return std::string_view(it->second);
    auto bytes = unpack(file);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return std::string_view(unpacked.emplace(&file, std::move(*bytes)).first->second);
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
        send_view(res, 200,
                  std::string_view(reinterpret_cast<const char*>(file->brotli.data()),
                                   file->brotli.size()),
                  file->content_type);
        return;
    }
    auto body = unpacked_once(*file);
    if (!body) {
        send_text(res, 500, body.error() + "\n", "text/plain; charset=utf-8");
        return;
    }
    send_view(res, 200, *body, file->content_type);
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

bool carries_key(const Bridge::State& state, const httplib::Request& req) {
    const std::string sent = key_from_header(req.get_header_value(std::string(kKeyHeader)));
    return !sent.empty() && same_key(sent, state.key);
}

// The body's announced length; nullopt when it is not a plain number.
std::optional<std::uint64_t> content_length(const httplib::Request& req) {
    if (!req.has_header("Content-Length")) return 0;
    const std::string text = req.get_header_value("Content-Length");
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Whether the request may go on to have its body read and be answered; a
// request refused here is answered at once and its connection closed, its
// body never read.
bool admit(const Bridge::State& state, const httplib::Request& req, httplib::Response& res) {
    // A page elsewhere that rebinds a name to this address, or calls it
    // across origins, is turned away before anything is read.
    if (!own_name(req.get_header_value("Host"), "", state.port)) {
        send_text(res, 403, "this bridge answers only requests addressed to itself\n",
                  "text/plain; charset=utf-8");
        return false;
    }
    if (req.has_header("Origin") &&
        !own_name(req.get_header_value("Origin"), "http://", state.port)) {
        refuse(res, 403, "calls from other sites are refused");
        return false;
    }
    if (req.method == "GET" || req.method == "HEAD") return true;
    // Only the page's calls carry a body, and only with the key.
    if (req.method != "POST" || req.path != "/invoke") {
        send_text(res, 405, "not allowed\n", "text/plain; charset=utf-8");
        return false;
    }
    res.set_header("Cache-Control", "no-store");
    if (!carries_key(state, req)) {
        std::fprintf(stderr, "tovrane-pellmaw: refused a call without the invoke key\n");
        refuse(res, 403, "the call doesn't carry this run's invoke key");
        return false;
    }
    const auto length = content_length(req);
    if (!length || req.has_header("Transfer-Encoding")) {
        refuse(res, 411, "a call must give its length");
        return false;
    }
    if (*length > kMaxCallBytes) {
        refuse(res, 413, "the call is too large");
        return false;
    }
    return true;
}

// Admitted calls carry "Cache-Control: no-store" already.
void serve_invoke(Bridge::State& state, const httplib::Request& req, httplib::Response& res) {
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
    raise_open_file_limit();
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
    // Runs once the head is read, before any body is.
    server.set_pre_routing_handler([s](const httplib::Request& req, httplib::Response& res) {
        if (admit(*s, req, res)) return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Connection", "close");
        close_after_request = true;
        return httplib::Server::HandlerResponse::Handled;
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
    state_->server.end_connections();
}

}  // namespace tp
