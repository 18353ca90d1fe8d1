// The answer given to a job offer or to a conference invite: open until the
// user takes one, then accepted or declined. Saves keep the words; code
// holds the enum, so a word outside the set is damage wherever it is read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/words.hpp"

namespace tp {

enum class OfferStatus : std::uint8_t { Open, Accepted, Declined };

inline constexpr std::array<std::string_view, 3> kOfferStatusTexts = {"open", "accepted",
                                                                      "declined"};
static_assert(words_fit<OfferStatus>(kOfferStatusTexts));

// The hooks the save's column reader and binder find a status's word by.
constexpr std::optional<OfferStatus> from_stored_text(std::type_identity<OfferStatus>,
                                                      std::string_view text) {
    return member_of<OfferStatus>(kOfferStatusTexts, text);
}
constexpr std::string_view to_stored_text(OfferStatus s) {
    return kOfferStatusTexts[static_cast<std::size_t>(s)];
}

}  // namespace tp
