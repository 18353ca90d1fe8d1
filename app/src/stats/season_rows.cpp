// Season rows from the stored seasons and the year's games.
#include "stats/season_rows.hpp"

#include <string_view>
#include <tuple>

namespace tp {
namespace {

// The runs come from one grouped pass over the wanted games, joined to the
// rows, rather than two sums per row over the whole year's games. One graded
// coach per season, so a season never shows twice.
#define TP_SEASON_ROWS_SELECT                                                             \
    "SELECT s.program_id, p.school, c.abbrev, s.year, s.w, s.l, s.conf_w, s.conf_l, "     \
    "s.conf_rank, s.rpi_rank, s.finish, s.prestige_before, s.prestige_after, "            \
    "COALESCE(r.runs_for, 0), COALESCE(r.runs_against, 0), e.coach_id, "                  \
    "k.first_name || ' ' || k.last_name "                                                 \
    "FROM seasons s JOIN programs p ON p.id = s.program_id "                              \
    "JOIN conferences c ON c.id = COALESCE(s.conference_id, p.conference_id) "            \
    "LEFT JOIN evaluations e ON e.rowid = (SELECT v.rowid FROM evaluations v "            \
    "WHERE v.program_id = s.program_id AND v.year = s.year ORDER BY v.coach_id LIMIT 1) " \
    "LEFT JOIN coaches k ON k.id = e.coach_id "                                           \
    "LEFT JOIN (SELECT t, year, SUM(rf) AS runs_for, SUM(ra) AS runs_against FROM ("

// Closes the derived table that the select text leaves open, so each query is assembled as select,
// the games it wants, this join, then its own filter on s. The join matches on year as well as
// program, because the one-program query groups several years of games side by side.
#define TP_SEASON_ROWS_RUNS_JOIN ") GROUP BY t, year) r ON r.t = s.program_id AND r.year = s.year "

// Each arm turns a game round to face the wanted program. A 5-3 home win gives rf 5 and ra 3 in
// the first arm, and a 5-3 road loss gives rf 3 and ra 5 in the second. The second arm needs no
// aliases, since a UNION takes its column names from the first. Games whose home_runs is null add
// nothing to the sums.
constexpr std::string_view kRowsOfProgram = TP_SEASON_ROWS_SELECT
    "SELECT home_id AS t, year, home_runs AS rf, away_runs AS ra FROM games "
    "WHERE home_id = ?1 AND home_runs IS NOT NULL "
    "UNION ALL SELECT away_id, year, away_runs, home_runs FROM games "
    "WHERE away_id = ?1 AND home_runs IS NOT NULL" TP_SEASON_ROWS_RUNS_JOIN
    "WHERE s.program_id = ?1";

// Here both arms see the same games, so each game with a score yields two rows, one per side, and
// the grouping by t hands each program its own.
constexpr std::string_view kRowsOfYear = TP_SEASON_ROWS_SELECT
    "SELECT home_id AS t, year, home_runs AS rf, away_runs AS ra FROM games "
    "WHERE year = ?1 AND home_runs IS NOT NULL "
    "UNION ALL SELECT away_id, year, away_runs, home_runs FROM games "
    "WHERE year = ?1 AND home_runs IS NOT NULL" TP_SEASON_ROWS_RUNS_JOIN "WHERE s.year = ?1";

// Both arms carry the year as well, so only that season's games are summed before the join.
constexpr std::string_view kRowOfProgramYear = TP_SEASON_ROWS_SELECT
    "SELECT home_id AS t, year, home_runs AS rf, away_runs AS ra FROM games "
    "WHERE home_id = ?1 AND year = ?2 AND home_runs IS NOT NULL "
    "UNION ALL SELECT away_id, year, away_runs, home_runs FROM games "
    "WHERE away_id = ?1 AND year = ?2 AND home_runs IS NOT NULL" TP_SEASON_ROWS_RUNS_JOIN
    "WHERE s.program_id = ?1 AND s.year = ?2";

#undef TP_SEASON_ROWS_SELECT
#undef TP_SEASON_ROWS_RUNS_JOIN

// Reads by position, so the indices must follow the column order of the shared select: a column
// added in the middle shifts all those after it. The statement must already stand on a row.
// class_rank has no column here and stays empty.
Result<SeasonRow> read_season_row(const Stmt& s) {
    SeasonRow r;
    r.program_id = TP_TRY(s.get<std::int64_t>(0));
    r.school = TP_TRY(s.get<std::string>(1));
    r.conference = TP_TRY(s.get<std::string>(2));
    r.year = TP_TRY(s.get<std::int64_t>(3));
    r.w = TP_TRY(s.get<std::uint32_t>(4));
    r.l = TP_TRY(s.get<std::uint32_t>(5));
    r.conf_w = TP_TRY(s.get<std::uint32_t>(6));
    r.conf_l = TP_TRY(s.get<std::uint32_t>(7));
    r.conf_rank = TP_TRY(s.get<std::uint32_t>(8));
    r.rpi_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(9));
    // Only unknown text falls back to None; a failure to read the column is still returned as an
    // error.
    r.finish = parse_finish(TP_TRY(s.get<std::string>(10))).value_or(Finish::None);
    r.prestige_before = TP_TRY(s.get<std::int64_t>(11));
    r.prestige_after = TP_TRY(s.get<std::int64_t>(12));
    // Plain integers are enough for the runs because COALESCE turns a season with no matching
    // games into 0.
    r.runs_for = TP_TRY(s.get<std::int64_t>(13));
    r.runs_against = TP_TRY(s.get<std::int64_t>(14));
    // Both coach columns come from left joins and are null when the season has no evaluation. The
    // name is also null if either half is, since || with a null gives null.
    r.coach_id = TP_TRY(s.get<std::optional<std::int64_t>>(15));
    r.coach = TP_TRY(s.get<std::optional<std::string>>(16));
    return r;
}

}  // namespace

