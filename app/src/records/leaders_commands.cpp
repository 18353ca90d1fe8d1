// Leaders, leaderboards and the records index.
#include "records/leaders_commands.hpp"

#include <string_view>
#include <tuple>
#include <utility>

#include "records/record_book.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// The distinct years step down the year indexes, one seek a year, rather
// than reading every season total and game a grown save holds.
constexpr std::string_view kRecordYears =
    "WITH RECURSIVE "
    "seasons(y) AS (SELECT MAX(year) FROM player_seasons UNION ALL "
    "SELECT (SELECT MAX(year) FROM player_seasons WHERE year < y) FROM seasons "
    "WHERE y IS NOT NULL), "
    "played(y) AS (SELECT MAX(year) FROM games WHERE home_runs IS NOT NULL UNION ALL "
    "SELECT (SELECT MAX(year) FROM games WHERE year < y AND home_runs IS NOT NULL) FROM played "
    "WHERE y IS NOT NULL) "
    "SELECT y FROM seasons WHERE y IS NOT NULL UNION SELECT y FROM played WHERE y IS NOT NULL "
    "ORDER BY 1 DESC";

// Steps down the awards the same way: the first row is the newest year, each further row the
// newest year below it, and the step past the oldest gives NULL, which stops the recursion and is
// filtered out. Awards in 2024, 2022 and 2022 walk 2024, 2022, NULL and yield 2024, 2022. An empty
// table gives only the NULL, so no rows.
constexpr std::string_view kAwardYears =
    "WITH RECURSIVE "
    "given(y) AS (SELECT MAX(year) FROM awards UNION ALL "
    "SELECT (SELECT MAX(year) FROM awards WHERE year < y) FROM given WHERE y IS NOT NULL) "
    "SELECT y FROM given WHERE y IS NOT NULL ORDER BY 1 DESC";

}  // namespace

// Four separate reads fill the index, and a failure in one returns its error instead of a
// half-filled index.
Result<RecordsIndex> records_index(Sql& db) {
    RecordsIndex out;
    out.years = TP_TRY(db.all<std::int64_t>(kRecordYears));
    out.award_years = TP_TRY(db.all<std::int64_t>(kAwardYears));
    // The extra parentheses keep the commas between the tuple's types from splitting the macro's
    // argument. The id settles equal names, so the order stays the same from one read to the next.
    for (auto& [id, name, abbrev] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::string, std::string>>(
             "SELECT id, name, abbrev FROM conferences ORDER BY name, id"))))
        out.conferences.push_back({id, std::move(name), std::move(abbrev)});
    for (auto& [id, school] : TP_TRY((db.all<std::tuple<std::int64_t, std::string>>(
             "SELECT id, school FROM programs ORDER BY school, id"))))
        out.programs.push_back({id, std::move(school)});
    return out;
}

// The lists keep the order the queries gave them, and an empty one is still written as an empty
// array under its key.
json::Value records_index_json(const RecordsIndex& index) {
    json::Array years(index.years.begin(), index.years.end());
    json::Array award_years(index.award_years.begin(), index.award_years.end());
    json::Array conferences;
    for (const RecordsIndex::Conference& c : index.conferences) {
        json::Value v;
        v.add("id", c.id);
        v.add("name", c.name);
        v.add("abbrev", c.abbrev);
        conferences.push_back(std::move(v));
    }
    json::Array programs;
    for (const RecordsIndex::Program& p : index.programs) {
        json::Value v;
        v.add("id", p.id);
        v.add("school", p.school);
        programs.push_back(std::move(v));
    }
    json::Value out;
    out.add("years", json::Value(std::move(years)));
    out.add("award_years", json::Value(std::move(award_years)));
    out.add("conferences", json::Value(std::move(conferences)));
    out.add("programs", json::Value(std::move(programs)));
    return out;
}

// The game row is read first because the span alone can't tell the current year: its own year is 0
// unless it names one season.
Result<json::Value> leaders_command(OpenSave& save, Span span, Scope scope) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return leaders_json(TP_TRY(record_book(save.conn, span, scope, game.year, std::nullopt)));
}

Result<json::Value> leaderboard_command(OpenSave& save, Span span, Scope scope, std::string stat,
                                        bool pitching, std::optional<RankingPage> page,
                                        std::optional<RankingFilter> filter) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    // The ranking comes back as JSON text already, so it is wrapped as written rather than built
    // up as a tree of values like the leaders.
    return json::Value(json::Written{TP_TRY(leaderboard_text(
        save.conn, span, scope, game.year, StatFilter{std::move(stat), pitching}, page, filter))});
}

Result<json::Value> records_meta_command(OpenSave& save) {
    return records_index_json(TP_TRY(records_index(save.conn)));
}

}  // namespace tp
