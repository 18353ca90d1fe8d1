// Boosters, the named donors of a program: the wish each one holds for the
// program (with the key a save stores), how a new booster's wish is chosen
// from the program's prestige and facilities, the backgrounds an ordinary
// booster is drawn from, and what he can give. Storing boosters, and how
// they react to a season, belong to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/rng.hpp"
#include "engine/finance/facilities.hpp"

namespace tp {

struct WishBuild {
    FacilityKind kind = FacilityKind::Stadium;
    bool operator==(const WishBuild&) const = default;
};
struct WishConferenceTitle {
    bool operator==(const WishConferenceTitle&) const = default;
};
struct WishPostseason {
    bool operator==(const WishPostseason&) const = default;
};
struct WishCws {
    bool operator==(const WishCws&) const = default;
};
struct WishWins {
    std::uint32_t wins = 0;
    bool operator==(const WishWins&) const = default;
};

using Wish = std::variant<WishBuild, WishConferenceTitle, WishPostseason, WishCws, WishWins>;

// "project:stadium", "conference_title", "postseason", "cws", "wins:38".
std::string wish_key(const Wish& wish);

using FacilityLevel = std::pair<FacilityKind, std::uint8_t>;

// One uniform decides; below 0.4 a facility is drawn by how far it is from
// the top level, when any is.
Wish choose_wish(std::int64_t prestige, std::span<const FacilityLevel> facilities, Rng& rng);

inline constexpr std::size_t kBoosterBackgroundCount = 30;

// The background lines with "{state}" replaced by the program's state.
std::array<std::string, kBoosterBackgroundCount> booster_backgrounds(std::string_view state);

// A whole number of thousands of dollars: one normal draw scales a base
// that grows with prestige.
std::int64_t booster_capacity(std::int64_t prestige, Rng& rng);

}  // namespace tp
