// League view and realignment. Every refusal of a realignment is found
// before the transaction opens, so a refused call leaves the save as it was.
#include "world/league.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/check.hpp"
#include "engine/unicode.hpp"
#include "engine/universe/universe_check.hpp"
#include "store/game_row.hpp"
#include "store/rules.hpp"

namespace tp {
namespace {

constexpr std::string_view kOffseasonOnly = "the league can change in the offseason";
constexpr std::string_view kLadderDecides = "promotion and relegation set the conferences";
constexpr std::string_view kOneConferenceEach = "every program belongs to exactly one conference";

Error refuse(std::string text) {
    return Error::message(std::move(text));
}

// With promotion and relegation on, only names may change: every edit names
// an existing conference and lists exactly its present programs.
Result<bool> keeps_the_ladder(Sql& db, const std::vector<ConferenceEdit>& edits) {
    using Row = std::tuple<std::int64_t, std::int64_t>;
    const auto rows = TP_TRY(db.all<Row>("SELECT id, conference_id FROM programs"));
    std::unordered_map<std::int64_t, std::int64_t> conference_of;
    for (const auto& [id, conference_id] : rows)
        conference_of.emplace(id, conference_id);
    // The loop proves that each listed program sits where it already was; the count shows whether
    // any were left out. A program listed twice can hide a missing one from the count, but
    // `realign` refuses the repeat later through `placed`.
    std::size_t listed = 0;
    for (const ConferenceEdit& e : edits) {
        // An edit without an id would open a new conference, which the ladder doesn't allow.
        if (!e.id) return false;
        for (std::int64_t member : e.members) {
            const auto it = conference_of.find(member);
            if (it == conference_of.end() || it->second != *e.id) return false;
        }
        listed += e.members.size();
    }
    return listed == rows.size();
}

}  // namespace

// The switch has no default, so a compiler can warn when a phase is added and not sorted here. The
// last return covers a value outside the enum.
bool league_editable(Phase phase) {
    switch (phase) {
        case Phase::PostseasonWrap:
        case Phase::ProgramInvestment:
        case Phase::RosterAttrition:
        case Phase::Recruiting:
        case Phase::ClassRankings:
        case Phase::Development:
            return true;
        case Phase::Preseason:
        case Phase::RegularSeason:
        case Phase::Postseason:
            return false;
    }
    return false;
}

Result<LeagueView> load_league(Sql& db) {
    LeagueView view;
    {
        using Row = std::tuple<std::int64_t, std::string, std::string, std::optional<std::int64_t>>;
        // `tier IS NULL` is 0 for a conference on the ladder and 1 for one outside it. This puts
        // tiers 1, 2 and so on first and the others after them by name; SQLite would otherwise
        // sort the NULLs to the front.
        const auto rows = TP_TRY(db.all<Row>(
            "SELECT id, abbrev, name, tier FROM conferences ORDER BY tier IS NULL, tier, name"));
        for (const auto& [id, abbrev, name, tier] : rows)
            view.conferences.push_back(LeagueConference{id, abbrev, name, tier, {}});
    }
    {
        using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::string, std::int64_t,
                               std::string, std::string>;
        // Members are appended in the order read, so this ORDER BY alone puts the highest prestige
        // first within each conference.
        const auto rows = TP_TRY(
            db.all<Row>("SELECT id, conference_id, school, nickname, prestige, primary_color, "
                        "secondary_color\nFROM programs ORDER BY prestige DESC, school"));
        for (const auto& [id, conference_id, school, nickname, prestige, primary, secondary] :
             rows) {
            auto it =
                std::find_if(view.conferences.begin(), view.conferences.end(),
                             [&](const LeagueConference& c) { return c.id == conference_id; });
            // A program whose conference isn't among the rows read above is left out of the view
            // and doesn't fail it.
            if (it == view.conferences.end()) continue;
            it->members.push_back(LeagueMember{id, school, nickname, prestige, primary, secondary});
        }
    }
    // Emptied conferences go last; realignment never deletes one.
    std::stable_partition(view.conferences.begin(), view.conferences.end(),
                          [](const LeagueConference& c) { return !c.members.empty(); });

    // The outer optional is empty when there is no game row, the inner one when the column is
    // NULL. Both leave the view without a universe name.
    const auto universe =
        TP_TRY(db.maybe<std::optional<std::string>>("SELECT universe FROM game WHERE id = 1"));
    if (universe) view.universe = *universe;
    view.rules = TP_TRY(load_rules(db));
    // This is the test `realign` opens with, so the flag shown and the refusal given agree as long
    // as the phase stays the same.
    view.editable = league_editable(TP_TRY(load_game_row(db)).phase);
    return view;
}

json::Value league_json(const LeagueView& view) {
    json::Array conferences;
    for (const LeagueConference& c : view.conferences) {
        json::Array members;
        for (const LeagueMember& m : c.members) {
            json::Value o = json::Object{};
            o.add("program_id", m.program_id);
            o.add("school", m.school);
            o.add("nickname", m.nickname);
            o.add("prestige", m.prestige);
            o.add("primary", m.primary);
            o.add("secondary", m.secondary);
            members.push_back(std::move(o));
        }
        json::Value o = json::Object{};
        o.add("id", c.id);
        o.add("abbrev", c.abbrev);
        o.add("name", c.name);
        o.add("tier", c.tier);
        o.add("members", std::move(members));
        conferences.push_back(std::move(o));
    }
    // `rules_json` gives text. It is parsed back so that the rules nest as a value in the answer
    // and not as a quoted string. Text that can't be parsed would be a programming error, hence a
    // check and not a returned error.
    auto rules = json::parse(rules_json(view.rules));
    TP_CHECK(rules.has_value(), "league rules write readable text: {}", rules_json(view.rules));
    json::Value out = json::Object{};
    out.add("universe", view.universe);
    out.add("rules", std::move(*rules));
    out.add("editable", view.editable);
    out.add("conferences", std::move(conferences));
    return out;
}

// The edits may leave out a conference but not a program: each program must appear in exactly one
// member list, even if it stays where it is. A conference that no edit names therefore ends up
// with no members, and its row remains.
Result<LeagueView> realign(Db& db, const std::vector<ConferenceEdit>& raw_edits) {
    if (!league_editable(TP_TRY(load_game_row(db)).phase))
        return std::unexpected(Error::fixed(kOffseasonOnly));

    // Every check and write sees the trimmed texts.
    std::vector<ConferenceEdit> edits = raw_edits;
    // Untrimmed, " ABC" and "ABC" would pass as two different abbreviations.
    for (ConferenceEdit& e : edits) {
        e.abbrev = std::string(trim_white_space(e.abbrev));
        e.name = std::string(trim_white_space(e.name));
    }

    const Rules rules = TP_TRY(load_rules(db));
    if (rules.promotion > 0 && !TP_TRY(keeps_the_ladder(db, edits)))
        return std::unexpected(refuse(std::string(kLadderDecides)));

    const auto program_list = TP_TRY(db.all<std::int64_t>("SELECT id FROM programs"));
    const std::unordered_set<std::int64_t> programs(program_list.begin(), program_list.end());

    using ConferenceRow = std::tuple<std::int64_t, std::string>;
    // Holds the abbreviations as stored before the edits. They serve both the clash test and the
    // message for a conference listed twice, whose two edits may give different new ones.
    std::unordered_map<std::int64_t, std::string> existing;
    for (const auto& [id, abbrev] :
         TP_TRY(db.all<ConferenceRow>("SELECT id, abbrev FROM conferences")))
        existing.insert_or_assign(id, abbrev);

    // A conference that no edit names keeps its abbreviation to itself.
    std::unordered_set<std::int64_t> named;
    // The ids are collected over all edits before any abbreviation is compared. That lets two
    // conferences swap: with both named, neither old abbreviation counts as taken.
    for (const ConferenceEdit& e : edits)
        if (e.id) named.insert(*e.id);
    std::unordered_set<std::string> taken;
    // Lower case makes the comparison blind to ASCII case, so "Abc" clashes with "ABC".
    for (const auto& [id, abbrev] : existing)
        if (!named.contains(id)) taken.insert(ascii_lower(abbrev));

    std::unordered_set<std::int64_t> placed;
    std::unordered_set<std::int64_t> edited;
    for (const ConferenceEdit& e : edits) {
        // Texts are checked before the skip below, so even a new conference without members needs
        // a valid abbreviation and name.
        if (auto ok = check_conference(Conference{e.abbrev, e.name}); !ok)
            return std::unexpected(refuse(ok.error().message));
        if (e.id && !existing.contains(*e.id))
            return std::unexpected(refuse(fmt::format("{} isn't in this league", e.abbrev)));
        // Two edits of one conference would each move programs into it and
        // the later name would silently win.
        if (e.id && !edited.insert(*e.id).second)
            return std::unexpected(refuse(fmt::format("{} is listed twice", existing.at(*e.id))));
        // A new conference without members is dropped, not refused. It leaves before its
        // abbreviation is recorded, so another edit may use the same one. The write loop has to
        // skip the same edits.
        if (!e.id && e.members.empty()) continue;
        // By now the set holds the abbreviations of unnamed conferences and of the edits already
        // passed, so one insert tests against both.
        if (!taken.insert(ascii_lower(e.abbrev)).second)
            return std::unexpected(refuse(fmt::format("two conferences use {}", e.abbrev)));
        // An existing conference may be emptied altogether, but may not be left with a number
        // between zero and the minimum.
        if (!e.members.empty() && e.members.size() < kMinConferencePrograms)
            return std::unexpected(refuse(
                fmt::format("{} needs at least {} programs", e.abbrev, kMinConferencePrograms)));
        // The order of the two tests matters: an unknown id is refused before it can enter
        // `placed`, and a failed insert means that the program was already listed, in this edit or
        // an earlier one.
        for (std::int64_t member : e.members)
            if (!programs.contains(member) || !placed.insert(member).second)
                return std::unexpected(refuse(std::string(kOneConferenceEach)));
    }
    // `placed` holds only known programs, each once, so equal sizes mean that none is missing.
    // With 12 programs and 11 placed, the twelfth would keep its old conference unasked.
    if (placed.size() != programs.size())
        return std::unexpected(refuse(std::string(kOneConferenceEach)));

    // The checks end here and the writes begin. Every write up to the commit belongs to this
    // transaction, so a statement that fails midway doesn't leave programs half moved.
    auto tx = TP_TRY(Transaction::begin(db));
    for (const ConferenceEdit& e : edits) {
        std::int64_t id = 0;
        if (e.id) {
            id = *e.id;
            TP_TRY(db.execute("UPDATE conferences SET abbrev = ?1, name = ?2 WHERE id = ?3",
                              e.abbrev, e.name, id));
        } else if (!e.members.empty()) {
            TP_TRY(db.execute("INSERT INTO conferences (name, abbrev) VALUES (?1, ?2)", e.name,
                              e.abbrev));
            // Has to be read straight after the insert, because another insert on this connection
            // would replace it.
            id = db.last_insert_rowid();
        } else {
            continue;
        }
        // All listed members are written, including those that stay put. Each program appears in
        // just one list, so the order of the edits can't change where it lands.
        for (std::int64_t member : e.members)
            TP_TRY(db.execute("UPDATE programs SET conference_id = ?1 WHERE id = ?2", id, member));
    }
    // The answer is read before the commit: a failing read after it would
    // report an error for a realignment that was stored.
    LeagueView view = TP_TRY(load_league(db));
    // A failed commit is returned as the error, and the view already built is dropped.
    TP_TRY(tx.commit());
    return view;
}

Result<json::Value> league_command(OpenSave& save) {
    return league_json(TP_TRY(load_league(save.conn)));
}

// Answers the whole league in the same form as `league_command`, so a caller can replace what it
// shows without a second request.
Result<json::Value> realign_command(OpenSave& save, std::vector<ConferenceEdit> conferences) {
    return league_json(TP_TRY(realign(save.conn, conferences)));
}

}  // namespace tp

namespace tp::json {

Decoded<ConferenceEdit> Decode<ConferenceEdit>::read(const Value& v) {
    ConferenceEdit e;
    // The table binds each key to a member of `e`, so `e` must be declared first and outlive the
    // read. An absent id means a new conference. `members` is required even when empty, so that
    // forgetting it is an error and doesn't empty a conference.
    const Field fields[] = {
        {"id", Presence::Optional, into(e.id)},
        {"abbrev", Presence::Required, into(e.abbrev)},
        {"name", Presence::Required, into(e.name)},
        {"members", Presence::Required, into(e.members)},
    };
    // Unknown keys are ignored, so an edit built from a conference of `league_json` may still
    // carry its `tier`.
    if (auto err =
            read_record(v, Source::Value, "struct ConferenceEdit", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    return e;
}

}  // namespace tp::json
