// Text helpers for user-written names: walking UTF-8 one scalar value at a
// time, Unicode white space for trimming, full lower-casing for comparing
// school names, and ASCII-only folding where a key must only ignore A to Z.
// Bytes that are not valid UTF-8 are read as U+FFFD one byte at a time, so no
// input can stop a walk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tp {

// Decodes the scalar value starting at `pos` and moves `pos` past it.
char32_t next_scalar(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t c);

bool is_white_space(char32_t c);
// U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t c);
bool is_only_white_space(std::string_view text);
std::string_view trim_white_space(std::string_view text);
std::size_t scalar_count(std::string_view text);
bool holds_control(std::string_view text);
bool is_valid_utf8(std::string_view text);

// Full Unicode lower case (one letter may become several), with the
// word-final form of capital sigma.
std::string unicode_lower(std::string_view text);
// Inline: a long list lowers every name a letter at a time.
constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ascii_lower(std::string_view text);
bool ascii_iequal(std::string_view a, std::string_view b);

namespace unicode_detail {
struct LowerEntry {
    char32_t from;
    char32_t to[3];
};
extern const LowerEntry kLowerTable[];
extern const std::size_t kLowerTableSize;
extern const char32_t kWhiteSpace[];
extern const std::size_t kWhiteSpaceSize;
}  // namespace unicode_detail

}  // namespace tp
