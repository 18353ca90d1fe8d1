// The games row first, then each side's batting lines and pitching lines,
// away before home, each through the connection's statement cache.
#include "results/game_result.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "gameday/plays_json.hpp"

namespace tp {

namespace {

constexpr std::string_view kUpdateGame =
    "UPDATE games SET away_runs = ?2, home_runs = ?3, away_hits = ?4, home_hits = ?5, "
    "away_errors = ?6, home_errors = ?7, linescore = ?8, plays = ?9 WHERE id = ?1";

constexpr std::string_view kInsertBatting =
    "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, "
    "doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, fo, po, a, e, oaa, fld, rng, "
    "arm, frm) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
    "?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29)";

constexpr std::string_view kInsertPitching =
    "INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, h, r, "
    "er, bb, so, hbp, hr, decision, def) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
    "?12, ?13, ?14, ?15, ?16)";

// A substitute's way in; a starter stores NULL.
std::optional<std::string_view> entered_value(Entered entered) {
    if (entered == Entered::Started) return std::nullopt;
    return entered_text(entered);
}

std::optional<std::string_view> decision_value(Decision decision) {
    if (decision == Decision::None) return std::nullopt;
    return decision_text(decision);
}

Result<void> store_side(Db& db, std::int64_t game_id, std::int64_t program_id,
                        const GameResult& result, std::uint8_t side) {
    std::int64_t slot = 0;
    for (const BattingLine& l : result.batting[side]) {
        TP_TRY(db.execute(
            kInsertBatting, game_id, l.id, program_id, slot++, position_text(l.position), l.pa,
            l.ab, l.r, l.h, l.doubles, l.triples, l.hr, l.rbi, l.bb, l.so, l.hbp, l.sb, l.cs, l.sf,
            entered_value(l.entered), l.fo, l.po, l.a, l.e, thousandths(l.oaa), thousandths(l.fld),
            thousandths(l.rng), thousandths(l.arm), thousandths(l.frm)));
    }
    std::int64_t seq = 0;
    for (const PitchingLine& l : result.pitching[side]) {
        TP_TRY(db.execute(kInsertPitching, game_id, l.id, program_id, seq++, l.outs, l.bf,
                          l.pitches, l.h, l.r, l.er, l.bb, l.so, l.hbp, l.hr,
                          decision_value(l.decision), thousandths(l.def)));
    }
    return {};
}

}  // namespace

std::int64_t thousandths(double runs) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(runs)) return 0;
    const double scaled = std::round(runs * 1000.0);
    if (scaled >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (scaled < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

Result<void> store_game_result(Db& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep) {
    const std::string linescore = linescore_text(result);
    std::optional<std::string> plays;
    if (keep == KeepPlays::Yes) plays = plays_json(result.plays);

    TP_TRY(db.execute(kUpdateGame, game.id, result.runs[kAway], result.runs[kHome],
                      result.hits[kAway], result.hits[kHome], result.errors[kAway],
                      result.errors[kHome], linescore, plays));
    TP_TRY(store_side(db, game.id, game.away_id, result, kAway));
    return store_side(db, game.id, game.home_id, result, kHome);
}

}  // namespace tp
