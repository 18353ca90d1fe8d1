// Season totals: three set-based statements, batting first so that the
// pitching sums of a player who also batted land in his batting row.
#include "offseason/season_totals.hpp"

#include <string_view>

namespace tp {

namespace {

constexpr std::string_view kBatting =
    "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, r, h, doubles, "
    "triples, hr, rbi, bb, so, hbp, sb, cs, sf) "
    "SELECT b.player_id, ?1, b.program_id, COUNT(*), SUM(b.pa), SUM(b.ab), SUM(b.r), SUM(b.h), "
    "SUM(b.doubles), SUM(b.triples), SUM(b.hr), SUM(b.rbi), SUM(b.bb), SUM(b.so), SUM(b.hbp), "
    "SUM(b.sb), SUM(b.cs), SUM(b.sf) "
    "FROM batting_lines b JOIN games g ON g.id = b.game_id WHERE g.year = ?1 "
    "GROUP BY b.player_id, b.program_id";

// A player who also batted already has his row: the pitching sums go into it.
constexpr std::string_view kPitching =
    "INSERT INTO player_seasons (player_id, year, program_id, p_g, p_gs, p_w, p_l, p_sv, p_outs, "
    "p_h, p_r, p_er, p_bb, p_so, p_hr, p_hbp, p_def) "
    "SELECT l.player_id, ?1, l.program_id, COUNT(*), SUM(l.seq = 0), SUM(l.decision IS 'W'), "
    "SUM(l.decision IS 'L'), SUM(l.decision IS 'S'), SUM(l.outs), SUM(l.h), SUM(l.r), "
    "SUM(l.er), SUM(l.bb), SUM(l.so), SUM(l.hr), SUM(l.hbp), SUM(l.def) "
    "FROM pitching_lines l JOIN games g ON g.id = l.game_id WHERE g.year = ?1 "
    "GROUP BY l.player_id, l.program_id "
    "ON CONFLICT (player_id, year, program_id) DO UPDATE SET "
    "p_g = excluded.p_g, p_gs = excluded.p_gs, p_w = excluded.p_w, p_l = excluded.p_l, "
    "p_sv = excluded.p_sv, p_outs = excluded.p_outs, p_h = excluded.p_h, p_r = excluded.p_r, "
    "p_er = excluded.p_er, p_bb = excluded.p_bb, p_so = excluded.p_so, p_hr = excluded.p_hr, "
    "p_hbp = excluded.p_hbp, p_def = excluded.p_def";

constexpr std::string_view kFielding =
    "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, po, a, e, "
    "oaa, fld, rng, arm, frm) "
    "SELECT b.player_id, ?1, b.program_id, b.position, COUNT(*), SUM(b.pa), SUM(b.fo), "
    "SUM(b.po), SUM(b.a), SUM(b.e), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm), SUM(b.frm) "
    "FROM batting_lines b JOIN games g ON g.id = b.game_id "
    "WHERE g.year = ?1 AND b.position != '' "
    "GROUP BY b.player_id, b.program_id, b.position";

}  // namespace

Result<void> close_season_totals(Tx& db, std::int64_t year) {
    TP_TRY(db.execute(kBatting, year));
    TP_TRY(db.execute(kPitching, year));
    TP_TRY(db.execute(kFielding, year));
    return {};
}

}  // namespace tp
