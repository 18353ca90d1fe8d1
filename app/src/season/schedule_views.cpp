// The schedule views.
#include "season/schedule_views.hpp"

#include <tuple>

#include "engine/schedule/calendar.hpp"
#include "engine/stage.hpp"
#include "season/form.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// Rivalries are kept once per pair, the smaller id first, so either side
// finds them. The legacy area fills them; until then no game is a rivalry.
constexpr std::string_view kProgramGames =
    "SELECT g.id, g.day, g.stage, g.conference, g.home_id = ?1, o.id, o.school, "
    "CASE WHEN g.home_id = ?1 THEN g.home_runs ELSE g.away_runs END, "
    "CASE WHEN g.home_id = ?1 THEN g.away_runs ELSE g.home_runs END, g.managed, "
    "EXISTS (SELECT 1 FROM rivalries r WHERE r.program_a = MIN(g.home_id, g.away_id) "
    "AND r.program_b = MAX(g.home_id, g.away_id)) "
    "FROM games g JOIN programs o ON o.id = CASE WHEN g.home_id = ?1 THEN g.away_id "
    "ELSE g.home_id END WHERE g.year = ?2 AND (g.home_id = ?1 OR g.away_id = ?1) "
    "ORDER BY g.day, g.id";

// The week is a half-open range of days, ?2 included and ?3 not, so neighbouring weeks share no
// game. Both joins are inner: a game shows only when both its programs have a row. The id breaks
// ties between games of one day, which keeps the order the same from call to call.
constexpr std::string_view kWeekGames =
    "SELECT g.id, g.day, g.home_id, h.school, g.away_id, a.school, g.home_runs, g.away_runs, "
    "g.conference, g.home_hits, g.away_hits, g.home_errors, g.away_errors, "
    "EXISTS (SELECT 1 FROM rivalries r WHERE r.program_a = MIN(g.home_id, g.away_id) "
    "AND r.program_b = MAX(g.home_id, g.away_id)) "
    "FROM games g JOIN programs h ON h.id = g.home_id JOIN programs a ON a.id = g.away_id "
    "WHERE g.year = ?1 AND g.stage = ?4 AND g.day >= ?2 AND g.day < ?3 "
    "ORDER BY g.day, g.id";

using Runs = std::optional<std::uint32_t>;

}  // namespace

// The query has already turned each game to the program's side, so the rows need no swapping here:
// a 2-5 loss away comes back with 2 runs for and 5 against. It does not filter by stage, so
// postseason games appear among the rest, and unplayed games come with empty runs. A program
// without games that year gives an empty list.
Result<std::vector<ScheduleRow>> program_schedule_rows(Sql& db, std::int64_t program_id,
                                                       std::int64_t year) {
    using Row = std::tuple<std::int64_t, std::int32_t, Stage, bool, bool, std::int64_t, std::string,
                           Runs, Runs, bool, bool>;
    std::vector<ScheduleRow> out;
    // The binding is a plain reference, not const, so that the opponent's name can be moved out of
    // the row. Names match the selected columns by position alone; a swap of two columns of one
    // type would still compile.
    for (auto& [id, day, stage, conference, home, opponent_id, opponent, runs_for, runs_against,
                managed, rival] : TP_TRY(db.all<Row>(kProgramGames, program_id, year)))
        out.push_back({id, day, week_of_day(day), std::string(weekday_name(day)), stage, conference,
                       home, opponent_id, std::move(opponent), runs_for, runs_against, managed,
                       rival});
    return out;
}

Result<std::vector<NationalGame>> national_games(Sql& db, std::int64_t year, std::int32_t week) {
    // A week outside the season is answered with an empty list, not an error, before the database
    // is touched.
    if (week < 1 || week > kSeasonWeeks) return std::vector<NationalGame>{};
    using Row = std::tuple<std::int64_t, std::int32_t, std::int64_t, std::string, std::int64_t,
                           std::string, Runs, Runs, bool, Runs, Runs, Runs, Runs, bool>;
    // Days count from 0: with seven days to a week, week 1 starts on day 0 and week 3 on day 14,
    // running through day 20.
    const std::int32_t first_day = kDaysPerWeek * week - kDaysPerWeek;
    std::vector<NationalGame> out;
    // The fields are filled in an order other than the query's: both ids come before both names,
    // and the conference flag follows the hits and errors. Change the query, the row type, this
    // binding and the push together.
    for (auto& [id, day, home_id, home, away_id, away, home_runs, away_runs, conference, home_hits,
                away_hits, home_errors, away_errors, rival] :
         TP_TRY(db.all<Row>(kWeekGames, year, first_day, first_day + kDaysPerWeek, Stage::Regular)))
        out.push_back({id, day, week, std::string(weekday_name(day)), home_id, away_id,
                       std::move(home), std::move(away), home_runs, away_runs, home_hits, away_hits,
                       home_errors, away_errors, conference, rival});
    return out;
}

// The result is told from the program's side, so a stored 3-3 is won when the program was away and
// lost when it was at home. Without both scores it is null, which keeps an unplayed game apart
// from a loss.
json::Value schedule_row_json(const ScheduleRow& r) {
    json::Value v = json::Object{};
    v.add("id", r.game_id);
    v.add("day", r.day);
    v.add("week", r.week);
    v.add("weekday", r.weekday);
    v.add("stage", stage_text(r.stage));
    v.add("home", r.home);
    v.add("conference", r.conference);
    v.add("opponent_id", r.opponent_id);
    v.add("opponent", r.opponent);
    v.add("runs_for", r.runs_for);
    v.add("runs_against", r.runs_against);
    v.add("managed", r.managed);
    v.add("rival", r.rival);
    // Who won is the back end's to say: a stored tie goes to the away side.
    if (r.runs_for && r.runs_against)
        v.add("won", side_won(r.home, *r.runs_for, *r.runs_against));
    else
        v.add("won", nullptr);
    return v;
}

// Here the result is told from the home side: a stored 4-4 gives false, while a game lacking
// either score gives null. Readers must tell the two apart.
json::Value national_game_json(const NationalGame& g) {
    json::Value v = json::Object{};
    v.add("id", g.id);
    v.add("day", g.day);
    v.add("week", g.week);
    v.add("weekday", g.weekday);
    v.add("home_id", g.home_id);
    v.add("home", g.home);
    v.add("away_id", g.away_id);
    v.add("away", g.away);
    v.add("home_runs", g.home_runs);
    v.add("away_runs", g.away_runs);
    v.add("home_hits", g.home_hits);
    v.add("away_hits", g.away_hits);
    v.add("home_errors", g.home_errors);
    v.add("away_errors", g.away_errors);
    v.add("conference", g.conference);
    v.add("rival", g.rival);
    if (g.home_runs && g.away_runs)
        v.add("home_won", home_won(*g.home_runs, *g.away_runs));
    else
        v.add("home_won", nullptr);
    return v;
}

// The year is the game row's current one, so earlier seasons can't be asked for here. A program
// with no games gives an empty array; a failed read returns its error instead of a partial list.
Result<json::Value> schedule_command(OpenSave& save, std::int64_t program_id) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    json::Array rows;
    for (const ScheduleRow& r : TP_TRY(program_schedule_rows(save.conn, program_id, game.year)))
        rows.push_back(schedule_row_json(r));
    return json::Value(std::move(rows));
}

Result<json::Value> national_games_command(OpenSave& save, std::int32_t week) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    json::Array games;
    for (const NationalGame& g : TP_TRY(national_games(save.conn, game.year, week)))
        games.push_back(national_game_json(g));
    return json::Value(std::move(games));
}

}  // namespace tp
