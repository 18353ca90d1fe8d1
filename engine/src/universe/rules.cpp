// League rules: defaults, compact text and the checks of an edit.
#include "engine/universe/rules.hpp"

#include <fmt/core.h>

namespace tp {

// Writes a rule set as JSON, looks up tournament words and checks edited sets, with parsing and
// writing sharing kConferenceTournamentTexts so the two use the same words.
std::optional<ConferenceTournaments> parse_conference_tournaments(std::string_view text) {
    return member_of<ConferenceTournaments>(kConferenceTournamentTexts, text);
}

// The doubled braces print as single ones. Bools format as true and false, already valid JSON, so
// the tournament word is the one value needing quotes.
std::string rules_json(const Rules& r) {
    return fmt::format(
        "{{\"field\":{},\"automatic_bids\":{},\"conference_tournaments\":\"{}\","
        "\"hosting_standards\":{},\"conference_weekends\":{},\"midweek_games\":{},"
        "\"coach_firing\":{},\"conference_invites\":{},\"promotion\":{}}}",
        r.field, r.automatic_bids, conference_tournaments_text(r.conference_tournaments),
        r.hosting_standards, r.conference_weekends, r.midweek_games, r.coach_firing,
        r.conference_invites, static_cast<unsigned>(r.promotion));
}

// Tests run in a fixed order and the first failure's text is returned; an empty optional means the
// set passes.
std::optional<std::string> validate_league_rules(const Rules& r, std::uint64_t program_count) {
    if (r.field != 8 && r.field != 16 && r.field != 32 && r.field != 64)
        return fmt::format("a field of {} isn't supported", r.field);
    // A field of 64 passes the size test but stops here in a league of 60 programs.
    if (r.field > program_count)
        return fmt::format("a field of {} needs at least {} programs", r.field, r.field);
    if (r.conference_weekends < kMinConferenceWeekends ||
        r.conference_weekends > kMaxConferenceWeekends)
        return fmt::format("conference weekends run {}–{}", kMinConferenceWeekends,
                           kMaxConferenceWeekends);
    if (r.promotion > kMaxPromotion)
        return fmt::format("promotion moves at most {} teams a tier", kMaxPromotion);
    return std::nullopt;
}

}  // namespace tp
