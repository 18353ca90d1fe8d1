#include "shell/bridge.hpp"

#include <arpa/inet.h>
#include <brotli/encode.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands.hpp"
#include "host/packed_ui.hpp"
#include "lib/invoke.hpp"
#include "shell/connection_workers.hpp"
#include "support/shell_fakes.hpp"
#include "support/temp_folder.hpp"
#include "support/time_factor.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr const char* kKey = "rX<]6k-Qe&2b}[o@4#Vz";

class BridgeTest : public testing::DataFolderTest {
  protected:
    void SetUp() override { start_with(kKey); }
    void start_with(const std::string& key) {
        key_ = key;
        DataFolderTest::SetUp();
        invoker_ = std::make_unique<Invoker>(game_commands(), session_, 2);
        auto started = Bridge::start(*invoker_, key);
        ASSERT_TRUE(started) << started.error();
        bridge_ = std::move(*started);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", bridge_->port());
    }
    void TearDown() override {
        client_.reset();
        bridge_.reset();
        invoker_.reset();
        DataFolderTest::TearDown();
    }

    httplib::Result call(const std::string& body, httplib::Headers headers) {
        return client_->Post("/invoke", headers, body, "application/json");
    }
    httplib::Headers with_key() { return with_key(key_); }
    httplib::Headers with_key(const std::string& key) {
        return {{std::string(kKeyHeader), key_header_value(key)}};
    }

    std::string key_;
    Session session_;
    std::unique_ptr<Invoker> invoker_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(BridgeTest, answers_a_call_that_carries_the_key) {
    auto res = call(R"({"command": "app_info", "args": {}})", with_key());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"version":"0.4.1","steam":false})");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");

    auto origin = with_key();
    origin.emplace("Origin", bridge_->origin());
    res = call(R"({"command": "set_settings", "args": {"settings": [true]}})", origin);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"fullscreen":true,"reduce_motion":false})");
}

// Connections that a neighbour opens and never finishes: some say nothing,
// the others start a request head at once and send one more byte of it now
// and then, never ending it. With `keyless`, every third one instead sends a
// whole call without the key, announcing a body of 60 MB, and then trickles
// the body.
class SlowConnections {
  public:
    SlowConnections(int port, int count, bool keyless = false) {
        // Trickling starts with the first connection: while later ones are
        // still being accepted, the earlier ones must not fall silent.
        trickle_ = std::thread([this] {
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::lock_guard lock(mutex_);
                for (Connection& c : connections_) {
                    if (!c.trickles) continue;
                    const std::size_t at = c.sent++;
                    (void)::send(c.fd, at < kHead.size() ? &kHead[at] : "a", 1, MSG_NOSIGNAL);
                }
            }
        });
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string call = fmt::format(
            "POST /invoke HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Length: 60000000\r\n"
            "Content-Type: application/json\r\n\r\n{{",
            port);
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            Connection c{fd, i % 2 == 0, 0};
            if (keyless && i % 3 == 2) {
                (void)::send(fd, call.data(), call.size(), MSG_NOSIGNAL);
                c = Connection{fd, true, kHead.size()};
            }
            std::lock_guard lock(mutex_);
            connections_.push_back(c);
        }
    }
    ~SlowConnections() {
        done_ = true;
        trickle_.join();
        for (const Connection& c : connections_)
            ::close(c.fd);
    }

  private:
    static constexpr std::string_view kHead = "POST /invoke HTTP/1.1\r\nX-Padding: ";
    struct Connection {
        int fd = -1;
        bool trickles = false;
        std::size_t sent = 0;  // bytes of kHead sent
    };
    std::mutex mutex_;
    std::vector<Connection> connections_;
    std::atomic<bool> done_{false};
    std::thread trickle_;
};

