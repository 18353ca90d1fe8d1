// League rules in and out of the game row.
#include "store/rules.hpp"

#include "engine/check.hpp"
#include "store/game_row.hpp"

namespace tp {

using json::Field;
using json::into;
using json::Presence;

// Starts from a default Rules and lets the fields present overwrite it. Each key is marked
// Defaulted, so rules stored before a key existed can still be read.
json::Decoded<Rules> read_rules(const json::Value& v, json::Source source) {
    Rules r;
    // The enum is stored as a word, so it needs a reader of its own: a value that is no string and
    // a word outside the list give different errors.
    auto tournaments = [&r](const json::Value& value) -> std::optional<json::Error> {
        if (value.kind() != json::Kind::String)
            return json::invalid_type(value, "enum ConferenceTournaments");
        auto t = parse_conference_tournaments(value.as_string());
        if (!t)
            return json::unknown_variant(value.as_string(), kConferenceTournamentTexts, value.end);
        r.conference_tournaments = *t;
        return std::nullopt;
    };
    // These entries write straight into `r`, which must outlive the read_record call.
    const Field fields[] = {
        {"field", Presence::Defaulted, into(r.field)},
        {"automatic_bids", Presence::Defaulted, into(r.automatic_bids)},
        {"conference_tournaments", Presence::Defaulted, tournaments},
        {"hosting_standards", Presence::Defaulted, into(r.hosting_standards)},
        {"conference_weekends", Presence::Defaulted, into(r.conference_weekends)},
        {"midweek_games", Presence::Defaulted, into(r.midweek_games)},
        {"coach_firing", Presence::Defaulted, into(r.coach_firing)},
        {"conference_invites", Presence::Defaulted, into(r.conference_invites)},
        {"promotion", Presence::Defaulted, into(r.promotion)},
    };
    if (auto e = json::read_record(v, source, "struct Rules", fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return r;
}

// Rules never stored mean the defaults, but text that is present and unreadable is a damaged save.
// The prefix tells which part of the save failed.
Result<Rules> rules_from_text(const std::optional<std::string>& text) {
    if (!text) return Rules{};
    auto value = json::parse(*text);
    if (!value) return std::unexpected(Error::damaged("league rules: " + value.error().text()));
    auto rules = read_rules(*value, json::Source::Text);
    if (!rules) return std::unexpected(Error::damaged("league rules: " + rules.error().text()));
    return *rules;
}

// The column is read as optional because NULL is a valid state, resolved by rules_from_text.
Result<Rules> load_rules(Sql& db) {
    auto text = TP_TRY(db.one<std::optional<std::string>>("SELECT rules FROM game WHERE id = 1"));
    return rules_from_text(text);
}

Result<void> store_rules(Tx& db, const Rules& rules) {
    return db.execute("UPDATE game SET rules = ?1 WHERE id = 1", rules_json(rules));
}

// Goes through the stored text and back, so the value has the same shape as what store_rules
// writes. Failing to parse our own output is a programming error, hence a check and not a Result.
json::Value rules_value(const Rules& rules) {
    auto v = json::parse(rules_json(rules));
    TP_CHECK(v.has_value(), "rules written as unreadable JSON");
    return std::move(*v);
}

}  // namespace tp
