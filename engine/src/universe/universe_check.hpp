// The rules a universe meets before a save is built from it or it is written
// to the library: usable naming texts, a name, a schedulable program count,
// well-formed conferences and complete, unique, mapped programs each in a
// conference of at least four. Each check reports the first problem only.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "engine/universe/universe.hpp"

namespace tp {

inline constexpr std::size_t kNamingMaxChars = 100;
inline constexpr std::size_t kAbbrevMaxChars = 10;
inline constexpr std::size_t kMinPrograms = 8;
inline constexpr std::size_t kMaxPrograms = 512;
inline constexpr std::size_t kMinConferencePrograms = 4;
inline constexpr int kMaxPrestige = 99;

std::expected<void, Problem> check_conference(const Conference& conference);
std::expected<void, Problem> check_program(const Program& program);
std::expected<void, Problem> validate_universe(const Universe& universe);

// "#" and six hexadecimal digits, either case.
bool is_color(std::string_view text);
// The shortest decimal that reads back as the same double, never with an
// exponent or a trailing ".0" (95.5, -200, 100).
std::string shortest_decimal(double value);

}  // namespace tp
