// Looking up and unpacking the packed interface.
#include "host/packed_ui.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace tp {

// Turns a request path into an entry of the packed table by binary search and decompresses that
// entry on demand. The search relies on the table being sorted by path, and it answers null when
// no entry matches, so a caller checks that before unpacking. A fallback page and the insertion of
// a script into a page's text stand beside it.
const PackedFile* find_packed(std::span<const PackedFile> files, std::string_view path) {
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path == "/") path = "/index.html";
    auto it = std::lower_bound(files.begin(), files.end(), path,
                               [](const PackedFile& f, std::string_view p) { return f.path < p; });
    if (it == files.end() || it->path != path) return nullptr;
    return &*it;
}

const PackedFile* find_packed(std::string_view path) {
    return find_packed(packed_files(), path);
}

std::expected<std::string, std::string> unpack(const PackedFile& file) {
    std::string out(file.size, '\0');
    std::size_t size = out.size();
    // size goes in as the room in out and comes back as the bytes written, so a stream that ends
    // early decodes successfully but fails the size comparison.
    auto rc = BrotliDecoderDecompress(file.brotli.size(), file.brotli.data(), &size,
                                      reinterpret_cast<std::uint8_t*>(out.data()));
    if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != file.size)
        return std::unexpected("the packed file " + std::string(file.path) + " is damaged");
    return out;
}

std::string_view missing_interface_page() {
    return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<title>Tovrane Pellmaw</title></head>\n<body style=\"font-family: sans-serif; "
           "margin: 3em\"><h1>Tovrane Pellmaw</h1>\n<p>The front end wasn't built into this "
           "program. Build it with <code>npm run build</code> in <code>ui/</code>, then build "
           "the program again.</p></body></html>\n";
}

std::string insert_script(std::string_view page, std::string_view script) {
    std::string tag = "<script>" + std::string(script) + "</script>";
    // In "<head><script src=x>" this finds offset 6, and the new tag goes in there; without a
    // script the end of the head serves, and without either the page's start.
    auto at = page.find("<script");
    if (at == std::string_view::npos) at = page.find("</head>");
    if (at == std::string_view::npos) return tag + std::string(page);
    return std::string(page.substr(0, at)) + tag + std::string(page.substr(at));
}

}  // namespace tp
