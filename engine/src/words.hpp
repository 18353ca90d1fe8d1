// The check that ties a table of words to its enum: one word for every member,
// none empty and, for stored words, none twice. A member added without its
// word, a word left out of the braces, or a count not raised with the enum
// fails to build instead of reading past the table or answering "".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace tp {

// Whether `V` is one of its enum's members: the compiler prints a member by
// its name and any other value as a cast, "(tp::Position)11".
template <auto V>
consteval bool names_a_member() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const std::size_t at = f.rfind("V = ");
    return at != std::string_view::npos && at + 4 < f.size() && f[at + 4] != '(';
}

// Whether the members of `E` are exactly 0 .. N-1, as an enum listed without
// values is.
template <class E, std::size_t N>
requires std::is_enum_v<E>
consteval bool has_members() {
    return N > 0 && names_a_member<static_cast<E>(N - 1)>() && !names_a_member<static_cast<E>(N)>();
}

enum class Repeats : std::uint8_t { Refused, Allowed };

// Every word given; stored words also never twice, so reading a word back
// finds its one member.
template <std::size_t N>
consteval bool words_given(const std::array<std::string_view, N>& words,
                           Repeats repeats = Repeats::Refused) {
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i].empty()) return false;
        if (repeats == Repeats::Refused)
            for (std::size_t j = 0; j < i; ++j)
                if (words[j] == words[i]) return false;
    }
    return true;
}

// One word for each member of `E`, every one given.
template <class E, std::size_t N>
consteval bool words_fit(const std::array<std::string_view, N>& words,
                         Repeats repeats = Repeats::Refused) {
    return has_members<E, N>() && words_given(words, repeats);
}

// The member whose word `text` is, exactly; any other text is none, and the
// caller decides what that means (for a stored word, a damaged save).
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> member_of(std::span<const std::string_view> words,
                                     std::string_view text) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace tp
