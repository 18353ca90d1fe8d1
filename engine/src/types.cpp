#include "engine/types.hpp"

#include <fmt/core.h>

namespace tp {

namespace {

// The message is only written for a text that matches nothing: loaders parse
// every stored position of a league, and nearly all of them match.
template <class E, std::size_t N>
std::expected<E, std::string> find_text(const std::array<std::string_view, N>& texts,
                                        std::string_view text, std::string_view message) {
    if (const auto found = member_of<E>(texts, text)) return *found;
    return std::unexpected(fmt::format(fmt::runtime(message), text));
}

}  // namespace

std::expected<Position, std::string> parse_position(std::string_view text) {
    return find_text<Position>(kPositionTexts, text, "unknown position: {}");
}

std::expected<Phase, std::string> parse_phase(std::string_view text) {
    return find_text<Phase>(kPhaseTexts, text, "unknown phase '{}'");
}

std::expected<Grade, std::string> parse_grade(std::string_view text) {
    return find_text<Grade>(kGradeTexts, text, "unknown grade: {}");
}

}  // namespace tp
