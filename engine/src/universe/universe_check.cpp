// Universe validation. Steps run over the whole list before the next step
// starts, so the user always hears about the earliest kind of fault first.
#include "engine/universe/universe_check.hpp"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/unicode.hpp"

namespace tp {

namespace {

// Decides whether a universe can be used, returning success or the first problem found.
// validate_universe walks the naming, the name and the counts, then hands each conference and
// program to its own check and adds the rules that span records: uniqueness, membership and
// conference size. The single-record checks are also called by the CSV reader for each row, which
// adds the file and line to their message. Problems made here carry the message alone.
std::unexpected<Problem> fail(std::string message) {
    return std::unexpected(universe_problem(std::move(message)));
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Short forms such as "#fff" fail on length. The length test comes first, so the indexing below
// stays in range.
bool is_color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (std::size_t i = 1; i < 7; ++i)
        if (!is_hex(text[i])) return false;
    return true;
}

// NaN and the infinities get fixed words, since the text goes into messages about coordinates that
// may be just such values.
std::string shortest_decimal(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fixed notation writes out every place: the largest double has 309 digits before the point,
    // and the tiniest have over 300 zeros after it. The result of to_chars is used without an
    // error test, so the buffer must stay large enough for both.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::expected<void, Problem> check_conference(const Conference& conference) {
    // Trimming is for the test only; the stored text keeps its spaces.
    if (trim_white_space(conference.abbrev).empty() || trim_white_space(conference.name).empty())
        return fail("every conference needs an abbreviation and a name");
    // Length is counted in Unicode scalars, not bytes, so an accented letter in one scalar uses
    // one of the ten places.
    if (scalar_count(conference.abbrev) > kAbbrevMaxChars)
        return fail(fmt::format("{}: abbreviations are {} characters at most", conference.abbrev,
                                kAbbrevMaxChars));
    return {};
}

std::expected<void, Problem> check_program(const Program& p) {
    // An empty school can't introduce its own message, so the text becomes "a program: missing
    // school". Messages after the loop use the school directly, as it is known not to be blank by
    // then.
    const std::string_view label = p.school.empty() ? std::string_view("a program") : p.school;
    const std::pair<const std::string*, std::string_view> required[] = {
        {&p.school, "school"}, {&p.nickname, "nickname"}, {&p.city, "city"}, {&p.state, "state"}};
    for (const auto& [text, field] : required)
        if (trim_white_space(*text).empty())
            return fail(fmt::format("{}: missing {}", label, field));
    // NaN fails both comparisons, so it is tested on its own.
    if (std::isnan(p.lat) || std::isnan(p.lon) || std::fabs(p.lat) > 90 || std::fabs(p.lon) > 180)
        return fail(fmt::format("{}: location {}, {} is off the map", p.school,
                                shortest_decimal(p.lat), shortest_decimal(p.lon)));
    // Prestige is unsigned, so only the upper end needs a test.
    if (p.prestige > kMaxPrestige) return fail(fmt::format("{}: prestige runs 0–99", p.school));
    for (const std::string* color : {&p.primary, &p.secondary})
        if (!is_color(*color))
            return fail(fmt::format("{}: {} isn't a #rrggbb color", p.school, *color));
    return {};
}

std::expected<void, Problem> validate_universe(const Universe& u) {
    // 1. Naming texts.
    for (std::size_t i = 0; i < kNamingCount; ++i) {
        const std::string& text = naming_text(u.naming, i);
        if (trim_white_space(text).empty() || scalar_count(text) > kNamingMaxChars ||
            holds_control(text))
            return fail(fmt::format("naming.{} needs 1–100 characters without control characters",
                                    kNamingKeys[i]));
    }
    // 2. Name: blanks pass here on purpose; only the empty text is refused.
    if (u.name.empty()) return fail("the universe needs a name");
    // 3. Program count.
    if (u.programs.size() < kMinPrograms || u.programs.size() > kMaxPrograms)
        return fail(fmt::format("{} programs; a universe needs {} to {}", u.programs.size(),
                                kMinPrograms, kMaxPrograms));
    // 4. Conferences, unique by abbreviation with A to Z folded.
    std::unordered_set<std::string> abbrevs;
    for (const Conference& c : u.conferences) {
        if (auto ok = check_conference(c); !ok) return ok;
        // "SEC" and "sec" clash here, although a program's conference is matched exactly further
        // down.
        if (!abbrevs.insert(ascii_lower(c.abbrev)).second)
            return fail(fmt::format("two conferences use {}", c.abbrev));
    }
    // 5. Programs, unique by fully lower-cased school, each in a listed conference.
    std::unordered_set<std::string> schools;
    // The keys are views into the abbreviations of u.conferences, which must stay unchanged while
    // the map is in use. Every conference starts at 0, so one without programs is still counted
    // and refused in step 6.
    std::unordered_map<std::string_view, std::size_t> members;
    for (const Conference& c : u.conferences)
        members.emplace(c.abbrev, 0);
    for (const Program& p : u.programs) {
        if (auto ok = check_program(p); !ok) return ok;
        if (!schools.insert(unicode_lower(p.school)).second)
            return fail(fmt::format("{} is listed twice", p.school));
        const auto it = members.find(p.conference);
        if (it == members.end())
            return fail(
                fmt::format("{} is in {}, which isn't a conference", p.school, p.conference));
        ++it->second;
    }
    // 6. Conference sizes.
    for (const Conference& c : u.conferences) {
        // The lookup can't miss, because the map was filled from this same list.
        const std::size_t n = members.at(c.abbrev);
        if (n < kMinConferencePrograms)
            return fail(fmt::format("{} has {} program{}; conferences need at least {}", c.abbrev,
                                    n, n == 1 ? "" : "s", kMinConferencePrograms));
    }
    return {};
}

}  // namespace tp
