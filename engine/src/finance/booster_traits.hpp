// Boosters, the named donors of a program: the wish each one holds for the
// program (with the key a save stores and the text the player reads), how a
// new booster's wish is chosen from the program's prestige and facilities,
// the backgrounds an ordinary booster is drawn from, the line a former
// player's background reads, and what a booster can give. Storing boosters,
// and how they react to a season, belong to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/finance/facilities.hpp"
#include "engine/rng.hpp"
#include "engine/stats/award_kind.hpp"
#include "engine/types.hpp"
#include "engine/universe/universe.hpp"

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
// The key read back; any other text (another case, a sign, a number beyond
// 32 bits, an unknown facility) is no wish.
std::optional<Wish> parse_wish(std::string_view text);
// "Build: Stadium", "Win the conference", "Make the NCAA tournament",
// "Reach Omaha", "Win 38 games". Screens name the postseason by the save.
std::string wish_text(const Wish& wish);
// The same with the save's naming of the postseason ("Make the {playoff}")
// and of the championship series trip ("Reach {series_trip}").
std::string wish_text(const Wish& wish, const Naming& naming);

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

// One award a former player won at the program.
struct AlumniAward {
    std::string abbrev;  // the conference's abbreviation; empty for a national award
    std::int64_t year = 0;
    bool national = false;
    AwardKind kind = AwardKind::PlayerOfYear;
    std::uint8_t team = 0;  // 1..3 for team awards
};

// "National Player of the Year", "ESC Gold Glove", "All-American", "All-ESC".
std::string award_title(const AlumniAward& award);

// "Shortstop, 2031–34." and, with awards, the best of them by points (then
// by how often it was won): " Two-time All-American." or " 2033 ESC Player of
// the Year."
std::string alumni_background(Position position, std::int64_t first_year, std::int64_t last_year,
                              std::span<const AlumniAward> awards);

// An ordinary booster's capacity for the same draw, raised by up to half for
// the best-remembered players (`score` 0..1). One normal draw.
std::int64_t alumni_capacity(std::int64_t prestige, double score, Rng& rng);

}  // namespace tp
