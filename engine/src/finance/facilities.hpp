// The five facilities every program owns: their kinds in their fixed order,
// the word a save stores for each and the label the player reads; and what
// age does to a facility: one level of wear from 15 years, two from 25.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tp {

enum class FacilityKind : std::uint8_t { Stadium, Clubhouse, Indoor, DevCenter, Field };
inline constexpr int kFacilityKindCount = 5;

inline constexpr std::array<FacilityKind, kFacilityKindCount> kFacilityKinds = {
    FacilityKind::Stadium, FacilityKind::Clubhouse, FacilityKind::Indoor, FacilityKind::DevCenter,
    FacilityKind::Field};
inline constexpr std::array<std::string_view, kFacilityKindCount> kFacilityWords = {
    "stadium", "clubhouse", "indoor", "dev_center", "field"};
inline constexpr std::array<std::string_view, kFacilityKindCount> kFacilityLabels = {
    "Stadium", "Clubhouse", "Indoor Practice Facility", "Player Development Center",
    "Field and Lighting"};

inline constexpr std::uint8_t kMaxFacilityLevel = 5;

constexpr std::string_view facility_word(FacilityKind k) {
    return kFacilityWords[static_cast<int>(k)];
}
constexpr std::string_view facility_label(FacilityKind k) {
    return kFacilityLabels[static_cast<int>(k)];
}

// Exact, case-sensitive; any other text is no kind.
constexpr std::optional<FacilityKind> parse_facility_kind(std::string_view text) {
    for (int i = 0; i < kFacilityKindCount; ++i)
        if (kFacilityWords[i] == text) return kFacilityKinds[i];
    return std::nullopt;
}

// One facility as the computations see it: age is a given year minus the
// year the current level opened (or the facility was last renovated).
struct FacilityState {
    FacilityKind kind = FacilityKind::Stadium;
    std::uint8_t level = 0;
    std::int64_t age = 0;
    bool operator==(const FacilityState&) const = default;
};

// Levels lost to age: one from 15 years, two from 25.
std::uint8_t facility_wear(std::int64_t age);
// What the facility delivers: its level less the wear, never below 0.
std::uint8_t effective_level(std::uint8_t level, std::int64_t age);

}  // namespace tp
