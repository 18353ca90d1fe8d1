// The interface's files as the build packed them into the program: each file
// brotli-compressed, found by its path ("/index.html"), with the content type
// it is served with. A build without the interface has no files and serves a
// page that says so instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tp {

struct PackedFile {
    std::string_view path;
    std::string_view content_type;
    std::span<const std::uint8_t> brotli;
    std::size_t size;  // unpacked
};

// Every packed file, ordered by path (generated at build time).
std::span<const PackedFile> packed_files();

// The file for a request path: "/" is the page; query and fragment ignored.
const PackedFile* find_packed(std::string_view path);
const PackedFile* find_packed(std::span<const PackedFile> files, std::string_view path);

std::expected<std::string, std::string> unpack(const PackedFile& file);

// The page served when the interface was not built into this program.
std::string_view missing_interface_page();

// The page with a script placed before its first script, so it runs before
// any of the page's own.
std::string insert_script(std::string_view page, std::string_view script);

}  // namespace tp
