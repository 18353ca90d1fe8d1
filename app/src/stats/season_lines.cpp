// Season lines, fielding lines and league baselines from the save.
#include "stats/season_lines.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "lib/save_cache.hpp"
#include "stats/open_year_sums.hpp"
#include "store/box_lines.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"

namespace tp {
namespace {

// One stored row is enough for the year to count as closed. Readers of box lines ask this first,
// since a year with both stored and live lines would have its games counted twice.
constexpr std::string_view kSeasonClosed =
    "SELECT EXISTS (SELECT 1 FROM player_seasons WHERE year = ?1)";

// A season's own conference wins over the program's, which fills in where the season row holds
// none. The column order is the one read_season_finishes reads by number.
constexpr std::string_view kSeasonFinishes =
    "SELECT s.program_id, s.year, s.finish, s.conf_rank, COALESCE(s.conference_id, "
    "p.conference_id)\n"
    "FROM seasons s JOIN programs p ON p.id = s.program_id";
// How each season of the listed players' lines ended, found through the
// keys instead of reading every closed season of the league.
constexpr std::string_view kListedSeasonFinishes =
    "SELECT s.program_id, s.year, s.finish, s.conf_rank, COALESCE(s.conference_id, "
    "p.conference_id) "
    "FROM seasons s JOIN programs p ON p.id = s.program_id WHERE (s.program_id, s.year) IN "
    "(SELECT program_id, year FROM player_seasons WHERE player_id IN (SELECT value FROM "
    "json_each(?1)))";

// The stored lines: every one; one year's through its index, in the same
// (player, program) order; and those of a list of programs (a JSON array),
// or of one year of them, in no order: they are put in the whole table's
// key order after reading, which costs far less than sorting whole rows in
// SQL.
const std::string& stored_lines_sql(bool programs, bool year) {
    // The counts come from season_count_columns, so the select list keeps the order the readers of
    // a row expect: three keys, the batting counts, the pitching counts, then p_def.
    static const auto sql = [](std::string_view where) {
        return fmt::format("SELECT s.player_id, s.program_id, s.year, {} FROM player_seasons s{}",
                           season_count_columns("s"), where);
    };
    // The four texts are built once, on the first call, and live as long as the program, so
    // handing out a reference to one is sound.
    static const std::string all = sql("");
    static const std::string of_year = sql(" WHERE s.year = ?1 ORDER BY s.player_id, s.program_id");
    static const std::string of_programs =
        sql(" WHERE s.program_id IN (SELECT value FROM json_each(?1))");
    // The id list stays ?1 as in the statement above, so the year moves to ?2, whereas the
    // statement for a year alone has it as ?1. The binding in some_season_lines depends on this.
    static const std::string of_programs_year =
        sql(" WHERE s.year = ?2 AND s.program_id IN (SELECT value FROM json_each(?1))");
    return programs ? (year ? of_programs_year : of_programs) : (year ? of_year : all);
}

// A year's box lines summed by player and program, and the defence behind
// each pitcher.
const std::string kSummedBattingLines =
    fmt::format("SELECT b.player_id, b.program_id, {} ", box_count_shares("b", false, "SUM({})"));
// The defence is no count and is added by hand after them, where read_pitching_totals looks for
// it: in the column right after the last pitching count.
const std::string kSummedPitchingLines = fmt::format(
    "SELECT l.player_id, l.program_id, {}, SUM(l.def) ", box_count_shares("l", true, "SUM({})"));

// Grouping by program as well as player gives a player with lines for two programs in the year two
// rows, matching the key of the stored season lines.
const std::string kLiveBattingLines =
    kSummedBattingLines +
    "FROM batting_lines b JOIN games g ON g.id = b.game_id WHERE g.year = ?1 "
    "GROUP BY b.player_id, b.program_id";

const std::string kLivePitchingLines =
    kSummedPitchingLines +
    "FROM pitching_lines l JOIN games g ON g.id = l.game_id WHERE g.year = ?1 "
    "GROUP BY l.player_id, l.program_id";

// The same sums of a list of programs' lines only (?2, a JSON array): their
// games of the year through the games' home and away indexes, then each
// game's lines by its key. A game between two of them is read once.
#define TP_PROGRAMS_YEAR_GAMES                                                               \
    "SELECT id FROM games WHERE home_id IN (SELECT value FROM json_each(?2)) AND year = ?1 " \
    "UNION SELECT id FROM games WHERE away_id IN (SELECT value FROM json_each(?2)) AND year = ?1"
// SQLite does not reorder a CROSS JOIN, so the few games are found first and the lines looked up
// from them. The condition on b.program_id is still needed: a game also holds the lines of an
// opponent that may not be in the list.
const std::string kProgramsLiveBatting =
    kSummedBattingLines +
    "FROM games g CROSS JOIN batting_lines b ON b.game_id = g.id "
    "WHERE g.id IN (" TP_PROGRAMS_YEAR_GAMES
    ") "
    "AND b.program_id IN (SELECT value FROM json_each(?2)) "
    "GROUP BY b.player_id, b.program_id";
const std::string kProgramsLivePitching =
    kSummedPitchingLines +
    "FROM games g CROSS JOIN pitching_lines l ON l.game_id = g.id "
    "WHERE g.id IN (" TP_PROGRAMS_YEAR_GAMES
    ") "
    "AND l.program_id IN (SELECT value FROM json_each(?2)) "
    "GROUP BY l.player_id, l.program_id";
#undef TP_PROGRAMS_YEAR_GAMES

// One statement per kind of filter, each with the same three parameters: a
// condition "?1 IS NULL OR ..." keeps SQLite off the key, and one player's
// lines read by a full scan cost every closed year's fielding rows.
constexpr std::string_view kStoredFielding =
    "SELECT position, player_id, year, program_id, g, pa, outs, po, a, e, oaa, fld, rng, arm, frm "
    "FROM player_fielding "
    "WHERE (?1 IS NULL OR player_id = ?1) AND (?2 IS NULL OR program_id = ?2) "
    "AND (?3 IS NULL OR year = ?3) "
    "ORDER BY year, g DESC, position";
// The player is compared outright, so binding NULL as ?1 would match no row. fielding_lines picks
// this statement just when the filter names a player, and it wins over the year's statement when
// both are given.
constexpr std::string_view kStoredPlayerFielding =
    "SELECT position, player_id, year, program_id, g, pa, outs, po, a, e, oaa, fld, rng, arm, frm "
    "FROM player_fielding "
    "WHERE player_id = ?1 AND (?2 IS NULL OR program_id = ?2) AND (?3 IS NULL OR year = ?3) "
    "ORDER BY year, g DESC, position";
// Here it is the year that must be bound, for the same reason. It stays ?3 so that one bind of
// player, program and year serves all three statements.
constexpr std::string_view kStoredYearFielding =
    "SELECT position, player_id, year, program_id, g, pa, outs, po, a, e, oaa, fld, rng, arm, frm "
    "FROM player_fielding "
    "WHERE year = ?3 AND (?1 IS NULL OR player_id = ?1) AND (?2 IS NULL OR program_id = ?2) "
    "ORDER BY year, g DESC, position";

// The same rows for a list of players given as a JSON array; each player's
// rows keep the order a statement of his own gives them.
constexpr std::string_view kPlayersStoredFielding =
    "SELECT position, player_id, year, program_id, g, pa, outs, po, a, e, oaa, fld, rng, arm, frm "
    "FROM player_fielding WHERE player_id IN (SELECT value FROM json_each(?1)) "
    "ORDER BY player_id, year, g DESC, position";

// The walk starts from the listed players' rows for the year and goes on to games, then to each
// game's own line of that player and program. CROSS JOIN holds SQLite to that order. The year is
// selected as the parameter itself, to fill the year's place among the 15 columns.
constexpr std::string_view kPlayersLiveFielding =
    "SELECT b.position, b.player_id, ?1, b.program_id, COUNT(*), SUM(b.pa), SUM(b.fo), SUM(b.po), "
    "SUM(b.a), SUM(b.e), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm), SUM(b.frm) "
    "FROM player_box_years y CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES
    ") "
    "CROSS JOIN batting_lines b ON b.game_id = g.id AND b.player_id = y.player_id "
    "AND b.program_id = y.program_id "
    "WHERE y.year = ?1 AND b.position != '' AND y.player_id IN (SELECT value FROM json_each(?2)) "
    "GROUP BY b.player_id, b.program_id, b.position "
    "ORDER BY b.player_id, COUNT(*) DESC, b.position";

// The open year's fielding of a list of programs (?2, a JSON array), by
// their games of the year as the season lines of a list of programs.
constexpr std::string_view kProgramsLiveFielding =
    "SELECT b.position, b.player_id, ?1, b.program_id, COUNT(*), SUM(b.pa), SUM(b.fo), SUM(b.po), "
    "SUM(b.a), SUM(b.e), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm), SUM(b.frm) "
    "FROM games g CROSS JOIN batting_lines b ON b.game_id = g.id "
    "WHERE g.id IN (SELECT id FROM games WHERE home_id IN (SELECT value FROM json_each(?2)) "
    "AND year = ?1 UNION SELECT id FROM games WHERE away_id IN (SELECT value FROM json_each(?2)) "
    "AND year = ?1) AND b.position != '' AND b.program_id IN (SELECT value FROM json_each(?2)) "
    "GROUP BY b.player_id, b.program_id, b.position "
    "ORDER BY b.player_id, COUNT(*) DESC, b.position";

// NOT INDEXED keeps SQLite from looking the players up one by one through an index of
// player_fielding; the table is read through instead. A departed player (?2) counts whatever his
// class, a rostered one (?3) if his class is ?1 or earlier.
constexpr std::string_view kFinishedCareerFielding =
    "SELECT f.position, f.player_id, f.year, f.program_id, f.g, f.pa, f.outs, f.po, f.a, f.e, "
    "f.oaa, f.fld, f.rng, f.arm, f.frm FROM player_fielding f NOT INDEXED "
    "WHERE f.player_id IN (SELECT id FROM players WHERE "
    "status = ?2 OR (status = ?3 AND hs_class <= ?1)) "
    "ORDER BY f.player_id, f.year, f.g DESC, f.position";

// A program's lines are all in its own games, which spares reading the rest
// of the league's.
constexpr std::string_view kLiveFielding =
    "SELECT b.position, b.player_id, ?1, b.program_id, COUNT(*), SUM(b.pa), SUM(b.fo), SUM(b.po), "
    "SUM(b.a), SUM(b.e), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm), SUM(b.frm) "
    "FROM batting_lines b JOIN games g ON g.id = b.game_id "
    "WHERE g.year = ?1 AND b.position != '' AND (?2 IS NULL OR b.player_id = ?2) "
    "AND (?3 IS NULL OR b.program_id = ?3) "
    "AND (?3 IS NULL OR g.home_id = ?3 OR g.away_id = ?3) "
    "GROUP BY b.player_id, b.program_id, b.position ORDER BY COUNT(*) DESC, b.position";

// The open year's league sums come from the totals kept with its box lines.
constexpr std::string_view kLiveLeagueBatting =
    "SELECT ?1, SUM(pa), SUM(ab), SUM(h), SUM(doubles), SUM(triples), SUM(hr), SUM(bb), "
    "SUM(hbp), SUM(sb), SUM(cs), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "
    "FROM team_box_totals WHERE year = ?1";

// The zeros stand in the batting columns, as the statement above has zeros in the pitching ones.
// Both have the 21 columns add_league_sums reads, and since it adds, running the two for one year
// fills both halves without disturbing either.
constexpr std::string_view kLiveLeaguePitching =
    "SELECT ?1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SUM(p_lines), SUM(p_starts), SUM(p_outs), "
    "SUM(p_r), SUM(p_er), SUM(p_hr), SUM(p_bb), SUM(p_hbp), SUM(p_so), SUM(p_def) "
    "FROM team_box_totals WHERE year = ?1";

// The league's sums: column 0 the year, 1-10 batting, 11-19 pitching
// counts, 20 the defence in thousandths. The parameter only has to be there:
// every sum statement goes through the same reader. Each closed year keeps
// its sums in a row of its own.
constexpr std::string_view kKeptLeagueSums =
    "SELECT year, pa, ab, h, doubles, triples, hr, bb, hbp, sb, cs, p_g, p_gs, p_outs, p_r, p_er, "
    "p_hr, p_bb, p_hbp, p_so, p_def FROM league_year_sums WHERE ?1 IS NOT NULL ORDER BY year";

// The zeros fill the places of player, program, games, PO, A and E, which league sums do not use,
// so that the row still has the 15 columns read_fielding_totals takes by number.
constexpr std::string_view kKeptLeagueFielding =
    "SELECT position, 0, year, 0, 0, pa, outs, 0, 0, 0, oaa, fld, rng, arm, frm "
    "FROM league_fielding_sums ORDER BY year, position";

// A closed year not kept yet is summed from its own lines.
constexpr std::string_view kYearLeagueSums =
    "SELECT year, SUM(pa), SUM(ab), SUM(h), SUM(doubles), SUM(triples), SUM(hr), SUM(bb), "
    "SUM(hbp), SUM(sb), SUM(cs), SUM(p_g), SUM(p_gs), SUM(p_outs), SUM(p_r), SUM(p_er), "
    "SUM(p_hr), SUM(p_bb), SUM(p_hbp), SUM(p_so), SUM(p_def) "
    "FROM player_seasons WHERE year = ?1 GROUP BY year";

// Gives a year's rows in the same shape as the kept ones, so league_totals can append them to the
// same list.
constexpr std::string_view kYearLeagueFielding =
    "SELECT position, 0, year, 0, 0, SUM(pa), SUM(outs), 0, 0, 0, SUM(oaa), SUM(fld), SUM(rng), "
    "SUM(arm), SUM(frm) FROM player_fielding WHERE year = ?1 GROUP BY position ORDER BY position";

// The insert names no columns, so the select must follow the order of league_year_sums. GROUP BY
// year matters though one year is asked: without it a year with no lines would still give a row,
// full of NULLs.
constexpr std::string_view kKeepYearSums =
    "INSERT INTO league_year_sums SELECT year, SUM(pa), SUM(ab), SUM(h), SUM(doubles), "
    "SUM(triples), SUM(hr), SUM(bb), SUM(hbp), SUM(sb), SUM(cs), SUM(p_g), SUM(p_gs), "
    "SUM(p_outs), SUM(p_r), SUM(p_er), SUM(p_hr), SUM(p_bb), SUM(p_hbp), SUM(p_so), SUM(p_def) "
    "FROM player_seasons WHERE year = ?1 GROUP BY year";

// One row per position, with the year ahead of the position; the statement reading them back
// selects the position first.
constexpr std::string_view kKeepYearFielding =
    "INSERT INTO league_fielding_sums SELECT year, position, SUM(pa), SUM(outs), SUM(oaa), "
    "SUM(fld), SUM(rng), SUM(arm), SUM(frm) FROM player_fielding WHERE year = ?1 "
    "GROUP BY position";

// The years of a table with lines and without kept sums, walked along its
// year index a year at a step.
struct UnkeptYears {
    // Its MIN gives a row even when no year is left, holding NULL, which is how years_along_index
    // knows to stop.
    std::string_view next_year;  // the first year after ?1
    std::string_view kept;       // the kept years
};
constexpr UnkeptYears kUnkeptSeasonYears{"SELECT MIN(year) FROM player_seasons WHERE year > ?1",
                                         "SELECT year FROM league_year_sums"};
// DISTINCT because a kept year has a fielding row for each position. Seasons and fielding are
// looked at apart, so a year kept in one table and not in the other is still found.
constexpr UnkeptYears kUnkeptFieldingYears{"SELECT MIN(year) FROM player_fielding WHERE year > ?1",
                                           "SELECT DISTINCT year FROM league_fielding_sums"};

// The outs come from the column fo here and take the place of outs in the shared row shape.
constexpr std::string_view kLiveLeagueFielding =
    "SELECT position, 0, ?1, 0, 0, pa, fo, 0, 0, 0, oaa, fld, rng, arm, frm "
    "FROM position_box_totals WHERE year = ?1 AND position != '' ORDER BY position";

// A count that may be a NULL sum.
Result<std::uint32_t> count_or_zero(const Stmt& row, int column) {
    // SUM over no rows is NULL in SQL, as for an open year without games, and has to read as zero
    // rather than as an error.
    return TP_TRY(row.get<std::optional<std::uint32_t>>(column)).value_or(0);
}

Result<Position> position_column(const Stmt& row, int column) {
    return stored_position(TP_TRY(row.get<std::string>(column)));
}

// The reader behind every fielding statement here, stored, live or league-wide, which is why they
// share one column order: position, player, year, program, six counts, five runs. A change to one
// select list has to be made in the others and here.
Result<FieldingTotals> read_fielding_totals(const Stmt& row) {
    FieldingTotals f;
    f.position = TP_TRY(position_column(row, 0));
    f.player_id = TP_TRY(row.get<std::int64_t>(1));
    f.year = TP_TRY(row.get<std::int64_t>(2));
    f.program_id = TP_TRY(row.get<std::int64_t>(3));
    // Columns 4 to 9, in the order of this array: games, PA, outs, PO, A, E.
    std::uint32_t* counts[] = {&f.g, &f.pa, &f.outs, &f.po, &f.a, &f.e};
    for (int i = 0; i < 6; ++i)
        *counts[i] = TP_TRY(count_or_zero(row, 4 + i));
    // Columns 10 to 14, whole thousandths in the save: a stored 1250 becomes 1.25 runs.
    double* runs[] = {&f.runs.oaa, &f.runs.fld, &f.runs.rng, &f.runs.arm, &f.runs.frm};
    for (int i = 0; i < 5; ++i)
        *runs[i] = TP_TRY(read_thousandths(row, 10 + i));
    return f;
}

// Runs a fielding statement whose 15 columns are those of FieldingTotals.
template <class... A>
Result<std::vector<FieldingTotals>> query_fielding_totals(Sql& db, std::string_view sql,
                                                          const A&... params) {
    // The parameters are bound in the order given, as ?1, ?2 and so on. Rows keep the statement's
    // order, and a row that can't be read fails the whole call instead of being left out.
    Stmt s = TP_TRY(db.prepare(sql));
    TP_TRY(s.bind(params...));
    std::vector<FieldingTotals> out;
    while (TP_TRY(s.step()))
        out.push_back(TP_TRY(read_fielding_totals(s)));
    return out;
}

// Takes off what an average fielder at the position would have saved in the same outs. With 300
// outs, 5 runs and an average of 0.01 runs an out, 5 - 300 * 0.01 leaves 2. Without a context the
// runs come back as they are.
FieldingRuns above_average(const FieldingTotals& f, const LeagueContext* context) {
    if (!context) return f.runs;
    const FieldingRuns& avg = context->position_avg[index_of(f.position)];
    const double o = f.outs;
    return {f.runs.oaa - o * avg.oaa, f.runs.fld - o * avg.fld, f.runs.rng - o * avg.rng,
            f.runs.arm - o * avg.arm, f.runs.frm - o * avg.frm};
}

// Carries both the raw runs, as the input war_inputs later picks up, and the runs above average
// for display or comparison. A year missing from the contexts gets a null context, so its two sets
// of runs are equal.
FieldingLine fielding_line(const FieldingTotals& f, const LeagueContexts& contexts) {
    auto it = contexts.find(f.year);
    const LeagueContext* context = it == contexts.end() ? nullptr : &it->second;
    return FieldingLine{f.year,
                        f.program_id,
                        f.position,
                        f.g,
                        f.pa,
                        f.outs,
                        f.po,
                        f.a,
                        f.e,
                        FieldingInput{f.runs, f.pa, f.outs, f.position},
                        above_average(f, context)};
}

// One year's sums on their way to league_context. Batting and pitching are added up in place,
// while fielding keeps a separate entry for each position's row.
struct LeagueSums {
    WarBatting batting;
    WarPitching pitching;
    std::vector<FieldingInput> fielding;
};

// Adds to what `sums` holds instead of replacing it, so running two statements that both cover a
// year's batting would double it. The parameter open_year is just what gets bound as ?1:
// league_totals also passes closed years through it.
Result<void> add_league_sums(Sql& db, std::string_view sql, std::int64_t open_year,
                             std::map<std::int64_t, LeagueSums>& sums) {
    Stmt s = TP_TRY(db.prepare(sql));
    TP_TRY(s.bind(open_year));
    while (TP_TRY(s.step())) {
        // The lookup creates the year's entry, so a row with nothing but NULL sums still gives the
        // year a place in the map.
        LeagueSums& y = sums[TP_TRY(s.get<std::int64_t>(0))];
        WarBatting& b = y.batting;
        // The arrays name the fields in the order of columns 1 to 10 and, further down, 11 to 19;
        // swapping two entries would silently swap two counts.
        std::uint32_t* batting[] = {&b.pa, &b.ab, &b.h,   &b.doubles, &b.triples,
                                    &b.hr, &b.bb, &b.hbp, &b.sb,      &b.cs};
        for (int i = 0; i < 10; ++i)
            *batting[i] += TP_TRY(count_or_zero(s, 1 + i));
        WarPitching& p = y.pitching;
        std::uint32_t* pitching[] = {&p.g,  &p.gs, &p.outs, &p.r, &p.er,
                                     &p.hr, &p.bb, &p.hbp,  &p.so};
        for (int i = 0; i < 9; ++i)
            *pitching[i] += TP_TRY(count_or_zero(s, 11 + i));
        p.def += TP_TRY(read_thousandths(s, 20));
    }
    return {};
}

}  // namespace

// Jumps from one year to the next instead of reading the rows of each. With rows for years 5, 5, 5
// and 8 the steps give 5, 8, then NULL. `next_year` must return a year strictly above its
// parameter, or the loop would not end.
Result<std::vector<std::int64_t>> years_along_index(Sql& db, std::string_view next_year) {
    std::vector<std::int64_t> out;
    Stmt next = TP_TRY(db.prepare(next_year));
    // The lowest value there is, so that the first step finds the table's earliest year.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    while (true) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes before each new bind.
        next.reset();
        TP_TRY(next.bind(after));
        if (!TP_TRY(next.step())) break;
        const auto year = TP_TRY(next.get<std::optional<std::int64_t>>(0));
        if (!year) break;
        out.push_back(*year);
        after = *year;
    }
    return out;
}

