// The brackets view.
#include "results/bracket_view.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/who_won.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// Builds a year's brackets with their names, games, teams and win-loss records, and writes them as
// JSON. Naming takes several passes because some names depend on rows read later: each bracket
// gets a first name, first pods are renamed once all the year's brackets are known, and regionals
// and supers are named after their teams are loaded. Records are counted from the bracket's games,
// and together with the format and champion they decide whether a team is out.
constexpr std::string_view kBrackets =
    "SELECT b.id, b.stage, b.number, b.format, b.champion_id, c.abbrev FROM brackets b "
    "LEFT JOIN conferences c ON b.stage = ?2 AND c.id = b.number / 10 "
    "WHERE b.year = ?1 ORDER BY b.id";

constexpr std::string_view kBracketGames =
    "SELECT id, slot, day, home_id, away_id, home_runs, away_runs FROM games "
    "WHERE bracket_id = ?1 ORDER BY slot";

// The seed order matters beyond display: the first team read lends its school to the name of a
// regional or super.
constexpr std::string_view kBracketTeams =
    "SELECT t.seed, t.program_id, p.school FROM bracket_teams t "
    "JOIN programs p ON p.id = t.program_id WHERE t.bracket_id = ?1 ORDER BY t.seed";

// A conference bracket's place: 0 the championship between pod winners,
// 1 the only or first pod, 2 the second.
std::int64_t conference_place(std::int64_t number) {
    // The bracket query divides the same number by 10 to find the conference, so 32 is place 2 of
    // conference 3.
    return number % 10;
}

std::string first_name(Stage stage, std::int64_t number, const std::string& abbrev,
                       const Naming& naming) {
    // Regionals and supers get an empty name here, since theirs needs the teams, which are not
    // loaded yet.
    switch (stage) {
        case Stage::Cws:
            return fmt::format("{} Bracket {}", naming.series_short, number);
        case Stage::Conference: {
            // With the abbreviation "ABC", numbers 30, 31 and 32 give "ABC Championship", "ABC
            // Tournament" and "ABC Pod 2".
            const std::int64_t k = conference_place(number);
            if (k == 0) return fmt::format("{} Championship", abbrev);
            if (k == 1) return fmt::format("{} Tournament", abbrev);
            return fmt::format("{} Pod {}", abbrev, k);
        }
        case Stage::Regular:  // no bracket is of the regular season
        case Stage::Regional:
        case Stage::Super:
            return {};
        case Stage::Final:
            return naming.finals;
    }
    return {};
}

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty, or the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

