// run-commands: runs a script of commands from standard input against the
// data folder named by the environment, printing one answer a line. With
// --command-table it prints the command table (names and argument keys) as
// one JSON object instead and touches no file.
#include <iostream>
#include <string_view>

#include "commands.hpp"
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
    tp::set_data_dir(tp::find_data_dir());
    tp::finish_fault_reports();
    tp::install_fault_handler();
    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    tp::run_script(std::cin, std::cout, invoker);
    return 0;
}
