// A program's season lines and the team stats command.
#include "stats/team_lines.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "stats/season_lines.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// Equal plate appearances (or outs) fall back on the player id, so the order
// never depends on how the database happens to group. A program's lines are
// all in its own games, found home and away through their indexes: led by
// the year instead, the read would look up every game of the league.
#define TP_PROGRAM_YEAR_GAMES                                          \
    "SELECT id FROM games WHERE home_id = ?1 AND year = ?2 UNION ALL " \
    "SELECT id FROM games WHERE away_id = ?1 AND year = ?2"
// The four fixed columns come first, so the summed counts start at index 4, where the reader below
// expects them. The "SUM({})" pattern is an argument here, so this format call leaves its braces
// alone for box_count_shares to use. The game list is a plain literal joined on afterwards and
// never passes through format.
const std::string kBattingLines =
    fmt::format("SELECT p.id, p.first_name, p.last_name, p.position, {} ",
                box_count_shares("b", false, "SUM({})")) +
    "FROM batting_lines b JOIN players p ON p.id = b.player_id "
    "WHERE b.program_id = ?1 "
    "AND b.game_id IN (" TP_PROGRAM_YEAR_GAMES
    ") "
    "GROUP BY p.id ORDER BY SUM(b.pa) DESC, p.id";

// Has the same first four columns as the batting query, so full_name and the offset 4 work for
// both. SUM(l.def) is added by hand after the shared counts and has to stay last.
const std::string kPitchingLines =
    fmt::format("SELECT p.id, p.first_name, p.last_name, p.position, {}, SUM(l.def) ",
                box_count_shares("l", true, "SUM({})")) +
    "FROM pitching_lines l JOIN players p ON p.id = l.player_id "
    "WHERE l.program_id = ?1 "
    "AND l.game_id IN (" TP_PROGRAM_YEAR_GAMES
    ") "
    "GROUP BY p.id ORDER BY SUM(l.outs) DESC, p.id";

// Relies on columns 1 and 2 being first and last name, which holds for both queries above.
Result<std::string> full_name(const Stmt& s) {
    return fmt::format("{} {}", TP_TRY(s.get<std::string>(1)), TP_TRY(s.get<std::string>(2)));
}

}  // namespace

// Reads the baselines itself and hands over to the overload below, which does the rest of the
// work.
Result<TeamSeasonLines> program_season_lines(Sql& db, std::int64_t program_id, std::int64_t year) {
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, year));
    return program_season_lines(db, program_id, year, contexts);
}

