// A save's league rules: field size, bids, conference tournaments, hosting,
// the conference calendar, midweek games, firing, invites and promotion.
// This file owns the record, its defaults, its compact JSON text and the
// checks an edited set must pass; reading the JSON text is the back end's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

enum class ConferenceTournaments : std::uint8_t { Standard, FourTeam, None };
inline constexpr std::array<std::string_view, 3> kConferenceTournamentTexts = {"standard",
                                                                               "four_team", "none"};
static_assert(words_fit<ConferenceTournaments>(kConferenceTournamentTexts));
constexpr std::string_view conference_tournaments_text(ConferenceTournaments t) {
    return kConferenceTournamentTexts[static_cast<int>(t)];
}
std::optional<ConferenceTournaments> parse_conference_tournaments(std::string_view text);

struct Rules {
    std::uint64_t field = 64;
    bool automatic_bids = true;
    ConferenceTournaments conference_tournaments = ConferenceTournaments::Standard;
    bool hosting_standards = true;
    std::int32_t conference_weekends = 10;
    bool midweek_games = true;
    bool coach_firing = true;
    bool conference_invites = true;
    std::uint8_t promotion = 0;

    bool operator==(const Rules&) const = default;
};

inline constexpr std::array<std::string_view, 9> kRulesKeys = {"field",
                                                               "automatic_bids",
                                                               "conference_tournaments",
                                                               "hosting_standards",
                                                               "conference_weekends",
                                                               "midweek_games",
                                                               "coach_firing",
                                                               "conference_invites",
                                                               "promotion"};

inline constexpr std::int32_t kMinConferenceWeekends = 6;
inline constexpr std::int32_t kMaxConferenceWeekends = 14;
inline constexpr std::uint8_t kMaxPromotion = 3;

// Compact JSON with the nine keys in order.
std::string rules_json(const Rules& rules);

// The first rule the set breaks for a league of `program_count` programs.
std::optional<std::string> validate_league_rules(const Rules& rules, std::uint64_t program_count);

}  // namespace tp
