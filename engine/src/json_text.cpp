#include "engine/json_text.hpp"

#include <fmt/core.h>

namespace tp {

namespace {

bool plain(char c) {
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
}

}  // namespace

void append_json_quoted(std::string& out, std::string_view text) {
    out += '"';
    // Runs of plain characters go in whole: most texts are one run, and a
    // long answer writes hundreds of thousands of them.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && plain(text[run]))
            ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size()) break;
        switch (const char c = text[run]) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        }
        i = run + 1;
    }
    out += '"';
}

}  // namespace tp