Result<std::vector<SeasonRow>> load_season_rows(Sql& db, SeasonRowsOf of, std::int64_t id) {
    // Both queries take one parameter, ?1, so the single bind below serves as program id or as
    // year, depending on `of`.
    Stmt s = TP_TRY(db.prepare(of == SeasonRowsOf::Program ? kRowsOfProgram : kRowsOfYear));
    TP_TRY(s.bind(id));
    std::vector<SeasonRow> out;
    // An error on a later row returns at once and drops the rows gathered so far, so a caller gets
    // the full list or none.
    while (TP_TRY(s.step()))
        out.push_back(TP_TRY(read_season_row(s)));
    return out;
}

Result<std::optional<SeasonRow>> load_program_season_row(Sql& db, std::int64_t program_id,
                                                         std::int64_t year) {
    Stmt s = TP_TRY(db.prepare(kRowOfProgramYear));
    TP_TRY(s.bind(program_id, year));
    // A season that isn't stored is a success holding an empty optional, which keeps it apart from
    // a failed read.
    if (!TP_TRY(s.step())) return std::optional<SeasonRow>{};
    return std::optional<SeasonRow>(TP_TRY(read_season_row(s)));
}

json::Value season_row_json(const SeasonRow& r) {
    json::Value v;
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference", r.conference);
    v.add("year", r.year);
    v.add("w", r.w);
    v.add("l", r.l);
    v.add("conf_w", r.conf_w);
    v.add("conf_l", r.conf_l);
    v.add("conf_rank", r.conf_rank);
    v.add("rpi_rank", r.rpi_rank);
    // Empty for rows straight from the loaders above; a caller that wants it shown has to set it
    // on the row first.
    v.add("class_rank", r.class_rank);
    v.add("finish", finish_text(r.finish));
    v.add("prestige_before", r.prestige_before);
    v.add("prestige_after", r.prestige_after);
    v.add("runs_for", r.runs_for);
    v.add("runs_against", r.runs_against);
    v.add("coach_id", r.coach_id);
    v.add("coach", r.coach);
    return v;
}

json::Value season_rows_json(const std::vector<SeasonRow>& rows) {
    json::Array out;
    // One element is added per row, in the order given, so the final size is known up front.
    out.reserve(rows.size());
    for (const SeasonRow& r : rows)
        out.push_back(season_row_json(r));
    return json::Value(std::move(out));
}

}  // namespace tp
