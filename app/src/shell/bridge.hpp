// The loopback bridge: the packed interface and the command layer over HTTP
// on 127.0.0.1, for machines without a display (a browser on the same
// machine opens it). It never listens on another address. Every call needs
// the run's invoke key, which reaches the page through the address's
// fragment only (browsers never send the fragment), and every request must
// name the bridge itself as its Host and, when it has one, its Origin, so a
// web page elsewhere can neither call it nor read it through a rebound name.
//
// Calls: POST /invoke with the header "X-Tovrane-Key" holding the key as
// lower-case hex (the server library decodes percent escapes in header
// values, and the key's alphabet holds '%'), and the body
// {"command": "<name>", "args": {...}}; 200 and the answer as JSON, or a
// refusal status with the failure text as a JSON string.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace tp {

class Invoker;

inline constexpr std::string_view kBridgeHost = "127.0.0.1";
inline constexpr std::string_view kKeyHeader = "X-Tovrane-Key";

// The key as the page sends it in the header: two hex digits a byte.
std::string key_header_value(std::string_view key);

struct BridgeOptions {
    std::string host{kBridgeHost};
    int port = 0;  // 0: any free port
};

class Bridge {
  public:
    // Binds and starts serving on a thread of its own.
    static std::expected<std::unique_ptr<Bridge>, std::string> start(Invoker& invoker,
                                                                     std::string key,
                                                                     BridgeOptions options = {});
    ~Bridge();  // stops and waits

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string origin() const;
    // The address to open: the page, with the key in the fragment.
    std::string page_url() const;

    // Ends serving; safe from any thread, a handler's included.
    void stop();
    // Ends serving once the answers being written have gone out (quitting
    // from the page still gets its answer), or within two seconds.
    void stop_after_answers();
    // Waits until serving has ended.
    void wait();

    struct State;

  private:
    explicit Bridge(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// The script the bridge puts into its page: takes the key from the
// fragment (keeping it for reloads of this tab) and clears the address bar.
std::string bridge_page_script();

}  // namespace tp
