// The seven kinds of player award a season hands out, each with the one text
// that the save stores and the views send.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

enum class AwardKind : std::uint8_t {
    PlayerOfYear,
    PitcherOfYear,
    FreshmanOfYear,
    AllAmerican,
    AllConference,
    GoldGlove,
    SilverSlugger,
};
inline constexpr int kAwardKindCount = 7;

inline constexpr std::array<std::string_view, kAwardKindCount> kAwardKindTexts = {
    "player_of_year", "pitcher_of_year", "freshman_of_year", "all_american",
    "all_conference", "gold_glove",      "silver_slugger"};
static_assert(words_fit<AwardKind>(kAwardKindTexts));

constexpr std::string_view award_kind_text(AwardKind k) {
    return kAwardKindTexts[static_cast<std::size_t>(k)];
}

// Exact, case-sensitive; any other text is no kind, and the caller decides
// what that means.
constexpr std::optional<AwardKind> parse_award_kind(std::string_view text) {
    return member_of<AwardKind>(kAwardKindTexts, text);
}

}  // namespace tp
