// run-commands: runs a script of commands from standard input against the
// data folder named by the environment, printing one answer a line.
#include <iostream>

#include "commands.hpp"
#include "lib/crash.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "runner.hpp"

int main() {
    tp::set_data_dir(tp::find_data_dir());
    tp::finish_fault_reports();
    tp::install_fault_handler();
    tp::Session session;
    tp::Invoker invoker(tp::game_commands(), session);
    tp::run_script(std::cin, std::cout, invoker);
    return 0;
}
