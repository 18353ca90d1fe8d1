// run-commands: runs a script of commands from standard input against the
// data folder named by the environment, printing one answer a line. Like the
// game, it holds the data folder while it runs and refuses to start, in one
// line on the error stream, while the game or another runner holds it.
#include <cstdio>
#include <iostream>
#include <optional>

#include "commands.hpp"
#include "leftovers.hpp"
#include "lib/crash.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "lib/startup.hpp"
#include "platform/data_dir.hpp"
#include "runner.hpp"

int main() {
    const auto data = tp::find_data_dir();
    std::optional<tp::FolderLock> lock;
    if (data) {
        auto held = tp::lock_data_dir(*data);
        if (!held) {
            std::fprintf(stderr, "run-commands: %s\n", held.error().c_str());
            return 1;
        }
        lock = std::move(*held);
        tp::remove_interrupted_writes(*data);
    }
    tp::set_data_dir(data);
    tp::install_fault_handler();
    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    tp::run_script(std::cin, std::cout, invoker);
    return 0;
}
