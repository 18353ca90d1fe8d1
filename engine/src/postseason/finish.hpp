// How far a program got in a season. The last series' stage is "final" while the finish of playing
// in it is "finals": the two words are never interchangeable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/stage.hpp"

namespace tp {

enum class Finish : std::uint8_t { None, Conference, Regional, Super, Cws, Finals, Champion };
inline constexpr std::array<std::string_view, 7> kFinishTexts = {
    "none", "conference", "regional", "super", "cws", "finals", "champion"};
constexpr std::string_view finish_text(Finish f) {
    return kFinishTexts[static_cast<int>(f)];
}

// The finish reached by playing in a stage: none for the regular season.
Finish stage_finish(Stage stage);
// The same for a stage's text; any other text reaches none.
Finish stage_finish(std::string_view stage);

// A stored finish; any other text is no value, which readers take as none.
std::optional<Finish> parse_finish(std::string_view text);

}  // namespace tp