namespace {

// The years of the table less the kept ones, in ascending order: lines in 1, 2 and 3 with 1 and 2
// kept leave 3. Both the reading and the keeping of league sums take their years from here, so
// they agree on what is missing.
Result<std::vector<std::int64_t>> unkept_years(Sql& db, const UnkeptYears& which) {
    const auto kept_list = TP_TRY(db.all<std::int64_t>(which.kept));
    const std::set<std::int64_t> kept(kept_list.begin(), kept_list.end());
    std::vector<std::int64_t> out;
    for (const std::int64_t year : TP_TRY(years_along_index(db, which.next_year)))
        if (!kept.contains(year)) out.push_back(year);
    return out;
}

}  // namespace

// NULL reads as zero. Sums are made in whole thousandths and divided just here, at the end, so the
// order in which lines were added can't change the result.
Result<double> read_thousandths(const Stmt& row, int column) {
    const auto v = TP_TRY(row.get<std::optional<std::int64_t>>(column));
    return v ? static_cast<double>(*v) / 1000.0 : 0.0;
}

// The names of the count columns in player_seasons: batting first, then pitching with "p_" in
// front, since names such as hr occur on both sides. Built on the first call and shared from then
// on.
const std::array<std::string, kBattingCounts + kPitchingCounts>& season_count_names() {
    static const auto names = [] {
        std::array<std::string, kBattingCounts + kPitchingCounts> out;
        std::size_t i = 0;
        for (const std::string_view name : kBattingCountNames)
            out[i++] = std::string(name);
        for (const std::string_view name : kPitchingCountNames)
            out[i++] = fmt::format("p_{}", name);
        return out;
    }();
    return names;
}