TEST_F(BridgeTest, calls_are_answered_while_slow_connections_hold_on) {
    // Many more than the page ever opens, and more than a fixed pool of
    // workers would have.
    SlowConnections slow(bridge_->port(), 80);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto res = call(R"({"command": "app_info", "args": {}})", with_key());
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(res) << "call " << i;
        EXPECT_EQ(res->status, 200);
        EXPECT_LT(took, scaled(std::chrono::seconds(1))) << "call " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

// How much longer a machine busier than usual may take, from the test-time
// factor (1 unless set).
double time_factor() {
    const char* text = std::getenv("TP_TEST_TIME_FACTOR");
    const double factor = text ? std::atof(text) : 1.0;
    return factor > 0 ? factor : 1.0;
}

// As many connections as the process may open beside the bridge's own ends.
int connections_allowed(int wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    const auto room = static_cast<long long>(limit.rlim_cur) / 2 - 64;
    return static_cast<int>(std::min<long long>(wanted, std::max<long long>(room, 0)));
}

TEST_F(BridgeTest, calls_are_answered_while_a_thousand_slow_and_keyless_connections_press) {
    // The page's call takes milliseconds; the bound only catches a call left
    // waiting behind the flood.
    const auto bound = std::chrono::duration<double>(2.0 * time_factor());
    SlowConnections slow(bridge_->port(), connections_allowed(1000), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto res = call(R"({"command": "app_info", "args": {}})", with_key());
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(res) << "call " << i;
        EXPECT_EQ(res->status, 200);
        EXPECT_LT(took, bound) << "call " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
}

// The process's resident memory in bytes, from /proc.
std::size_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// Sends a call's head and reads the bridge's answer to it before sending up
// to `body` bytes of its body until the bridge stops taking them; answers
// the status line, empty when none came within the bound. The answer is read
// first because a refusal that waited for the body would be lost to the reset
// of a connection closed with its body unread.
std::string send_large_call(int port, const std::string& extra_headers, std::size_t body) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string head = fmt::format(
            "POST /invoke HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n{}Content-Type: "
            "application/json\r\nContent-Length: {}\r\n\r\n",
            port, extra_headers, body);
        (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const auto bound =
            std::chrono::duration_cast<std::chrono::microseconds>(scaled(std::chrono::seconds(2)));
        timeval wait{};
        wait.tv_sec = static_cast<time_t>(bound.count() / 1'000'000);
        wait.tv_usec = static_cast<suseconds_t>(bound.count() % 1'000'000);
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) got.assign(buffer, static_cast<std::size_t>(n));
        // The body pressed on all the same: whatever the bridge does with
        // it shows in its memory.
        static const std::string chunk(64 << 10, ' ');
        for (std::size_t sent = 0; sent < body;) {
            const ssize_t m =
                ::send(fd, chunk.data(), std::min(chunk.size(), body - sent), MSG_NOSIGNAL);
            if (m <= 0) break;
            sent += static_cast<std::size_t>(m);
        }
    }
    ::close(fd);
    return got.substr(0, got.find('\r'));
}

TEST_F(BridgeTest, large_bodies_are_refused_before_they_are_read) {
    const std::size_t before = resident_bytes();
    std::atomic<std::size_t> peak{before};
    std::atomic<bool> done{false};
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak.load(), resident_bytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::vector<std::string> statuses(16);
    std::vector<std::thread> senders;
    for (std::size_t i = 0; i < statuses.size(); ++i)
        senders.emplace_back(
            [&, i] { statuses[i] = send_large_call(bridge_->port(), "", 60'000'000); });
    for (std::thread& t : senders)
        t.join();
    // With the key, a body past the largest real call is refused unread too.
    const std::string keyed = send_large_call(
        bridge_->port(), fmt::format("{}: {}\r\n", kKeyHeader, key_header_value(key_)), 60'000'000);
    done = true;
    watch.join();
    EXPECT_LT(peak.load() - before, std::size_t{150} << 20);
    // Each is refused on its head alone, before a byte of its body is read.
    for (const std::string& status : statuses)
        EXPECT_EQ(status, "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(keyed, "HTTP/1.1 413 Payload Too Large");
    // The page is answered afterwards as before.
    auto res = call(R"({"command": "app_info", "args": {}})", with_key());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// Readers of the page's largest file that take it a little at a time, as a
// neighbour on a slow link or a flood might: each asks for it in plain form
// (the form that is unpacked) and then reads a kilobyte now and then, with a
// small receive buffer so the bridge cannot hand the file to the kernel at
// once and must go on writing it.
class SlowReaders {
  public:
    SlowReaders(int port, std::string_view path, int count) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string request =
            fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n\r\n", path, port);
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            EXPECT_GE(fd, 0);
            int buffer = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
            EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            fds_.push_back(fd);
        }
        reader_ = std::thread([this] {
            char chunk[1024];
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                for (const int fd : fds_) {
                    const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                    if (got > 0) read_ += static_cast<std::size_t>(got);
                }
            }
        });
    }
    ~SlowReaders() {
        done_ = true;
        reader_.join();
        for (const int fd : fds_)
            ::close(fd);
    }
    std::size_t bytes_read() const { return read_; }

  private:
    std::vector<int> fds_;
    std::atomic<bool> done_{false};
    std::atomic<std::size_t> read_{0};
    std::thread reader_;
};

