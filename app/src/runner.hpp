// The command runner behind tools/run-commands: a script of calls, one JSON
// object a line ({"cmd": "...", "args": {...}}), each run through the invoke
// handler in turn, one answer a line ({"ok": ...} or {"err": "..."}). Tests
// and bug reports drive the back end with it exactly as the interface would.
#pragma once

#include <iosfwd>
#include <string_view>

#include "lib/invoke.hpp"

namespace tp {

// The answer line for one script line (without its line feed).
std::string run_script_line(std::string_view line, Invoker& invoker);

// Every command's argument keys, by command name:
// {"app_info": [], "log_error": ["message"], ...}. The interface's own table
// is checked against it.
json::Value command_table_json(const CommandTable& table);

// Runs every non-blank line of `in`, writing one answer line each.
void run_script(std::istream& in, std::ostream& out, Invoker& invoker);

}  // namespace tp
