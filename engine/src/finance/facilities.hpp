// The five facilities every program owns: their kinds in their fixed order,
// the word a save stores for each and the label the player reads; and the
// money model: what each level costs to build and to keep, how age wears a
// facility down, what it does at the level it still delivers, and what one
// more level would return at the gate. Reading facilities from a save is the
// back end's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

enum class FacilityKind : std::uint8_t { Stadium, Clubhouse, Indoor, DevCenter, Field };
inline constexpr int kFacilityKindCount = 5;

inline constexpr std::array<FacilityKind, kFacilityKindCount> kFacilityKinds = {
    FacilityKind::Stadium, FacilityKind::Clubhouse, FacilityKind::Indoor, FacilityKind::DevCenter,
    FacilityKind::Field};
inline constexpr std::array<std::string_view, kFacilityKindCount> kFacilityWords = {
    "stadium", "clubhouse", "indoor", "dev_center", "field"};
static_assert(words_fit<FacilityKind>(kFacilityWords));
inline constexpr std::array<std::string_view, kFacilityKindCount> kFacilityLabels = {
    "Stadium", "Clubhouse", "Indoor Practice Facility", "Player Development Center",
    "Field and Lighting"};
static_assert(words_fit<FacilityKind>(kFacilityLabels));

inline constexpr std::uint8_t kMaxFacilityLevel = 5;

constexpr std::string_view facility_word(FacilityKind k) {
    return kFacilityWords[static_cast<int>(k)];
}
constexpr std::string_view facility_label(FacilityKind k) {
    return kFacilityLabels[static_cast<int>(k)];
}

// Exact, case-sensitive; any other text is no kind.
constexpr std::optional<FacilityKind> parse_facility_kind(std::string_view text) {
    return member_of<FacilityKind>(kFacilityWords, text);
}

// One facility as the computations see it: age is a given year minus the
// year the current level opened (or the facility was last renovated).
struct FacilityState {
    FacilityKind kind = FacilityKind::Stadium;
    std::uint8_t level = 0;
    std::int64_t age = 0;
    bool operator==(const FacilityState&) const = default;
};

enum class FacilityCondition : std::uint8_t { New, Good, Dated, Worn };
inline constexpr std::array<std::string_view, 4> kConditionTexts = {"new", "good", "dated", "worn"};
static_assert(words_fit<FacilityCondition>(kConditionTexts));
constexpr std::string_view condition_text(FacilityCondition c) {
    return kConditionTexts[static_cast<std::size_t>(c)];
}

// New up to 2 years (a negative age included), good to 14, dated to 24.
constexpr FacilityCondition facility_condition(std::int64_t age) {
    if (age >= 25) return FacilityCondition::Worn;
    if (age >= 15) return FacilityCondition::Dated;
    if (age >= 3) return FacilityCondition::Good;
    return FacilityCondition::New;
}
// Levels lost to age: one from 15 years, two from 25.
constexpr std::uint8_t facility_wear(std::int64_t age) {
    return age >= 25 ? 2 : age >= 15 ? 1 : 0;
}
// What the facility delivers: its level less the wear, never below 0.
constexpr std::uint8_t effective_level(std::uint8_t level, std::int64_t age) {
    const std::uint8_t wear = facility_wear(age);
    return level > wear ? static_cast<std::uint8_t>(level - wear) : 0;
}

// The price of building `level` (1..5; above 5 reads as 5, 0 costs nothing).
std::int64_t level_cost(FacilityKind kind, std::uint8_t level);
// The sum of the costs of levels 1 to `level`.
std::int64_t facility_value(FacilityKind kind, std::uint8_t level);
// Three percent of the value a year.
std::int64_t facility_upkeep(FacilityKind kind, std::uint8_t level);
// The stadium's seats at a level (above 5 reads as 5).
std::int64_t stadium_seats(std::uint8_t level);

// A project costing more than this takes two seasons instead of one.
inline constexpr std::int64_t kOneSeasonBuildLimit = 3'000'000;
std::int64_t build_seasons(std::int64_t cost);
// A renovation keeps the level and costs 35% of the current level's price.
std::int64_t renovation_cost(FacilityKind kind, std::uint8_t level);

// What a facility does at an effective level; a kind fills one field at
// most. growth multiplies player development, appeal is recruiting points,
// ticket is the dollars added to the ticket price.
struct FacilityEffect {
    std::optional<double> growth;
    std::optional<std::int32_t> appeal;
    std::optional<double> ticket;
    bool operator==(const FacilityEffect&) const = default;
};
FacilityEffect facility_effect(FacilityKind kind, std::uint8_t effective);
// The development multiplier of the indoor facility and the development
// center: 0.84 at effective level 0, 1.0 at 2, 1.24 at 5.
double facility_growth(std::uint8_t effective);

// The gate of the program's current books, when they had home games.
struct FacilityGate {
    std::uint32_t home_games = 0;
    double demand = 0.0;  // fans who wanted a seat, per home game
    double fans = 0.0;    // fans who got one
    double price = 0.0;   // ticket price in dollars
};

// Game-day operations take this much of every ticket.
inline constexpr double kOperationsPerFan = 2.0;

// The stadium's fans seated by `level` beyond the seats of `below`, paying
// the ticket less operations, over the home games.
std::int64_t stadium_gate_gain(std::uint8_t below, std::uint8_t level, double home_games,
                               double demand, double price);
// What the field's lighting adds to the ticket line per effective level.
std::int64_t field_gate_gain(double home_games, double fans);

// The seasonal net return of building level + 1 at this gate (levels 0 to
// 4): the extra gate less the extra upkeep. None for the kinds the gate
// does not see (clubhouse, indoor, development center).
std::optional<std::int64_t> facility_payback(FacilityKind kind, std::uint8_t level,
                                             const FacilityGate& gate);

}  // namespace tp