// With the alias "s" a pitching count comes out as "s.p_hr"; with an empty alias there is no dot
// either. Each name brings its own comma, and p_def, added last, closes the list without one.
std::string season_count_columns(std::string_view alias) {
    const std::string prefix = alias.empty() ? std::string() : fmt::format("{}.", alias);
    std::string out;
    for (const std::string& name : season_count_names())
        out += fmt::format("{}{}, ", prefix, name);
    return out + fmt::format("{}p_def", prefix);
}

// Writes, for each count, the expression giving one box line's share of it, wrapped in `each`. For
// pitching lines under the alias l with "SUM({})", g becomes "SUM(1)", gs becomes "SUM(l.seq = 0)"
// and hr becomes "SUM(l.hr)". `from` leaves out that many names at the front. Box tables have no
// "p_" prefix, so the bare names are used.
std::string box_count_shares(std::string_view alias, bool pitching, std::string_view each,
                             std::size_t from) {
    // The counts a box line holds no column of; "{}" stands for the alias.
    static constexpr std::pair<std::string_view, std::string_view> kWorkedOut[] = {
        {"g", "1"},
        {"gs", "{}.seq = 0"},
        {"w", "{}.decision IS 'W'"},
        {"l", "{}.decision IS 'L'"},
        {"sv", "{}.decision IS 'S'"},
    };
    const std::span<const std::string_view> names =
        pitching ? std::span<const std::string_view>(kPitchingCountNames)
                 : std::span<const std::string_view>(kBattingCountNames);
    std::string out;
    // subspan past the end is undefined, so a `from` beyond the last name is cut to the length and
    // gives an empty text.
    for (const std::string_view name : names.subspan(std::min(from, names.size()))) {
        // A batting line's counts are all its own but the game.
        const auto* worked = std::ranges::find_if(kWorkedOut, [&](const auto& w) {
            return w.first == name && (pitching || name == "g");
        });
        // The pattern "1" has no place for the alias, and fmt ignores an argument left over. The
        // patterns compare decisions with IS because it gives 0 where the decision is NULL; "="
        // would give NULL.
        const std::string share = worked != std::end(kWorkedOut)
                                      ? fmt::format(fmt::runtime(worked->second), alias)
                                      : fmt::format("{}.{}", alias, name);
        if (!out.empty()) out += ", ";
        out += fmt::format(fmt::runtime(each), share);
    }
    return out;
}

