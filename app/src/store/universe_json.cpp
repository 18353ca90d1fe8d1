// Universe records to and from JSON, and the built-in universe assembled from
// its embedded texts.
#include "store/universe_json.hpp"

#include <array>

#include "engine/check.hpp"
#include "engine/universe/builtin_universe.hpp"
#include "engine/universe/universe_check.hpp"
#include "engine/universe/universe_files.hpp"

namespace tp {

using json::Field;
using json::into;
using json::Presence;

json::Decoded<Naming> read_naming(const json::Value& v, json::Source source) {
    Naming naming = default_naming();
    // Built in a loop because key and member share one index: kNamingKeys[i] must name the text
    // that naming_text(naming, i) returns, or texts would land under the wrong key.
    std::array<Field, kNamingCount> fields;
    for (std::size_t i = 0; i < kNamingCount; ++i)
        fields[i] = Field{kNamingKeys[i], Presence::Defaulted, into(naming_text(naming, i))};
    // Unlike the other records here, an unknown key is refused. As each key is optional, a
    // misspelled one would otherwise leave the default in place without a word.
    if (auto e = json::read_record(v, source, "struct Naming", fields, json::UnknownKeys::Refuse))
        return std::unexpected(std::move(*e));
    return naming;
}

json::Decoded<UniverseMeta> read_universe_meta(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return std::unexpected(std::move(value.error()));
    // Starting from the default naming means a text with only a name still gives a complete
    // record.
    UniverseMeta meta{{}, default_naming()};
    const Field fields[] = {
        {"name", Presence::Required, into(meta.name)},
        {"naming", Presence::Defaulted,
         [&meta](const json::Value& v) -> std::optional<json::Error> {
             // Calls read_naming directly, because Decode<Naming> reads with Source::Value and
             // would lose the stricter treatment of text.
             auto n = read_naming(v, json::Source::Text);
             if (!n) return std::move(n.error());
             meta.naming = std::move(*n);
             return std::nullopt;
         }},
    };
    // Unknown keys are ignored at this level only; inside "naming" they are still refused.
    if (auto e = json::read_record(*value, json::Source::Text, "struct Meta", fields,
                                   json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return meta;
}

// Walks the same index as read_naming, so what is written here can be read back by it.
json::Value serialize_naming(const Naming& naming) {
    json::Value out = json::Object{};
    for (std::size_t i = 0; i < kNamingCount; ++i)
        out.add(std::string(kNamingKeys[i]), naming_text(naming, i));
    return out;
}

json::Value serialize_universe(const Universe& u) {
    json::Array conferences;
    for (const Conference& c : u.conferences) {
        json::Value o = json::Object{};
        o.add("abbrev", c.abbrev);
        o.add("name", c.name);
        conferences.push_back(std::move(o));
    }
    json::Array programs;
    for (const Program& p : u.programs) {
        json::Value o = json::Object{};
        o.add("conference", p.conference);
        o.add("school", p.school);
        o.add("nickname", p.nickname);
        o.add("city", p.city);
        o.add("state", p.state);
        o.add("lat", p.lat);
        o.add("lon", p.lon);
        // Widened to int so that it goes out as a plain number whatever type the record stores.
        o.add("prestige", static_cast<int>(p.prestige));
        o.add("primary", p.primary);
        o.add("secondary", p.secondary);
        programs.push_back(std::move(o));
    }
    // The keys have to match those Decode<Universe> requires; the finished lists are moved in and
    // must not be used afterwards.
    json::Value out = json::Object{};
    out.add("name", u.name);
    out.add("naming", serialize_naming(u.naming));
    out.add("conferences", std::move(conferences));
    out.add("programs", std::move(programs));
    return out;
}

// The sources are embedded in the program, so a failure at any step is a fault in the build's own
// data and is checked on the spot, not returned to the caller.
Universe default_universe() {
    auto u = read_universe_files("Fictional D1", builtin_programs_csv(), builtin_conferences_csv());
    TP_CHECK(u.has_value(), "built-in universe is valid: {}", problem_diagnostic(u.error()));
    auto meta = json::parse(builtin_universe_json());
    TP_CHECK(meta.has_value(), "built-in metadata is valid: {}", meta.error().text());
    const json::Value* naming_value = meta->find("naming");
    // Without a "naming" key a default-built value is passed on, and the check below judges the
    // result.
    auto naming = read_naming(naming_value ? *naming_value : json::Value(), json::Source::Value);
    TP_CHECK(naming.has_value(), "built-in naming is valid: {}", naming.error().text());
    u->naming = std::move(*naming);
    // The naming is put in after the CSV texts have been read, so the universe is validated again
    // as a whole.
    auto ok = validate_universe(*u);
    TP_CHECK(ok.has_value(), "built-in names are valid: {}", problem_diagnostic(ok.error()));
    // The universe sits inside the result object, so without the move it would be copied.
    return std::move(*u);
}

// Hands back the JSON as it stands, not decoded into a Naming: keys the text leaves out stay
// absent and are not filled from the default.
json::Value real_world_naming() {
    auto meta = json::parse(real_world_universe_json());
    TP_CHECK(meta.has_value(), "real naming is valid: {}", meta.error().text());
    // Points into `meta`, so the object is returned by value before `meta` goes away.
    const json::Value* naming = meta->find("naming");
    return naming ? *naming : json::Value();
}

}  // namespace tp

namespace tp::json {

Decoded<Conference> Decode<Conference>::read(const Value& v) {
    Conference c;
    const Field fields[] = {{"abbrev", Presence::Required, into(c.abbrev)},
                            {"name", Presence::Required, into(c.name)}};
    if (auto e = read_record(v, Source::Value, "struct Conference", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return c;
}

// No key has a default, so a program without "lat" is refused rather than placed at latitude 0.
Decoded<Program> Decode<Program>::read(const Value& v) {
    Program p;
    const Field fields[] = {
        {"conference", Presence::Required, into(p.conference)},
        {"school", Presence::Required, into(p.school)},
        {"nickname", Presence::Required, into(p.nickname)},
        {"city", Presence::Required, into(p.city)},
        {"state", Presence::Required, into(p.state)},
        {"lat", Presence::Required, into(p.lat)},
        {"lon", Presence::Required, into(p.lon)},
        {"prestige", Presence::Required, into(p.prestige)},
        {"primary", Presence::Required, into(p.primary)},
        {"secondary", Presence::Required, into(p.secondary)},
    };
    if (auto e = read_record(v, Source::Value, "struct Program", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return p;
}

Decoded<Universe> Decode<Universe>::read(const Value& v) {
    Universe u;
    // Set before reading, since a missing "naming" leaves the member untouched.
    u.naming = default_naming();
    const Field fields[] = {
        {"name", Presence::Required, into(u.name)},
        {"naming", Presence::Defaulted, into(u.naming)},
        {"conferences", Presence::Required, into(u.conferences)},
        {"programs", Presence::Required, into(u.programs)},
    };
    if (auto e = read_record(v, Source::Value, "struct Universe", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return u;
}

}  // namespace tp::json
