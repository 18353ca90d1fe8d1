// UTF-8 walking and the Unicode properties the universe checks need. The
// tables live in unicode_tables.cpp, generated from the Unicode database.
#include "engine/unicode.hpp"

#include <algorithm>

namespace tp {

namespace {

// Stands in for a byte that does not decode.
constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The binary search needs the table sorted by `from`. Null means the character has no entry and
// stays as it is when lowered.
const unicode_detail::LowerEntry* find_lower(char32_t c) {
    const auto* end = unicode_detail::kLowerTable + unicode_detail::kLowerTableSize;
    const auto* it = std::lower_bound(unicode_detail::kLowerTable, end, c,
                                      [](const auto& e, char32_t v) { return e.from < v; });
    return (it != end && it->from == c) ? it : nullptr;
}

// Cased letters, near enough for the final-sigma rule: anything with a
// lower-case mapping, or the target of one.
bool looks_cased(char32_t c) {
    if (find_lower(c)) return true;
    if ((c >= 'a' && c <= 'z')) return true;
    if (c < 0x80) return false;
    // The table is ordered by `from`, so finding a target takes a full scan. Only mappings to a
    // single character count here.
    for (std::size_t i = 0; i < unicode_detail::kLowerTableSize; ++i)
        if (unicode_detail::kLowerTable[i].to[0] == c && unicode_detail::kLowerTable[i].to[1] == 0)
            return true;
    return false;
}

}  // namespace

// Needs `pos` inside the text, since the lead byte is read unchecked. It gives the length and the
// top bits, and each following byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC.
char32_t next_scalar(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    // The smallest value that needs this length; anything lower is an overlong form, such as C0 80
    // for zero.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (pos + len > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(b)) {
            // Moves one byte, not `i`, so the byte that broke the sequence is read again: E2 41 42
            // gives U+FFFD, then A, then B.
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, values past the Unicode range and surrogates are well-formed bit patterns
    // but not scalar values.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return c;
}

// Does not check its input: the caller must pass a scalar value. U+03C2 takes the two-byte branch
// and becomes CF 82.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_white_space(char32_t c) {
    // Tab to carriage return covers the five ASCII controls that count as white space; ASCII text
    // skips the table search.
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return std::find(unicode_detail::kWhiteSpace,
                     unicode_detail::kWhiteSpace + unicode_detail::kWhiteSpaceSize,
                     c) != unicode_detail::kWhiteSpace + unicode_detail::kWhiteSpaceSize;
}

bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// Empty text counts as only white space too.
bool is_only_white_space(std::string_view text) {
    return trim_white_space(text).empty();
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // Decodes from a copy, so `start` moves only once the character proves to be white space.
        std::size_t next = start;
        if (!is_white_space(next_scalar(text, next))) break;
        start = next;
    }
    std::size_t end = text.size();
    while (end > start) {
        // Back to the first byte of the last scalar value.
        std::size_t first = end - 1;
        // UTF-8 has at most four bytes to a character, so this steps back three at most and stays
        // clear of the part already trimmed in front. U+3000, stored as E3 80 80, is found after
        // two steps.
        while (first > start && end - first < 4 && is_continuation(text[first]))
            --first;
        std::size_t pos = first;
        const char32_t c = next_scalar(text, pos);
        // A stray byte (pos short of end) is no white space either.
        if (pos != end || !is_white_space(c)) break;
        end = first;
    }
    return text.substr(start, end - start);
}

// A bad byte counts as one: a lone E2 82 counts as two.
std::size_t scalar_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n)
        next_scalar(text, pos);
    return n;
}

// Must decode first: continuation bytes share the range 80 to 9F with the upper controls, so a
// byte test would flag ordinary letters.
bool holds_control(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (is_control(next_scalar(text, pos))) return true;
    return false;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = next_scalar(text, pos);
        // A real U+FFFD takes three bytes; the stand-in for a bad byte takes one.
        if (c == kReplacement && pos - at == 1) return false;
    }
    return true;
}

// Bad bytes come out as U+FFFD, so the result is valid UTF-8 but may be longer than the input.
std::string unicode_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        // Handled before the table, which cannot tell where a word ends. Only the direct
        // neighbours are looked at, and a sigma at the start of the text gets the ordinary form
        // because `previous` begins as 0.
        if (c == 0x3A3) {
            // Capital sigma ends a word as the final form.
            std::size_t after = pos;
            const bool followed = after < text.size() && looks_cased(next_scalar(text, after));
            append_utf8(out, (looks_cased(previous) && !followed) ? 0x3C2 : 0x3C3);
        } else if (const auto* e = find_lower(c)) {
            // Unused slots of the mapping hold 0 and are skipped.
            for (char32_t t : e->to)
                if (t) append_utf8(out, t);
        } else {
            append_utf8(out, c);
        }
        // Keeps the character as read, not its lowered form; looks_cased accepts both.
        previous = c;
    }
    return out;
}

// Bytes of multi-byte characters lie outside A to Z, so they pass through and the length stays the
// same.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
    // Folding swaps one byte for one byte, so texts of different length cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace tp
