// Ordering names as the interface's lists order them: letters by their
// alphabet with spaces, punctuation, symbols and digits before them in the
// root collation's order, then (at the full strength) accents, then case,
// lower first. A key holds one 16-bit weight a letter, then the accents and
// the cases, so comparing two keys byte by byte compares the names. ASCII
// weighs exactly as the root collation weighs it and the accented Latin
// letters fold to their letters; the order among different accents is the
// accents' code points, and any other letter weighs after every Latin one,
// by code point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tp {

// Primary ignores case and accents (the collator's "base" sensitivity);
// tertiary tells them apart as the default collator does.
enum class Strength : std::uint8_t { Primary, Tertiary };

std::string collation_key(std::string_view text, Strength strength = Strength::Primary);

}  // namespace tp
