// tovrane-bridge: the game for machines without a display. Serves the packed
// interface and the commands on 127.0.0.1 and prints the address to open in
// a browser on this machine; `quit_app` from the interface ends it. An
// optional argument picks the port (any free one by default). Tests may fix
// the run's key with --test-invoke-key=KEY, to try keys that a random draw
// seldom makes. While the game runs on the data folder, a second bridge
// says so and exits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "commands.hpp"
#include "host/leftovers.hpp"
#include "host/shell_host.hpp"
#include "host/startup.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "shell/bridge.hpp"
#include "year/saves.hpp"

namespace {

// There is no window to put into full screen; quitting stops the server.
class BridgeHost : public tp::ShellHost {
  public:
    explicit BridgeHost(tp::Bridge& bridge) : bridge_(bridge) {}
    std::expected<void, std::string> set_fullscreen(bool) override { return {}; }
    bool quit() override {
        bridge_.stop_after_answers();
        return true;
    }

  private:
    tp::Bridge& bridge_;
};

[[noreturn]] void fatal(const std::string& text) {
    std::fprintf(stderr, "tovrane-bridge: %s\n", text.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    tp::BridgeOptions options;
    std::string fixed_key;
    bool port_given = false;
    constexpr std::string_view kKeyFlag = "--test-invoke-key=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with(kKeyFlag)) {
            fixed_key = arg.substr(kKeyFlag.size());
            if (fixed_key.empty()) fatal("the test key can't be empty");
            continue;
        }
        if (port_given) fatal("usage: tovrane-bridge [port]");
        char* end = nullptr;
        long port = std::strtol(argv[i], &end, 10);
        if (!*argv[i] || *end || port < 0 || port > 65535) fatal("the port must be 0 to 65535");
        options.port = static_cast<int>(port);
        port_given = true;
    }
    auto key = fixed_key.empty() ? tp::make_invoke_key()
                                 : std::expected<std::string, std::string>(fixed_key);
    if (!key) fatal(key.error());

    // Before anything reads or writes the data folder: a second copy of the
    // game leaves it as it found it.
    auto claim = tp::claim_data_dir(tp::find_data_dir());
    if (!claim) fatal(claim.error());
    if (claim->folder) tp::remove_interrupted_writes(*claim->folder);

    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    tp::setup_hook(*claim, tp::FaultHandler::Install);

    auto bridge = tp::Bridge::start(invoker, *key, options);
    if (!bridge) fatal(bridge.error());
    tp::set_shell_host(std::make_shared<BridgeHost>(**bridge));
    std::printf(
        "Tovrane Pellmaw is running. Open this address in a browser on this machine:\n"
        "  %s\n",
        (*bridge)->page_url().c_str());
    std::fflush(stdout);
    (*bridge)->wait();
    tp::set_shell_host(nullptr);
    // Quitting closes the open save as closing it does: what it keeps of
    // the reads goes into it.
    (void)tp::close_save_command(session);
    return 0;
}