// Reads the batting counts from column `first` on, in the order of batting_counts, which must be
// that of kBattingCountNames, as the select lists are made from those names.
Result<BattingTotals> read_batting_totals(const Stmt& row, int first) {
    BattingTotals b;
    for (std::uint32_t* c : batting_counts(b))
        *c = TP_TRY(row.get<std::uint32_t>(first++));
    return b;
}

// After the counts `first` has moved on to the next column, where the select lists put the
// defence. Counts that are NULL read as zero.
Result<PitchingTotals> read_pitching_totals(const Stmt& row, int first) {
    PitchingTotals p;
    for (std::uint32_t* c : pitching_counts(p))
        *c = TP_TRY(count_or_zero(row, first++));
    p.def = TP_TRY(read_thousandths(row, first));
    return p;
}

// Keys are the bare count names. Some, like hr, are pitching counts too and get no prefix there
// either, so the two sides can't be told apart inside one object.
void add_batting_totals(json::Value& v, const BattingTotals& t) {
    const auto counts = batting_counts(t);
    for (std::size_t i = 0; i < kBattingCounts; ++i)
        v.add(std::string(kBattingCountNames[i]), *counts[i]);
}

// Writes the counts and fip_base, but not the defence behind the pitcher.
void add_pitching_totals(json::Value& v, const PitchingTotals& t) {
    const auto counts = pitching_counts(t);
    for (std::size_t i = 0; i < kPitchingCounts; ++i)
        v.add(std::string(kPitchingCountNames[i]), *counts[i]);
    v.add("fip_base", t.fip_base);
}

