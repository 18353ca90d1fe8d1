// pack-ui: packs the interface's build (ui/dist) into a C++ source for the
// program: every file brotli-compressed, with its path and content type. A
// missing folder gives an empty table. The output carries a signature of the
// inputs and is left untouched when they have not changed, so builds that
// do not touch the interface recompile nothing.
#include <brotli/encode.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content_type.hpp"

namespace fs = std::filesystem;

namespace {

struct Input {
    std::string path;  // "/index.html"
    std::string bytes;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint64_t fnv1a(std::uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string compress(const std::string& bytes) {
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    if (size == 0) size = bytes.size() + 1024;
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               &size, reinterpret_cast<std::uint8_t*>(out.data()))) {
        std::fprintf(stderr, "pack-ui: brotli failed\n");
        std::exit(1);
    }
    out.resize(size);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack-ui <dist folder> <output.cpp>\n");
        return 2;
    }
    fs::path dist = argv[1];
    fs::path output = argv[2];

    std::vector<Input> inputs;
    std::error_code ec;
    if (fs::is_directory(dist, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(dist)) {
            if (!entry.is_regular_file()) continue;
            std::string rel = fs::relative(entry.path(), dist).generic_string();
            inputs.push_back({"/" + rel, read_file(entry.path())});
        }
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const Input& a, const Input& b) { return a.path < b.path; });

    // The version changes whenever the generated text does, so old output is rewritten.
    std::uint64_t h = fnv1a(0xcbf29ce484222325ULL, "pack-ui 2");
    for (const Input& in : inputs) {
        h = fnv1a(h, in.path);
        h = fnv1a(h, std::string_view("\0", 1));
        h = fnv1a(h, in.bytes);
        h = fnv1a(h, std::to_string(in.bytes.size()));
    }
    std::string signature = fmt::format("// pack-ui signature {:016x}\n", h);
    {
        std::ifstream old(output, std::ios::binary);
        std::string first;
        if (old && std::getline(old, first) && first + "\n" == signature) return 0;
    }

    std::string text = signature;
    text +=
        "// Generated from the interface's build; do not edit.\n#include \"host/packed_ui.hpp\"\n\n"
        "namespace tp {\n\n";
    if (inputs.empty()) {
        text += "std::span<const PackedFile> packed_files() { return {}; }\n";
    } else {
        text += "namespace {\n\n";
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            std::string packed = compress(inputs[i].bytes);
            text += fmt::format("const std::uint8_t file{}[] = {{", i);
            for (std::size_t b = 0; b < packed.size(); ++b) {
                if (b % 20 == 0) text += "\n   ";
                text += fmt::format(" {},", static_cast<unsigned char>(packed[b]));
            }
            text += fmt::format("\n}};\n\n");
        }
        text += "const PackedFile kFiles[] = {\n";
        for (std::size_t i = 0; i < inputs.size(); ++i)
            text += fmt::format("    {{\"{}\", \"{}\", file{}, {}}},\n", inputs[i].path,
                                tp::content_type_for(inputs[i].path), i, inputs[i].bytes.size());
        text +=
            "};\n\n}  // namespace\n\n"
            "std::span<const PackedFile> packed_files() { return kFiles; }\n";
    }
    text += "\n}  // namespace tp\n";

    fs::path temp = output;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "pack-ui: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    fs::rename(temp, output);
    std::printf("pack-ui: %zu files\n", inputs.size());
    return 0;
}
