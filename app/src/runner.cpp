// Reading script lines and writing answer lines.
#include "runner.hpp"

#include <istream>
#include <ostream>
#include <string>

namespace tp {

namespace {

std::string answer_line(const Answer& answer) {
    json::Value line;
    if (answer)
        line.add("ok", *answer);
    else
        line.add("err", answer.error());
    return json::write(line);
}

}  // namespace

std::string run_script_line(std::string_view line, Invoker& invoker) {
    auto call = json::parse(line);
    if (!call) return answer_line(std::unexpected("unreadable line: " + call.error().text()));
    const json::Value* cmd = call->find("cmd");
    if (!cmd || cmd->kind() != json::Kind::String)
        return answer_line(std::unexpected(std::string("a line needs a \"cmd\" text")));
    // As over the bridge: null stands for no arguments, and anything else
    // that is not an object is refused before a command without keys could
    // run on it.
    const json::Value* args = call->find("args");
    if (args && !args->is_null() && args->kind() != json::Kind::Object)
        return answer_line(std::unexpected(std::string("a call's \"args\" must be an object")));
    return answer_line(invoker.call(
        cmd->as_string(), args && !args->is_null() ? *args : json::Value(json::Object{})));
}

json::Value command_table_json(const CommandTable& table) {
    json::Value out = json::Object{};
    for (const auto& [name, command] : table.all()) {
        json::Array keys;
        for (const std::string& key : command.keys)
            keys.emplace_back(key);
        out.add(name, std::move(keys));
    }
    return out;
}

void run_script(std::istream& in, std::ostream& out, Invoker& invoker) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << run_script_line(line, invoker) << '\n' << std::flush;
    }
}

}  // namespace tp