namespace {

// Serves both finish statements, which select the same five columns. A word parse_finish doesn't
// know becomes Finish::None instead of failing the read, and the conference title is worked out
// from a rank of 1.
Result<SeasonFinishes> read_season_finishes(Stmt& s) {
    SeasonFinishes out;
    while (TP_TRY(s.step())) {
        const auto program = TP_TRY(s.get<std::int64_t>(0));
        const auto year = TP_TRY(s.get<std::int64_t>(1));
        SeasonFinish& f = out[{program, year}];
        f.finish = parse_finish(TP_TRY(s.get<std::string>(2))).value_or(Finish::None);
        f.conf_title = TP_TRY(s.get<std::int64_t>(3)) == 1;
        f.conference_id = TP_TRY(s.get<std::int64_t>(4));
    }
    return out;
}

}  // namespace

Result<SeasonFinishes> load_season_finishes(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kSeasonFinishes));
    return read_season_finishes(s);
}

// `players` is the text of a JSON array of ids, such as "[12,15]", not a single id.
Result<SeasonFinishes> load_listed_season_finishes(Sql& db, const std::string& players) {
    Stmt s = TP_TRY(db.prepare(kListedSeasonFinishes));
    TP_TRY(s.bind(players));
    return read_season_finishes(s);
}