TEST_F(BridgeTest, slow_readers_of_the_script_share_its_bytes_and_calls_go_on) {
    const PackedFile* largest = nullptr;
    for (const PackedFile& file : packed_files())
        if (file.path != "/index.html" && (!largest || file.size > largest->size)) largest = &file;
    if (!largest) GTEST_SKIP() << "the interface was not built into this program";
    // One copy of the file for all of them, and a little for each reader's
    // worker; a copy each would be the file's size a reader.
    constexpr int kReaders = 150;
    const std::size_t bound = (std::size_t{16} << 20) + largest->size + kReaders * (256u << 10);
    ASSERT_GT(kReaders * largest->size, bound) << "the file is too small to tell";

    const std::size_t before = resident_bytes();
    std::atomic<std::size_t> peak{before};
    std::atomic<bool> done{false};
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak.load(), resident_bytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    {
        SlowReaders readers(bridge_->port(), largest->path, kReaders);
        // The calls go on while every reader is being written to.
        const auto deadline = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(5));
        while (readers.bytes_read() < kReaders * std::size_t{4096} &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            auto res = call(R"({"command": "app_info", "args": {}})", with_key());
            const auto took = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(res) << "call " << i;
            EXPECT_EQ(res->status, 200);
            EXPECT_LT(took, scaled(std::chrono::seconds(1))) << "call " << i;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_GT(readers.bytes_read(), std::size_t{0});
    }
    done = true;
    watch.join();
    EXPECT_LT(peak.load() - before, bound);
}

// The bridge's end of the connection from local_port, found among this
// process's descriptors; -1 when there is none.
int accepted_end(int bridge_port, int local_port) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_in own{}, peer{};
        socklen_t own_size = sizeof own, peer_size = sizeof peer;
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&own), &own_size) !=
                0 ||
            ::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peer_size) !=
                0 ||
            own.sin_family != AF_INET || peer.sin_family != AF_INET)
            continue;
        if (ntohs(own.sin_port) == bridge_port && ntohs(peer.sin_port) == local_port) {
            found = static_cast<int>(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

TEST_F(BridgeTest, accepted_connections_send_answers_without_waiting_to_gather_them) {
    // A kept-alive connection, as the page's: the answer's head and body must
    // not wait on each other for the browser's delayed acknowledgement.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(bridge_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string body = R"({"command": "app_info", "args": {}})";
    const std::string request = fmt::format(
        "POST /invoke HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n{}: {}\r\n"
        "Content-Type: application/json\r\nContent-Length: {}\r\n\r\n{}",
        bridge_->port(), kKeyHeader, key_header_value(key_), body.size(), body);
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    // The answer has come once its body has: the connection is accepted and open.
    std::string answer;
    char buffer[4096];
    while (answer.find(R"("steam":false})") == std::string::npos) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        ASSERT_GT(got, 0) << answer;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;

    sockaddr_in local{};
    socklen_t local_size = sizeof local;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size), 0);
    const int accepted = accepted_end(bridge_->port(), ntohs(local.sin_port));
    ASSERT_GE(accepted, 0);
    int nodelay = 0;
    socklen_t size = sizeof nodelay;
    ASSERT_EQ(::getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &nodelay, &size), 0);
    EXPECT_NE(nodelay, 0);
    ::close(fd);
}

TEST_F(BridgeTest, failures_come_back_as_json_texts) {
    struct Case {
        const char* body;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {R"({"command": "open_folder", "args": {"kind": "Logs"}})", 422, R"("no such folder")"},
        {R"({"command": "Roster", "args": {}})", 404, R"("Command Roster not found")"},
        {R"({"command": "set_settings"})", 422,
         R"("command set_settings missing required key settings")"},
        {R"({"args": {}})", 400, R"("a call needs a \"command\" text")"},
        {R"({"command": "app_info", "args": [1]})", 400,
         R"("a call's \"args\" must be an object")"},
        {"not json", 400, R"("a call must be a JSON object with a command and its args")"},
    };
    for (const auto& c : cases) {
        auto res = call(c.body, with_key());
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, c.status) << c.body;
        EXPECT_EQ(res->body, c.text) << c.body;
    }
}

