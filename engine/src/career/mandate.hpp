// What the user's job looks like while a season runs, in the game's words:
// the band a job-security value falls in, the verdict a grade reads as, and
// the tenure that decides how
// many season closes still protect the coach. The goal, expectation and pace
// are curves'; reading the save is the back end's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

enum class SecurityBand : std::uint8_t { Secure, Stable, HotSeat, Danger };
inline constexpr std::array<std::string_view, 4> kSecurityBandTexts = {"secure", "stable",
                                                                       "hot_seat", "danger"};
static_assert(words_fit<SecurityBand>(kSecurityBandTexts));
constexpr std::string_view security_band_text(SecurityBand b) {
    return kSecurityBandTexts[static_cast<int>(b)];
}

// 60 and above secure, 35 stable, 15 on the hot seat, below that in danger.
SecurityBand security_band(std::int32_t security);

enum class Verdict : std::uint8_t { Exceeded, Met, FellShort, Failed };
inline constexpr std::array<std::string_view, 4> kVerdictTexts = {"exceeded", "met", "fell_short",
                                                                  "failed"};
static_assert(words_fit<Verdict>(kVerdictTexts));
constexpr std::string_view verdict_text(Verdict v) {
    return kVerdictTexts[static_cast<int>(v)];
}

// 8 and above exceeded, -4 met, -12 fell short, below that (or no number) failed.
Verdict grade_verdict(double grade);

struct Tenure {
    std::int64_t seasons = 1;  // at this program, this one included
    std::int64_t grace = 2;    // season closes that still cannot cost him the job
};

// A coach without a hired year counts as hired this year.
Tenure coach_tenure(std::int64_t year, std::optional<std::int64_t> hired_year);

}  // namespace tp