Result<bool> season_closed(Sql& db, std::int64_t year) {
    return db.one<bool>(kSeasonClosed, year);
}

namespace {

// No list of programs means the whole league, an empty list means nobody. Stored lines come first
// and the open year's after them, each part in its own key order, so the result as a whole isn't
// sorted by player.
Result<std::vector<SeasonLine>> some_season_lines(
    Sql& db, std::optional<std::int64_t> year, std::int64_t open_year,
    std::optional<std::span<const std::int64_t>> programs) {
    // 1. The frozen seasons.
    std::vector<SeasonLine> out;
    if (programs && programs->empty()) return out;
    // Programs 3 and 7 become "[3,7]", a single parameter for json_each, so the statement's text
    // doesn't vary with the length of the list.
    const std::string ids =
        programs ? fmt::format("[{}]", fmt::join(*programs, ",")) : std::string{};
    {
        Stmt s = TP_TRY(db.prepare(stored_lines_sql(programs.has_value(), year.has_value())));
        // Follows the four statements of stored_lines_sql; with neither list nor year there is no
        // parameter to bind.
        if (programs && year) {
            TP_TRY(s.bind(ids, *year));
        } else if (programs) {
            TP_TRY(s.bind(ids));
        } else if (year) {
            TP_TRY(s.bind(*year));
        }
        // Three key columns and 15 batting counts put the first pitching count at column 18.
        // Another batting count would move it.
        while (TP_TRY(s.step()))
            out.push_back(SeasonLine{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                                     TP_TRY(s.get<std::int64_t>(2)),
                                     TP_TRY(read_batting_totals(s, 3)),
                                     TP_TRY(read_pitching_totals(s, 18))});
    }
    // A list of programs' lines in the table's key order (player, year,
    // program), which is unique.
    if (programs)
        std::ranges::sort(out, {}, [](const SeasonLine& l) {
            return std::tuple(l.player_id, l.year, l.program_id);
        });

    // 2. Nothing live once the open year is closed, or when another year is asked.
    if (TP_TRY(season_closed(db, open_year)) || (year && *year != open_year)) return out;

    // 3. The open year from its box lines, both sides merged by player and program.
    std::map<LineKey, SeasonLine> live;
    // Whichever side comes first creates the line and the other side finds it, so a pitcher with
    // no batting line keeps zero batting counts. The pointer stays good while more lines are
    // added, as a std::map doesn't move its entries.
    auto line_of = [&](const Stmt& s) -> Result<SeasonLine*> {
        const LineKey key{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1))};
        SeasonLine& line = live[key];
        line.player_id = key.first;
        line.program_id = key.second;
        line.year = open_year;
        return &line;
    };
    // A list of programs sums only its own programs' lines.
    {
        // The live statements take the year as ?1 and the list as ?2, the reverse of the stored
        // ones.
        Stmt s = TP_TRY(db.prepare(programs ? kProgramsLiveBatting : kLiveBattingLines));
        if (programs) {
            TP_TRY(s.bind(open_year, ids));
        } else {
            TP_TRY(s.bind(open_year));
        }
        while (TP_TRY(s.step()))
            TP_TRY(line_of(s))->batting = TP_TRY(read_batting_totals(s, 2));
    }
    {
        Stmt s = TP_TRY(db.prepare(programs ? kProgramsLivePitching : kLivePitchingLines));
        if (programs) {
            TP_TRY(s.bind(open_year, ids));
        } else {
            TP_TRY(s.bind(open_year));
        }
        while (TP_TRY(s.step()))
            TP_TRY(line_of(s))->pitching = TP_TRY(read_pitching_totals(s, 2));
    }
    // 4. After the stored lines, in (player, program) order.
    for (auto& [key, line] : live)
        out.push_back(line);
    return out;
}

}  // namespace

Result<std::vector<SeasonLine>> season_lines(Sql& db, std::optional<std::int64_t> year,
                                             std::int64_t open_year) {
    return some_season_lines(db, year, open_year, std::nullopt);
}

Result<std::vector<SeasonLine>> programs_season_lines(Sql& db, std::optional<std::int64_t> year,
                                                      std::int64_t open_year,
                                                      std::span<const std::int64_t> programs) {
    return some_season_lines(db, year, open_year, programs);
}

// Returns each player's rows with the stored years first and the open year's last. The narrowest
// statement the filter allows is used for the stored part.
Result<FieldingByPlayer> fielding_lines(Sql& db, const FieldingFilter& filter,
                                        std::int64_t open_year, const LeagueContexts& contexts) {
    const std::string_view stored = filter.player_id ? kStoredPlayerFielding
                                    : filter.year    ? kStoredYearFielding
                                                     : kStoredFielding;
    std::vector<FieldingTotals> rows =
        TP_TRY(query_fielding_totals(db, stored, filter.player_id, filter.program_id, filter.year));
    // Live rows are wanted when no year or the open one is asked. The year is tested first, so
    // asking for another year costs no query on whether the season is closed.
    if ((!filter.year || *filter.year == open_year) && !TP_TRY(season_closed(db, open_year))) {
        std::vector<FieldingTotals> live = TP_TRY(query_fielding_totals(
            db, kLiveFielding, open_year, filter.player_id, filter.program_id));
        rows.insert(rows.end(), live.begin(), live.end());
    }
    FieldingByPlayer out;
    // Handing the rows out in turn keeps their order within each player.
    for (const FieldingTotals& f : rows)
        out[f.player_id].push_back(fielding_line(f, contexts));
    return out;
}

