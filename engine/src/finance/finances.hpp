// The money a program starts with: the spending persona it keeps for good,
// the draws behind its first facilities, its opening reserves, how many
// boosters it begins with, and what a coach is paid. Pure arithmetic and
// draws; the seeding that stores them is the back end's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/rng.hpp"
#include "engine/words.hpp"
#include "engine/world/generation.hpp"

namespace tp {

enum class Persona : std::uint8_t { Builder, WinNow, Frugal };
inline constexpr int kPersonaCount = 3;
inline constexpr std::array<std::string_view, kPersonaCount> kPersonaTexts = {"builder", "win_now",
                                                                              "frugal"};
static_assert(words_fit<Persona>(kPersonaTexts));

constexpr std::string_view persona_text(Persona p) {
    return kPersonaTexts[static_cast<int>(p)];
}
// Any text but "builder" and "win_now" reads frugal, so no stored text is an
// error.
Persona parse_persona(std::string_view text);

// The generator of the seeding, made from the save's seed itself.
constexpr Rng finances_rng(std::uint64_t seed) {
    return rng_new(seed, kFinancesIncrement);
}

inline constexpr std::uint32_t kMaxFacilityAge = 17;

struct SeededFacility {
    std::uint8_t level = 0;  // 0..5
    std::int64_t opened_year = 0;
};

// Level around prestige / 20, then an age of 0 to 17 years: two draws in order.
SeededFacility seed_facility(std::int64_t prestige, std::int64_t year, Rng& rng);

// Every persona equally likely, whatever the prestige.
Persona draw_persona(Rng& rng);

std::int64_t opening_reserves(std::int64_t prestige);

// floor(max(prestige, 0) / 8) + 2
std::int64_t opening_booster_count(std::int64_t prestige);

// A coach's yearly pay from his mean rating, a whole number of thousands; a
// head coach earns two and a half times an assistant of the same ratings.
std::int64_t coach_salary(double mean_rating, CoachRole role);

}  // namespace tp