Result<TeamSeasonLines> program_season_lines(Sql& db, std::int64_t program_id, std::int64_t year,
                                             const LeagueContexts& contexts) {
    TeamSeasonLines out;

    // 1. Batting lines.
    {
        Stmt s = TP_TRY(db.prepare(kBattingLines));
        TP_TRY(s.bind(program_id, year));
        // The 0.0 is a placeholder for war, filled in at step 5 once the fielding is known. The
        // initialiser is positional, so its values must keep the field order of SeasonBattingLine.
        while (TP_TRY(s.step()))
            out.batting.push_back(SeasonBattingLine{
                TP_TRY(s.get<std::int64_t>(0)), TP_TRY(full_name(s)), TP_TRY(s.get<std::string>(3)),
                0.0, TP_TRY(read_batting_totals(s, 4))});
    }

    // 2. Pitching lines.
    {
        Stmt s = TP_TRY(db.prepare(kPitchingLines));
        TP_TRY(s.bind(program_id, year));
        // The war placeholder is replaced in step 6, and only if the year has baselines.
        while (TP_TRY(s.step()))
            out.pitching.push_back(SeasonPitchingLine{
                TP_TRY(s.get<std::int64_t>(0)), TP_TRY(full_name(s)), TP_TRY(s.get<std::string>(3)),
                0.0, TP_TRY(read_pitching_totals(s, 4))});
    }

    // 3. The year's baselines, if it has any.
    const auto found = contexts.find(year);
    // Points into the caller's map and is null when the year has no entry, so `contexts` must
    // outlive its use here.
    const LeagueContext* context = found == contexts.end() ? nullptr : &found->second;

    // 4. The program's fielding of the year.
    FieldingByPlayer fielding =
        TP_TRY(fielding_lines(db, FieldingFilter::program_year(program_id, year), year, contexts));
    // A named empty list lets the conditional in step 5 yield a reference in both cases, so no
    // player's fielding lines are copied.
    static const std::vector<FieldingLine> kNoFielding;

    // 5. Batting value: batting, fielding and position, no pitching.
    for (SeasonBattingLine& line : out.batting) {
        // A listed position that can't be read ends the whole call with an error rather than
        // leaving out one player.
        const Position position = TP_TRY(stored_position(line.position));
        const auto it = fielding.find(line.player_id);
        // The empty PitchingTotals keeps pitching out of this figure. Someone who both bats and
        // pitches has a row in each list, and the pitching is valued on the other one. A null
        // context is passed on as it is.
        line.war = war_inputs(context, year, program_id, position, line.totals, PitchingTotals{},
                              it == fielding.end() ? kNoFielding : it->second)
                       .war;
    }

    // 6. Pitching value and the FIP base: pitching only.
    for (SeasonPitchingLine& line : out.pitching) {
        // Read before the baseline check, so a damaged position is reported even in a year without
        // baselines.
        const Position position = TP_TRY(stored_position(line.position));
        if (!context) continue;
        WarInput in;
        const PitchingTotals& p = line.totals;
        // Filled by position: the order must match the fields of in.pitching, or counts would land
        // in the wrong place without a compile error where the types agree.
        in.pitching = {p.g, p.gs, p.outs, p.r, p.er, p.hr, p.bb, p.hbp, p.so, p.def};
        in.position = position;
        line.war = player_war(*context, in).war;
        // The constant is scaled by innings, as outs over three: 20 outs at a constant of 3.0 give
        // 20.0. Multiplying by the double first keeps part innings, where integer division would
        // cut 20 outs to 6 innings.
        line.totals.fip_base = p.outs * context->fip_constant / 3.0;
    }

    // 7. Fielding rows of the players who batted, each player's lines once;
    // a DH's games are no fielding.
    for (const SeasonBattingLine& line : out.batting) {
        // Takes the player's entry out of the map, so this must come after step 5, which still
        // looks players up there. Entries of players without a batting line are left behind and
        // produce no rows. The node owns the lines while the loop below reads them.
        auto node = fielding.extract(line.player_id);
        if (node.empty()) continue;
        for (const FieldingLine& f : node.mapped()) {
            if (f.position == Position::DH) continue;
            out.fielding.push_back(TeamFieldingRow{line.player_id, line.name, f.year, f.program_id,
                                                   f.position, f.g, f.pa, f.outs, f.po, f.a, f.e,
                                                   f.above});
        }
    }

    // 8. By position, then the most innings.
    std::stable_sort(out.fielding.begin(), out.fielding.end(),
                     [](const TeamFieldingRow& a, const TeamFieldingRow& b) {
                         // Positions compare in the order the enum declares them. Two rows equal
                         // in position and outs keep the order they were added in, which is the
                         // batting list's, because the sort is stable.
                         if (a.position != b.position) return a.position < b.position;
                         return a.outs > b.outs;
                     });
    return out;
}

json::Value batting_line_json(const SeasonBattingLine& line) {
    json::Value v = json::Object{};
    v.add("player_id", line.player_id);
    v.add("name", line.name);
    v.add("position", line.position);
    add_batting_totals(v, line.totals);
    v.add("war", line.war);
    return v;
}

json::Value pitching_line_json(const SeasonPitchingLine& line) {
    json::Value v = json::Object{};
    v.add("player_id", line.player_id);
    v.add("name", line.name);
    v.add("position", line.position);
    add_pitching_totals(v, line.totals);
    v.add("war", line.war);
    return v;
}

json::Value fielding_row_json(const TeamFieldingRow& row) {
    json::Value v = json::Object{};
    v.add("player_id", row.player_id);
    v.add("name", row.name);
    add_fielding_figures(v, row);
    return v;
}

// All three keys are written even when their lists are empty, so a reader can rely on finding
// them.
json::Value team_season_lines_json(const TeamSeasonLines& lines) {
    json::Array batting, pitching, fielding;
    for (const SeasonBattingLine& l : lines.batting)
        batting.push_back(batting_line_json(l));
    for (const SeasonPitchingLine& l : lines.pitching)
        pitching.push_back(pitching_line_json(l));
    for (const TeamFieldingRow& r : lines.fielding)
        fielding.push_back(fielding_row_json(r));
    json::Value v = json::Object{};
    v.add("batting", std::move(batting));
    v.add("pitching", std::move(pitching));
    v.add("fielding", std::move(fielding));
    return v;
}

Result<json::Value> team_stats_command(OpenSave& save, std::int64_t program_id) {
    // The year comes from the save's game row, so the command answers for the current season only.
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return team_season_lines_json(TP_TRY(program_season_lines(save.conn, program_id, game.year)));
}

}  // namespace tp