namespace {

// Sums are 64-bit and may be negative, the totals are unsigned 32-bit. 4294967295 still passes;
// one more, or -1, is reported as damage in the save instead of wrapping round to a believable
// count.
Result<std::uint32_t> count_of(std::int64_t v) {
    if (v < 0 || v > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(Error::damaged(fmt::format("a box line sum holds {}", v)));
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// Builds the same kind of season lines as the live part of some_season_lines, but from
// open_year_sums, which can reuse sums made earlier, instead of grouping the year's box lines in
// SQL. The fielding comes out of the same sums, and at the end they are handed on for the next
// read.
Result<OpenYearLines> open_year_lines(Sql& db, std::int64_t open_year,
                                      const LeagueContexts& contexts) {
    OpenYearSums sums = TP_TRY(open_year_sums(db, open_year));
    OpenYearLines out;

    // 1. The season lines in (player, program) order, both sides merged.
    std::map<LineKey, SeasonLine> live;
    auto line_of = [&](const LineKey& key) -> SeasonLine& {
        SeasonLine& line = live[key];
        line.player_id = key.first;
        line.program_id = key.second;
        line.year = open_year;
        return line;
    };
    for (const auto& [key, n] : sums.batting) {
        // The sums are in the order of the season counts, the same as batting_counts, so slot i
        // goes to count i.
        const auto counts = batting_counts(line_of(key).batting);
        for (std::size_t i = 0; i < kBattingCounts; ++i)
            *counts[i] = TP_TRY(count_of(n[i]));
    }
    for (const auto& [key, n] : sums.pitching) {
        PitchingTotals& p = line_of(key).pitching;
        const auto counts = pitching_counts(p);
        for (std::size_t i = 0; i < kPitchingCounts; ++i)
            *counts[i] = TP_TRY(count_of(n[i]));
        // The slot past the last count holds the defence in thousandths: 2500 there is 2.5 runs.
        p.def = static_cast<double>(n[kPitchingCounts]) / 1000.0;
    }
    out.lines.reserve(live.size());
    for (auto& [key, line] : live)
        out.lines.push_back(line);

    // 2. The year's stored fielding, then the live rows, most box lines first.
    for (const FieldingTotals& f : TP_TRY(query_fielding_totals(
             db, kStoredYearFielding, std::optional<std::int64_t>{}, std::optional<std::int64_t>{},
             std::optional<std::int64_t>{open_year})))
        out.fielding[f.player_id].push_back(fielding_line(f, contexts));
    // Each row keeps a pointer to the position's stored word inside a key of sums.fielding, so
    // `sums` must stay in place until the sort below is done.
    std::vector<std::pair<const std::string*, FieldingTotals>> rows;
    rows.reserve(sums.fielding.size());
    for (const auto& [key, n] : sums.fielding) {
        FieldingTotals f;
        f.player_id = std::get<0>(key);
        f.program_id = std::get<1>(key);
        f.position = TP_TRY(stored_position(std::get<2>(key)));
        f.year = open_year;
        // Slots 0 to 5 of the sums are these counts; the five runs follow in slots 6 to 10.
        std::uint32_t* counts[] = {&f.g, &f.pa, &f.outs, &f.po, &f.a, &f.e};
        for (std::size_t i = 0; i < 6; ++i)
            *counts[i] = TP_TRY(count_of(n[i]));
        double* runs[] = {&f.runs.oaa, &f.runs.fld, &f.runs.rng, &f.runs.arm, &f.runs.frm};
        for (std::size_t i = 0; i < 5; ++i)
            *runs[i] = static_cast<double>(n[6 + i]) / 1000.0;
        rows.emplace_back(&std::get<2>(key), f);
    }
    // From (player, program, position) order to most games, then the
    // stored word: a player's equal rows stay in program order.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        // A player with 20 games at one position and 5 at another gets the 20 first. Equal games
        // fall back on the position's text, as in the ORDER BY of kLiveFielding.
        if (a.second.g != b.second.g) return a.second.g > b.second.g;
        return *a.first < *b.first;
    });
    for (const auto& [position, f] : rows)
        out.fielding[f.player_id].push_back(fielding_line(f, contexts));
    // Left to the end because it gives the sums away: the loops above still read them. If a step
    // before it fails, nothing is handed on.
    hand_open_year_sums(db, open_year, std::move(sums));
    return out;
}

// The stored rows of the listed players, then their open-year rows behind them. An empty list
// returns before asking whether the season is closed.
Result<FieldingByPlayer> players_fielding_lines(Sql& db, std::span<const std::int64_t> players,
                                                std::int64_t open_year,
                                                const LeagueContexts& contexts) {
    FieldingByPlayer out = TP_TRY(players_stored_fielding(db, players, contexts));
    if (players.empty() || TP_TRY(season_closed(db, open_year))) return out;
    const std::string ids = fmt::format("[{}]", fmt::join(players, ","));
    for (const FieldingTotals& f :
         TP_TRY(query_fielding_totals(db, kPlayersLiveFielding, open_year, ids)))
        out[f.player_id].push_back(fielding_line(f, contexts));
    return out;
}

// The two parts are chosen differently: stored rows by player, live rows by program. The result
// can therefore hold players outside `players`, and a listed player's live rows for a program not
// in the list are left out.
Result<FieldingByPlayer> programs_fielding_lines(Sql& db, std::span<const std::int64_t> players,
                                                 std::span<const std::int64_t> programs,
                                                 std::int64_t open_year,
                                                 const LeagueContexts& contexts) {
    FieldingByPlayer out = TP_TRY(players_stored_fielding(db, players, contexts));
    if (players.empty() || programs.empty() || TP_TRY(season_closed(db, open_year))) return out;
    const std::string ids = fmt::format("[{}]", fmt::join(programs, ","));
    for (const FieldingTotals& f :
         TP_TRY(query_fielding_totals(db, kProgramsLiveFielding, open_year, ids)))
        out[f.player_id].push_back(fielding_line(f, contexts));
    return out;
}

// Reads stored rows alone, so open-year box lines of these players don't show up here.
Result<FieldingByPlayer> finished_career_fielding(Sql& db, std::int64_t through_class,
                                                  const LeagueContexts& contexts) {
    FieldingByPlayer out;
    for (const FieldingTotals& f :
         TP_TRY(query_fielding_totals(db, kFinishedCareerFielding, through_class,
                                      PlayerStatus::Departed, PlayerStatus::Rostered)))
        out[f.player_id].push_back(fielding_line(f, contexts));
    return out;
}

// The closed-year half shared by the two functions above. The empty list is answered without a
// query.
Result<FieldingByPlayer> players_stored_fielding(Sql& db, std::span<const std::int64_t> players,
                                                 const LeagueContexts& contexts) {
    FieldingByPlayer out;
    if (players.empty()) return out;
    const std::string ids = fmt::format("[{}]", fmt::join(players, ","));
    for (const FieldingTotals& f : TP_TRY(query_fielding_totals(db, kPlayersStoredFielding, ids)))
        out[f.player_id].push_back(fielding_line(f, contexts));
    return out;
}

// Gathers every year's sums in one map, from kept rows, from lines of closed years not kept yet
// and from the open year's running totals, then turns each year into its baselines.
Result<LeagueContexts> league_totals(Sql& db, std::int64_t open_year) {
    std::map<std::int64_t, LeagueSums> sums;

    // 1-2. Closed years: the sums they keep, and any not kept yet from its lines.
    TP_TRY(add_league_sums(db, kKeptLeagueSums, open_year, sums));
    // A kept year is not among these, which matters because its sums are already in the map and
    // would be added a second time.
    for (const std::int64_t year : TP_TRY(unkept_years(db, kUnkeptSeasonYears)))
        TP_TRY(add_league_sums(db, kYearLeagueSums, year, sums));
    std::vector<FieldingTotals> fielding = TP_TRY(query_fielding_totals(db, kKeptLeagueFielding));
    for (const std::int64_t year : TP_TRY(unkept_years(db, kUnkeptFieldingYears))) {
        std::vector<FieldingTotals> own =
            TP_TRY(query_fielding_totals(db, kYearLeagueFielding, year));
        fielding.insert(fielding.end(), own.begin(), own.end());
    }

    // 3. The open year, even before its first game.
    if (!TP_TRY(season_closed(db, open_year))) {
        // A SUM without GROUP BY gives one row even when nothing matches. Before the first game
        // that row holds the year and NULLs, which is enough to open the year's entry with zero
        // counts.
        TP_TRY(add_league_sums(db, kLiveLeagueBatting, open_year, sums));
        TP_TRY(add_league_sums(db, kLiveLeaguePitching, open_year, sums));
        std::vector<FieldingTotals> live =
            TP_TRY(query_fielding_totals(db, kLiveLeagueFielding, open_year));
        fielding.insert(fielding.end(), live.begin(), live.end());
    }

    // 4-5. Fielding joins its year, which it may open.
    for (const FieldingTotals& f : fielding)
        sums[f.year].fielding.push_back(FieldingInput{f.runs, f.pa, f.outs, f.position});

    // 6. Baselines per year.
    LeagueContexts out;
    // A year known just from fielding rows gets a context too, made from zero batting and pitching
    // sums.
    for (const auto& [year, s] : sums)
        out.emplace(year, league_context(s.batting, s.pitching, s.fielding));
    return out;
}

// Writes a row for each year still summed from its lines, after which league_totals reads that row
// instead. Calling it again adds nothing, as the years now count as kept. It runs in the caller's
// transaction, so the rows stand or fall with it.
Result<void> keep_league_sums(Tx& db) {
    for (const std::int64_t year : TP_TRY(unkept_years(db, kUnkeptSeasonYears)))
        TP_TRY(db.execute(kKeepYearSums, year));
    for (const std::int64_t year : TP_TRY(unkept_years(db, kUnkeptFieldingYears)))
        TP_TRY(db.execute(kKeepYearFielding, year));
    return {};
}

// Ties the remembered contexts to the open year they were made for, so asking with another open
// year doesn't get these.
struct LeagueTotalsSlot {
    using Key = std::int64_t;  // the open year
    using Value = LeagueContexts;
    static constexpr std::size_t kKeys = 1;
};

// The same result as league_totals, which the lambda runs when there is nothing remembered to use.
// An error from it is passed on to the caller.
Result<LeagueContexts> recent_league_totals(Sql& db, std::int64_t open_year) {
    // The same connection with no change of its own and none committed by
    // another one since: the same box lines and season totals.
    const auto contexts = TP_TRY(save_cache(db).remembered<LeagueTotalsSlot>(
        db, open_year, [&]() -> Result<std::shared_ptr<const LeagueContexts>> {
            return std::make_shared<const LeagueContexts>(TP_TRY(league_totals(db, open_year)));
        }));
    // Copies the map, so the caller's contexts are his own and the shared ones stay unchanged.
    return *contexts;
}

// Gathers one player's season at one program for player_war. `fielding` may hold his whole career:
// rows of other years or programs are skipped. Without a context for the year the line comes back
// in its default state.
WarLine war_inputs(const LeagueContext* context, std::int64_t year, std::int64_t program_id,
                   Position position, const BattingTotals& b, const PitchingTotals& p,
                   const std::vector<FieldingLine>& fielding) {
    if (!context) return WarLine{};
    WarInput in;
    for (const FieldingLine& f : fielding)
        if (f.year == year && f.program_id == program_id) in.fielding.push_back(f.raw);
    // Positional, in the field order of the batting input, and without the counts it doesn't use,
    // such as games; the pitching line below works the same way.
    in.batting = {b.pa, b.ab, b.h, b.doubles, b.triples, b.hr, b.bb, b.hbp, b.sb, b.cs};
    in.pitching = {p.g, p.gs, p.outs, p.r, p.er, p.hr, p.bb, p.hbp, p.so, p.def};
    in.position = position;
    return player_war(*context, in);
}

}  // namespace tp