TEST_F(BridgeTest, refuses_calls_without_the_key_from_other_origins_or_hosts) {
    testing::ShellFakes fakes;
    const std::string body = R"({"command": "quit_app", "args": {}})";
    std::string own_host = "127.0.0.1:" + std::to_string(bridge_->port());
    struct Case {
        httplib::Headers headers;
        const char* why;
    };
    const Case cases[] = {
        {{}, "no key"},
        {with_key("rX<]6k-Qe&2b}[o@4#Vy"), "wrong key"},
        {with_key(std::string(kKey) + "x"), "longer key"},
        {with_key(""), "empty key"},
        {{{"X-Tovrane-Key", kKey}}, "the key not in its header form"},
        {{{"X-Tovrane-Key", key_header_value(kKey) + "0"}}, "odd number of digits"},
        {{{"X-Tovrane-Key", key_header_value(kKey)}, {"Origin", "http://evil.example"}},
         "other origin"},
        {{{"X-Tovrane-Key", key_header_value(kKey)}, {"Origin", "null"}}, "opaque origin"},
        {{{"X-Tovrane-Key", key_header_value(kKey)}, {"Origin", "http://127.0.0.1:1"}},
         "other port"},
        {{{"X-Tovrane-Key", key_header_value(kKey)},
          {"Host", "evil.example:" + std::to_string(bridge_->port())}},
         "rebound name"},
        {{{"X-Tovrane-Key", key_header_value(kKey)}, {"Host", "127.0.0.1"}}, "host without port"},
    };
    for (const auto& c : cases) {
        auto res = call(body, c.headers);
        ASSERT_TRUE(res) << c.why;
        EXPECT_EQ(res->status, 403) << c.why;
    }
    // None of them reached the command.
    EXPECT_EQ(fakes.host->quits, 0);
    auto page = client_->Get("/", {{"Host", "attacker.example"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
}

// Every character of the key's alphabet, with a percent escape among them:
// the key must arrive exactly as made, never decoded on the way.
class BridgeKeyTest : public BridgeTest {
  protected:
    void SetUp() override {
        start_with(
            "%41%2F+0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
            ".-:+=^!/*?&<>()[]{}@%$#");
    }
};

TEST_F(BridgeKeyTest, a_key_with_percent_escapes_is_compared_exactly_as_sent) {
    auto res = call(R"({"command": "app_info"})", with_key());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The decoded look-alike is someone else's key.
    res = call(R"({"command": "app_info"})", with_key(std::string("A/") + key_.substr(6)));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
}

TEST_F(BridgeTest, quitting_through_the_bridge_reaches_the_host) {
    testing::ShellFakes fakes;
    auto res = call(R"({"command": "quit_app"})", with_key());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "null");
    EXPECT_EQ(fakes.host->quits, 1);
}

TEST_F(BridgeTest, serves_the_page_with_the_key_reader_but_never_the_key) {
    auto page = client_->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->body.find(kKey), std::string::npos);
    if (packed_files().empty()) {
        EXPECT_NE(page->body.find("The front end wasn't built"), std::string::npos);
    } else {
        EXPECT_NE(page->body.find("__TOVRANE_BRIDGE__"), std::string::npos);
        EXPECT_LT(page->body.find("__TOVRANE_BRIDGE__"), page->body.find("<script type"));
    }
    for (const PackedFile& file : packed_files()) {
        if (file.path == "/index.html") continue;
        // Packed bytes go out as they are to browsers that read brotli.
        auto packed = client_->Get(std::string(file.path), {{"Accept-Encoding", "gzip, br"}});
        ASSERT_TRUE(packed) << file.path;
        EXPECT_EQ(packed->get_header_value("Content-Encoding"), "br") << file.path;
        EXPECT_EQ(packed->get_header_value("Content-Type"), file.content_type) << file.path;
        EXPECT_EQ(packed->body, unpack(file).value()) << file.path;
        auto plain = client_->Get(std::string(file.path), {{"Accept-Encoding", "br;q=0"}});
        ASSERT_TRUE(plain) << file.path;
        EXPECT_FALSE(plain->has_header("Content-Encoding")) << file.path;
        EXPECT_EQ(plain->body, unpack(file).value()) << file.path;
    }
    auto missing = client_->Get("/no-such-file.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(bridge_->page_url().rfind(bridge_->origin() + "/#key=", 0), 0u);
    EXPECT_NE(bridge_->page_url().find("rX%3C%5D6k-Qe%262b%7D%5Bo%404%23Vz"), std::string::npos);
}

// Other requests hold every worker they may, and one more waits for a
// worker: a call is still answered at once, by a worker kept for calls. The
// cap is lowered for the test; the reserve is the bridge's own.
TEST(ConnectionWorkers, a_call_is_answered_while_other_requests_hold_every_worker_they_may) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> held{0};
        void hold() {
            ++held;
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return open; });
        }
        void open_all() {
            {
                std::lock_guard lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    } gate;
    std::promise<void> answered;
    constexpr int kOthers = 3;
    ConnectionWorkers workers(kOthers);
    // Opened before the workers are joined, however the test ends.
    const struct Opener {
        Gate& gate;
        ~Opener() { gate.open_all(); }
    } opener{gate};

    for (int i = 0; i < kOthers + 1; ++i)
        ASSERT_TRUE(workers.enqueue([&gate] { gate.hold(); }, false));
    const auto deadline = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(2));
    while (gate.held < kOthers && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(gate.held.load(), kOthers);

    ASSERT_TRUE(workers.enqueue([&answered] { answered.set_value(); }, true));
    EXPECT_EQ(answered.get_future().wait_for(scaled(std::chrono::seconds(2))),
              std::future_status::ready);
    EXPECT_EQ(gate.held.load(), kOthers) << "an other request went past its cap";
}

