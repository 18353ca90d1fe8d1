// How far a program got in a season. The last series' stage is "final" while the finish of playing
// in it is "finals": the two words are never interchangeable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/stage.hpp"
#include "engine/words.hpp"

namespace tp {

enum class Finish : std::uint8_t { None, Conference, Regional, Super, Cws, Finals, Champion };
inline constexpr std::array<std::string_view, 7> kFinishTexts = {
    "none", "conference", "regional", "super", "cws", "finals", "champion"};
static_assert(words_fit<Finish>(kFinishTexts));
constexpr std::string_view finish_text(Finish f) {
    return kFinishTexts[static_cast<int>(f)];
}

// The finish reached by playing in a stage: none for the regular season.
Finish stage_finish(Stage stage);

// A stored finish; any other text is no value, which the season readers
// take as none.
std::optional<Finish> parse_finish(std::string_view text);

// The hooks the save's column reader and binder find a finish's word by.
inline std::optional<Finish> from_stored_text(std::type_identity<Finish>, std::string_view text) {
    return parse_finish(text);
}
constexpr std::string_view to_stored_text(Finish f) {
    return finish_text(f);
}

}  // namespace tp
