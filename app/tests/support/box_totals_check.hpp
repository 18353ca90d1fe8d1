// The box totals set against the box lines they sum: rows of either side that
// the other does not have, so 0 means they agree, in every year whose lines
// are whole. And for fixtures that write box lines row by row, the totals
// summed afresh from them, as the game keeps them when it stores a game.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "lib/db.hpp"

namespace tp::test {

inline constexpr std::string_view kTeamBattingTotals =
    "SELECT year, program_id, games, pa, ab, r, h, doubles, triples, hr, bb, hbp, sb, cs, sf, po, "
    "a, e FROM team_box_totals WHERE games > 0";
inline constexpr std::string_view kTeamBattingLines =
    "SELECT g.year, b.program_id, COUNT(DISTINCT b.game_id), SUM(b.pa), SUM(b.ab), SUM(b.r), "
    "SUM(b.h), SUM(b.doubles), SUM(b.triples), SUM(b.hr), SUM(b.bb), SUM(b.hbp), SUM(b.sb), "
    "SUM(b.cs), SUM(b.sf), SUM(b.po), SUM(b.a), SUM(b.e) "
    "FROM batting_lines b JOIN games g ON g.id = b.game_id GROUP BY g.year, b.program_id";
inline constexpr std::string_view kTeamPitchingTotals =
    "SELECT year, program_id, p_lines, p_starts, p_outs, p_h, p_r, p_er, p_bb, p_so, p_hr, p_hbp, "
    "p_def FROM team_box_totals WHERE p_lines > 0";
inline constexpr std::string_view kTeamPitchingLines =
    "SELECT g.year, l.program_id, COUNT(*), SUM(l.seq = 0), SUM(l.outs), SUM(l.h), SUM(l.r), "
    "SUM(l.er), SUM(l.bb), SUM(l.so), SUM(l.hr), SUM(l.hbp), SUM(l.def) "
    "FROM pitching_lines l JOIN games g ON g.id = l.game_id GROUP BY g.year, l.program_id";
inline constexpr std::string_view kPositionTotals =
    "SELECT year, position, pa, fo, oaa, fld, rng, arm, frm FROM position_box_totals";
inline constexpr std::string_view kPositionLines =
    "SELECT g.year, b.position, SUM(b.pa), SUM(b.fo), SUM(b.oaa), SUM(b.fld), SUM(b.rng), "
    "SUM(b.arm), SUM(b.frm) FROM batting_lines b JOIN games g ON g.id = b.game_id "
    "GROUP BY g.year, b.position";
// Where each player's lines of a year are found, beside the lines themselves.
inline constexpr std::string_view kPlayerYears =
    "SELECT year, player_id, program_id FROM player_box_years";
inline constexpr std::string_view kPlayerYearLines =
    "SELECT g.year, b.player_id, b.program_id FROM batting_lines b JOIN games g ON g.id = "
    "b.game_id "
    "UNION SELECT g.year, l.player_id, l.program_id FROM pitching_lines l "
    "JOIN games g ON g.id = l.game_id";

// A closed year that has passed has had its box lines pruned: the totals kept
// beside them outlive them, so only years whose lines are whole compare.
inline constexpr std::string_view kWholeYear =
    "year NOT IN (SELECT DISTINCT s.year FROM player_seasons s WHERE s.year < "
    "(SELECT g.year FROM game g))";

inline std::int64_t box_totals_disagreements(Db& db) {
    std::int64_t out = 0;
    const std::string_view pairs[][2] = {{kTeamBattingTotals, kTeamBattingLines},
                                         {kTeamPitchingTotals, kTeamPitchingLines},
                                         {kPositionTotals, kPositionLines},
                                         {kPlayerYears, kPlayerYearLines}};
    for (const auto& [kept, lines] : pairs) {
        auto n = db.one<std::int64_t>(fmt::format(
            "SELECT (SELECT COUNT(*) FROM (SELECT * FROM ({0}) WHERE {2} EXCEPT "
            "SELECT * FROM ({1}) WHERE {2})) + (SELECT COUNT(*) FROM (SELECT * FROM ({1}) WHERE "
            "{2} EXCEPT SELECT * FROM ({0}) WHERE {2}))",
            kept, lines, kWholeYear));
        EXPECT_TRUE(n) << n.error().text();
        out += n.value_or(1);
    }
    // A row with neither batting nor pitching would be a program that never played.
    out +=
        db.one<std::int64_t>("SELECT COUNT(*) FROM team_box_totals WHERE games = 0 AND p_lines = 0")
            .value_or(1);
    return out;
}

// The totals, and where each player's lines are found, as the game keeps
// them beside lines written by hand.
inline Result<void> recount_box_totals(Db& db) {
    return db.exec(R"sql(
DELETE FROM team_box_totals;
DELETE FROM position_box_totals;
DELETE FROM player_box_years;
INSERT INTO player_box_years (player_id, year, program_id)
SELECT b.player_id, g.year, b.program_id FROM batting_lines b JOIN games g ON g.id = b.game_id
UNION
SELECT l.player_id, g.year, l.program_id FROM pitching_lines l JOIN games g ON g.id = l.game_id;
INSERT INTO team_box_totals (year, program_id, games, pa, ab, r, h, doubles, triples, hr, bb,
                             hbp, sb, cs, sf, po, a, e)
SELECT g.year, b.program_id, COUNT(DISTINCT b.game_id), SUM(b.pa), SUM(b.ab), SUM(b.r), SUM(b.h),
       SUM(b.doubles), SUM(b.triples), SUM(b.hr), SUM(b.bb), SUM(b.hbp), SUM(b.sb), SUM(b.cs),
       SUM(b.sf), SUM(b.po), SUM(b.a), SUM(b.e)
FROM batting_lines b JOIN games g ON g.id = b.game_id
GROUP BY g.year, b.program_id;
INSERT INTO team_box_totals (year, program_id, p_lines, p_starts, p_outs, p_h, p_r, p_er, p_bb,
                             p_so, p_hr, p_hbp, p_def)
SELECT g.year, l.program_id, COUNT(*), SUM(l.seq = 0), SUM(l.outs), SUM(l.h), SUM(l.r),
       SUM(l.er), SUM(l.bb), SUM(l.so), SUM(l.hr), SUM(l.hbp), SUM(l.def)
FROM pitching_lines l JOIN games g ON g.id = l.game_id
WHERE true
GROUP BY g.year, l.program_id
ON CONFLICT (year, program_id) DO UPDATE SET
  p_lines = excluded.p_lines, p_starts = excluded.p_starts, p_outs = excluded.p_outs,
  p_h = excluded.p_h, p_r = excluded.p_r, p_er = excluded.p_er, p_bb = excluded.p_bb,
  p_so = excluded.p_so, p_hr = excluded.p_hr, p_hbp = excluded.p_hbp, p_def = excluded.p_def;
INSERT INTO position_box_totals (year, position, pa, fo, oaa, fld, rng, arm, frm)
SELECT g.year, b.position, SUM(b.pa), SUM(b.fo), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm),
       SUM(b.frm)
FROM batting_lines b JOIN games g ON g.id = b.game_id
GROUP BY g.year, b.position;
)sql");
}

}  // namespace tp::test
