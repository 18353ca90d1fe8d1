// The stage a game or bracket belongs to: the regular season or one of the
// postseason's rounds. Saves keep the texts; code holds the enum.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/words.hpp"

namespace tp {

enum class Stage : std::uint8_t { Regular, Conference, Regional, Super, Cws, Final };

inline constexpr std::array<std::string_view, 6> kStageTexts = {"regular", "conference", "regional",
                                                                "super",   "cws",        "final"};
static_assert(words_fit<Stage>(kStageTexts));

constexpr std::string_view stage_text(Stage s) {
    return kStageTexts[static_cast<std::size_t>(s)];
}

// A stored stage; any other text is no value.
constexpr std::optional<Stage> parse_stage(std::string_view text) {
    return member_of<Stage>(kStageTexts, text);
}

// The hooks the save's column reader and binder find a stage's word by.
constexpr std::optional<Stage> from_stored_text(std::type_identity<Stage>, std::string_view text) {
    return parse_stage(text);
}
constexpr std::string_view to_stored_text(Stage s) {
    return stage_text(s);
}

}  // namespace tp
