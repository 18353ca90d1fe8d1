// run-commands: runs a script of commands from standard input against the
// data folder named by the environment, printing one answer a line. Like the
// game, it holds the data folder while it runs and refuses to start, in one
// line on the error stream, while the game or another runner holds it. With
// --command-table it prints the command table (names and argument keys) as
// one JSON object instead and touches no file.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

#include "commands.hpp"
#include "host/leftovers.hpp"
#include "host/startup.hpp"
#include "lib/crash.hpp"
#include "lib/invoke.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "runner.hpp"

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::string_view(argv[1]) == "--command-table") {
            std::cout << tp::json::write(tp::command_table_json(tp::game_commands())) << '\n';
            return std::cout.flush() ? 0 : 1;
        }
        std::cerr << "usage: run-commands [--command-table] < script\n";
        return 2;
    }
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
    tp::finish_fault_reports();
    tp::install_fault_handler();
    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    tp::run_script(std::cin, std::cout, invoker);
    return 0;
}