Result<std::vector<BracketView>> bracket_views(Sql& db, std::int64_t year, const Naming& naming) {
    // 2-3. The brackets and their first names.
    using Row = std::tuple<std::int64_t, Stage, std::int64_t, BracketFormat,
                           std::optional<std::int64_t>, std::optional<std::string>>;
    std::vector<BracketView> out;
    // Passing the conference stage to the query keeps other stages' numbers from matching a
    // conference; their abbreviation is null and becomes an empty string.
    for (auto& [id, stage, number, format, champion, abbrev] :
         TP_TRY(db.all<Row>(kBrackets, year, Stage::Conference)))
        out.push_back({id,
                       stage,
                       number,
                       first_name(stage, number, abbrev.value_or(""), naming),
                       format,
                       champion,
                       {},
                       {}});

    // 4. A conference that plays two pods calls its first one "Pod 1".
    std::set<std::int64_t> first_pods;
    // A second pod numbered 32 marks 31 as a first pod. Collecting these before renaming makes the
    // order of the brackets irrelevant.
    for (const BracketView& b : out)
        if (b.stage == Stage::Conference && conference_place(b.number) == 2)
            first_pods.insert(b.number - 1);
    // The set holds bare numbers, so the stage is tested again to leave other brackets with an
    // equal number alone.
    for (BracketView& b : out)
        if (b.stage == Stage::Conference && first_pods.contains(b.number))
            replace_all(b.name, " Tournament", " Pod 1");

    // 5. Games, then teams with their record in the bracket's played games.
    using BracketGameRow =
        std::tuple<std::int64_t, std::uint32_t, std::int32_t, std::int64_t, std::int64_t,
                   std::optional<std::uint32_t>, std::optional<std::uint32_t>>;
    using TeamRow = std::tuple<std::uint32_t, std::int64_t, std::string>;
    for (BracketView& b : out) {
        // Games must be loaded before the teams, because each team's record is counted from
        // b.games.
        for (auto& [id, slot, day, home_id, away_id, home_runs, away_runs] :
             TP_TRY(db.all<BracketGameRow>(kBracketGames, b.id)))
            b.games.push_back({id, slot, day, home_id, away_id, home_runs, away_runs});
        for (auto& [seed, program_id, school] : TP_TRY(db.all<TeamRow>(kBracketTeams, b.id))) {
            BracketTeamView team{seed, program_id, std::move(school), 0, 0};
            for (const BracketGameView& g : b.games) {
                // Either score missing means the game is not played and counts for neither side.
                if (!g.home_runs || !g.away_runs) continue;
                if (g.home_id != program_id && g.away_id != program_id) continue;
                // True when the team's side is the winning side. For a visitor in a game the home
                // side lost, both comparisons are false, so they are equal and it is a win.
                const bool won = (g.home_id == program_id) == home_won(*g.home_runs, *g.away_runs);
                ++(won ? team.w : team.l);
            }
            b.teams.push_back(std::move(team));
        }

        // 6. Regionals and supers are named for their top seed.
        const std::string top = b.teams.empty() ? std::string{} : b.teams.front().school;
        if (b.stage == Stage::Regional) b.name = fmt::format("{} Regional", top);
        if (b.stage == Stage::Super) b.name = fmt::format("{} Super Regional", top);
    }
    return out;
}

// Once there is a champion, every other program is out whatever its losses. Until then one loss is
// enough in a single-elimination bracket and two in other formats, so a team at 1 loss in the
// latter is still in. A program not among the teams is not out while the bracket is open.
bool out_of_bracket(const BracketView& b, std::int64_t program) {
    if (b.champion_id) return *b.champion_id != program;
    const auto team = std::ranges::find(b.teams, program, &BracketTeamView::program_id);
    const std::uint32_t limit = b.format == BracketFormat::Single ? 1 : 2;
    return team != b.teams.end() && team->l >= limit;
}

json::Value bracket_view_json(const BracketView& b) {
    json::Array teams, games;
    for (const BracketTeamView& t : b.teams) {
        json::Value v = json::Object{};
        v.add("seed", t.seed);
        v.add("program_id", t.program_id);
        v.add("school", t.school);
        v.add("w", t.w);
        v.add("l", t.l);
        v.add("out", out_of_bracket(b, t.program_id));
        teams.push_back(std::move(v));
    }
    for (const BracketGameView& g : b.games) {
        json::Value v = json::Object{};
        v.add("id", g.id);
        v.add("slot", g.slot);
        v.add("day", g.day);
        v.add("home_id", g.home_id);
        v.add("away_id", g.away_id);
        v.add("home_runs", g.home_runs);
        v.add("away_runs", g.away_runs);
        games.push_back(std::move(v));
    }
    json::Value v = json::Object{};
    v.add("id", b.id);
    v.add("stage", stage_text(b.stage));
    v.add("number", b.number);
    v.add("name", b.name);
    v.add("format", bracket_format_text(b.format));
    v.add("champion_id", b.champion_id);
    v.add("teams", std::move(teams));
    v.add("games", std::move(games));
    return v;
}

Result<json::Value> brackets_command(OpenSave& save) {
    // Only the save's current year is shown; a year without brackets gives an empty array.
    const GameRow game = TP_TRY(load_game_row(save.conn));
    const Naming naming = TP_TRY(load_naming(save.conn));
    json::Array out;
    for (const BracketView& b : TP_TRY(bracket_views(save.conn, game.year, naming)))
        out.push_back(bracket_view_json(b));
    return json::Value(std::move(out));
}

}  // namespace tp
