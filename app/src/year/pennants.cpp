// Gathering pennants save by save.
#include "year/pennants.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/stage.hpp"
#include "store/game_row.hpp"
#include "year/saves.hpp"

namespace tp {
namespace {

// The series name for a save whose game table has no naming column.
constexpr std::string_view kOldSeriesName = "College World Series";

// A title before the program's own details are added. An empty conference means the program's
// current one is used in the finished pennant.
struct Entry {
    PennantKind kind;
    std::int64_t year;
    std::optional<std::string> conference;
};

}  // namespace

std::string_view pennant_kind_text(PennantKind kind) {
    switch (kind) {
        case PennantKind::National:
            return "national";
        case PennantKind::Cws:
            return "cws";
        case PennantKind::Tournament:
            return "tournament";
        case PennantKind::Conference:
            return "conference";
    }
    return "national";
}

Result<std::vector<Pennant>> save_pennants(Sql& db) {
    using Program = std::tuple<std::int64_t, std::string, std::string, std::optional<std::string>,
                               std::optional<std::string>, std::optional<std::string>>;
    // The inner join gives no row while the user has no program, which ends in an empty list
    // rather than an error. The left join keeps a program that has no conference.
    const auto program = TP_TRY(db.maybe<Program>(
        "SELECT p.id, p.school, p.nickname, c.abbrev, p.primary_color, p.secondary_color\n"
        "FROM game g\n"
        "JOIN programs p ON p.id = g.user_program_id\n"
        "LEFT JOIN conferences c ON c.id = p.conference_id\n"
        "WHERE g.id = 1"));
    if (!program) return std::vector<Pennant>{};
    const auto& [program_id, school, nickname, current_abbrev, primary, secondary] = *program;

    std::unordered_map<std::int64_t, std::string> abbrevs;
    for (auto& [id, abbrev] : TP_TRY(
             (db.all<std::tuple<std::int64_t, std::string>>("SELECT id, abbrev FROM conferences"))))
        abbrevs.insert_or_assign(id, std::move(abbrev));
    // Empty for a missing id and for an id that no longer has a conference row, so both fall back
    // to the current abbreviation below.
    const auto abbrev_of = [&](std::optional<std::int64_t> id) -> std::optional<std::string> {
        if (!id) return std::nullopt;
        const auto it = abbrevs.find(*id);
        if (it == abbrevs.end()) return std::nullopt;
        return it->second;
    };

    std::vector<Entry> entries;
    std::map<std::int64_t, PennantKind> last_stage;  // national or cws, by year
    // A conference's tournament brackets are numbered conference id x 10 + k:
    // with two pods the title is the championship (k = 0), not a pod.
    using Bracket = std::tuple<std::int64_t, Stage, bool, std::int64_t>;
    // With conference 7, brackets 71 and 72 are pods and 70 the championship: winning 71 adds
    // nothing while another bracket of 70 to 79 exists that year, but a lone 71 counts. IS yields
    // false, not NULL, for a bracket without a champion.
    for (const auto& [year, stage, won, number] : TP_TRY(
             db.all<Bracket>("SELECT b.year, b.stage, b.champion_id IS ?1, b.number\n"
                             "FROM brackets b JOIN bracket_teams t ON t.bracket_id = b.id\n"
                             "WHERE t.program_id = ?1 AND b.stage IN (?2, ?3, ?4)\n"
                             "  AND (b.stage <> ?2 OR b.number % 10 = 0 OR NOT EXISTS (\n"
                             "    SELECT 1 FROM brackets c WHERE c.year = b.year AND c.stage = ?2\n"
                             "      AND c.number / 10 = b.number / 10 AND c.number <> b.number))",
                             program_id, Stage::Conference, Stage::Cws, Stage::Final))) {
        switch (stage) {
            case Stage::Final:
                // Rows come in no fixed order, so a won final overwrites a Cws entry already
                // there, while try_emplace never lowers a National one. A lost final still counts
                // as Cws.
                if (won)
                    last_stage.insert_or_assign(year, PennantKind::National);
                else
                    last_stage.try_emplace(year, PennantKind::Cws);
                break;
            case Stage::Cws:
                // Being in the bracket is enough here; whether it was won is not asked.
                last_stage.try_emplace(year, PennantKind::Cws);
                break;
            case Stage::Conference:
                if (won) entries.push_back({PennantKind::Tournament, year, abbrev_of(number / 10)});
                break;
            // The query lets none of these through; they are listed so that the switch names each
            // stage.
            case Stage::Regular:
            case Stage::Regional:
            case Stage::Super:
                break;
        }
    }
    for (const auto& [year, kind] : last_stage)
        entries.push_back({kind, year, std::nullopt});

    // Without this column the query selects NULL in its place, so both forms fill the same row
    // type and the title takes the current conference.
    const bool season_conference = TP_TRY(has_column(db, "seasons", "conference_id"));
    using Season = std::tuple<std::int64_t, std::optional<std::int64_t>>;
    for (const auto& [year, conference_id] : TP_TRY(db.all<Season>(
             season_conference
                 ? "SELECT year, conference_id FROM seasons WHERE program_id = ?1 AND conf_rank = 1"
                 : "SELECT year, NULL FROM seasons WHERE program_id = ?1 AND conf_rank = 1",
             program_id)))
        entries.push_back({PennantKind::Conference, year, abbrev_of(conference_id)});

    std::string series_name(kOldSeriesName);
    if (TP_TRY(has_column(db, "game", "naming"))) series_name = TP_TRY(load_naming(db)).series;

    std::vector<Pennant> out;
    out.reserve(entries.size());
    // The entry's conference is moved out, so the entries are spent after this loop. A title won
    // in an earlier conference keeps that abbreviation.
    for (Entry& e : entries)
        out.push_back({series_name, e.kind, e.year, school, nickname,
                       e.conference ? std::move(e.conference) : current_abbrev, primary,
                       secondary});
    return out;
}

Result<std::vector<Pennant>> career_pennants(const std::filesystem::path& saves) {
    std::vector<Pennant> out;
    for (const SaveFile& file : TP_TRY(save_files(saves))) {
        // A save that cannot be read contributes nothing.
        auto db = open_save_read_only(file.path);
        if (!db) continue;
        auto pennants = save_pennants(*db);
        // Pennants come back whole or not at all, so a save that fails halfway leaves no partial
        // list.
        if (!pennants) continue;
        out.insert(out.end(), std::make_move_iterator(pennants->begin()),
                   std::make_move_iterator(pennants->end()));
    }
    // Kinds compare by their order in the enum, so National comes first. Titles equal in kind and
    // year stay in the order they were gathered.
    std::stable_sort(out.begin(), out.end(), [](const Pennant& a, const Pennant& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.year > b.year;
    });
    return out;
}

json::Value pennant_json(const Pennant& p) {
    json::Value v = json::Object{};
    v.add("series_name", p.series_name);
    v.add("kind", pennant_kind_text(p.kind));
    v.add("year", p.year);
    v.add("school", p.school);
    v.add("nickname", p.nickname);
    v.add("conference", p.conference);
    v.add("primary_color", p.primary_color);
    v.add("secondary_color", p.secondary_color);
    return v;
}

Result<json::Value> career_pennants_command() {
    json::Array out;
    // Single unreadable saves are skipped further down, but failing to find or list the folder
    // fails the whole command.
    for (const Pennant& p : TP_TRY(career_pennants(TP_TRY(saves_folder()))))
        out.push_back(pennant_json(p));
    return json::Value(std::move(out));
}

}  // namespace tp