TEST(Bridge, listens_only_on_the_loopback_address) {
    Session session;
    Invoker invoker(game_commands(), session, 1);
    for (const char* host : {"0.0.0.0", "::", "192.168.1.10", "localhost", "127.0.0.2", ""}) {
        auto started = Bridge::start(invoker, kKey, {host, 0});
        ASSERT_FALSE(started) << host;
        EXPECT_EQ(started.error(),
                  fmt::format("the bridge listens only on 127.0.0.1, not {}", host));
    }
}

TEST(Bridge, a_stopped_bridge_ends_its_wait) {
    Session session;
    Invoker invoker(game_commands(), session, 1);
    auto started = Bridge::start(invoker, kKey);
    ASSERT_TRUE(started);
    (*started)->stop();
    (*started)->wait();
    httplib::Client client("127.0.0.1", (*started)->port());
    EXPECT_FALSE(client.Get("/"));
}

std::vector<std::uint8_t> brotli(std::string_view text) {
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

TEST(PackedFiles, are_found_by_path_and_unpack_to_their_bytes) {
    const std::string page = "<html><head><script type=\"module\" src=\"/a.js\"></script></head>";
    const std::string script = "console.log(1)";
    auto page_packed = brotli(page);
    auto script_packed = brotli(script);
    const PackedFile files[] = {
        {"/a.js", "text/javascript; charset=utf-8", script_packed, script.size()},
        {"/index.html", "text/html; charset=utf-8", page_packed, page.size()},
    };
    for (const char* path : {"/", "", "/index.html", "/?x=1", "/index.html#top"}) {
        const PackedFile* f = find_packed(files, path);
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ(f->path, "/index.html");
    }
    ASSERT_NE(find_packed(files, "/a.js"), nullptr);
    EXPECT_EQ(unpack(*find_packed(files, "/a.js")), script);
    for (const char* path : {"/b.js", "/A.js", "a.js", "/a.js/"})
        EXPECT_EQ(find_packed(files, path), nullptr) << path;

    // A file whose stored size disagrees is damaged, never half served.
    PackedFile damaged = files[0];
    damaged.size += 1;
    EXPECT_FALSE(unpack(damaged));

    EXPECT_EQ(insert_script(page, "x()"),
              "<html><head><script>x()</script><script type=\"module\" src=\"/a.js\"></script>"
              "</head>");
    EXPECT_EQ(insert_script("<head></head>", "x()"), "<head><script>x()</script></head>");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
