// The games row first, then the game's batting lines and pitching lines in
// the order of their key, through the connection's statement cache.
#include "results/game_result.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/row_insert.hpp"
#include "results/plays_json.hpp"

namespace tp {

namespace {

// The year is read apart: an UPDATE's RETURNING builds a temporary table
// each time it runs, which cost more than the update itself.
constexpr std::string_view kGameYear = "SELECT year FROM games WHERE id = ?1";
constexpr std::string_view kUpdateGame =
    "UPDATE games SET away_runs = ?2, home_runs = ?3, away_hits = ?4, home_hits = ?5, "
    "away_errors = ?6, home_errors = ?7, linescore = ?8, plays = ?9 WHERE id = ?1";

// Box lines go in several rows a statement: a season writes a quarter of a
// million of them, and each statement run costs about as much as its rows.
// OR FAIL: a failing row fails the whole move, which its caller rolls back,
// so the statement needs no journal of its own to undo its earlier rows.
constexpr std::string_view kInsertBatting =
    "INSERT OR FAIL INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, "
    "h, "
    "doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, fo, po, a, e, oaa, fld, rng, "
    "arm, frm) VALUES ";
constexpr int kBattingColumns = 29;

constexpr std::string_view kInsertPitching =
    "INSERT OR FAIL INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, "
    "h, r, "
    "er, bb, so, hbp, hr, decision, def) VALUES ";
constexpr int kPitchingColumnCount = 16;

// Box lines go many rows a statement: the day's lines are written together,
// and past a few rows a statement's own cost is small beside its rows'.
constexpr std::array<std::size_t, 4> kLineChunkRows = {64, 16, 4, 1};

// Binds one row's values from the parameter `first` on; the texts are the
// game's own constants, so SQLite need not copy them.
class RowBinder {
  public:
    RowBinder(Stmt& s, int first) : stmt_(s.handle()), next_(first) {}

    void ints(std::span<const std::int64_t> values) {
        for (const std::int64_t v : values)
            keep(sqlite3_bind_int64(stmt_, next_, v));
    }
    // Empty text is stored as NULL.
    void text(std::string_view v) {
        if (v.empty()) return keep(sqlite3_bind_null(stmt_, next_));
        keep(sqlite3_bind_text64(stmt_, next_, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8));
    }
    Result<void> done() const {
        if (code_ != SQLITE_OK)
            return std::unexpected(Error::database(sqlite3_errmsg(sqlite3_db_handle(stmt_))));
        return {};
    }

  private:
    void keep(int code) {
        if (code_ == SQLITE_OK) code_ = code;
        ++next_;
    }

    sqlite3_stmt* stmt_;
    int next_;
    int code_ = SQLITE_OK;
};

constexpr std::string_view kAddTeamTotals =
    "INSERT INTO team_box_totals (year, program_id, games, pa, ab, r, h, doubles, triples, hr, "
    "bb, hbp, sb, cs, sf, po, a, e, p_lines, p_starts, p_outs, p_h, p_r, p_er, p_bb, p_so, p_hr, "
    "p_hbp, p_def) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
    "?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29) "
    "ON CONFLICT (year, program_id) DO UPDATE SET games = games + excluded.games, "
    "pa = pa + excluded.pa, ab = ab + excluded.ab, r = r + excluded.r, h = h + excluded.h, "
    "doubles = doubles + excluded.doubles, triples = triples + excluded.triples, "
    "hr = hr + excluded.hr, bb = bb + excluded.bb, hbp = hbp + excluded.hbp, "
    "sb = sb + excluded.sb, cs = cs + excluded.cs, sf = sf + excluded.sf, po = po + excluded.po, "
    "a = a + excluded.a, e = e + excluded.e, p_lines = p_lines + excluded.p_lines, "
    "p_starts = p_starts + excluded.p_starts, p_outs = p_outs + excluded.p_outs, "
    "p_h = p_h + excluded.p_h, p_r = p_r + excluded.p_r, p_er = p_er + excluded.p_er, "
    "p_bb = p_bb + excluded.p_bb, p_so = p_so + excluded.p_so, p_hr = p_hr + excluded.p_hr, "
    "p_hbp = p_hbp + excluded.p_hbp, p_def = p_def + excluded.p_def";

// Where a player's lines of a year are found: a row a player, year and program.
constexpr std::string_view kAddPlayerYear =
    "INSERT OR IGNORE INTO player_box_years (player_id, year, program_id) VALUES (?1, ?2, ?3)";

constexpr std::string_view kAddPositionTotals =
    "INSERT INTO position_box_totals (year, position, pa, fo, oaa, fld, rng, arm, frm) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
    "ON CONFLICT (year, position) DO UPDATE SET pa = pa + excluded.pa, fo = fo + excluded.fo, "
    "oaa = oaa + excluded.oaa, fld = fld + excluded.fld, rng = rng + excluded.rng, "
    "arm = arm + excluded.arm, frm = frm + excluded.frm";

// The positions in the order of their stored words: the totals are written
// in the order of their key, as the rows of a map by year and word would be.
const std::array<Position, kPositionCount> kPositionsByText = [] {
    std::array<Position, kPositionCount> order{};
    for (int i = 0; i < kPositionCount; ++i)
        order[static_cast<std::size_t>(i)] = static_cast<Position>(i);
    std::sort(order.begin(), order.end(),
              [](Position a, Position b) { return position_text(a) < position_text(b); });
    return order;
}();

// A box line with the side and place it is stored under.
template <class Line>
struct PlacedLine {
    std::int64_t program_id = 0;
    std::int64_t place = 0;  // batting slot or pitching sequence
    const Line* line = nullptr;
};

}  // namespace

std::int64_t thousandths(double runs) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(runs)) return 0;
    const double scaled = std::round(runs * 1000.0);
    if (scaled >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (scaled < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

void PendingBoxes::add_lines(std::int64_t game_id, std::int64_t away_id, std::int64_t home_id,
                             const GameResult& result) {
    // Each side's batting slots and pitching sequence from 0, the game's
    // lines then in the order of the tables' keys (the game, then the player).
    const std::int64_t programs[2] = {away_id, home_id};
    std::vector<PlacedLine<BattingLine>> batting;
    std::vector<PlacedLine<PitchingLine>> pitching;
    for (const std::uint8_t side : {kAway, kHome}) {
        std::int64_t slot = 0;
        for (const BattingLine& l : result.batting[side])
            batting.push_back({programs[side], slot++, &l});
        std::int64_t seq = 0;
        for (const PitchingLine& l : result.pitching[side])
            pitching.push_back({programs[side], seq++, &l});
    }
    const auto by_player = [](const auto& a, const auto& b) { return a.line->id < b.line->id; };
    std::stable_sort(batting.begin(), batting.end(), by_player);
    std::stable_sort(pitching.begin(), pitching.end(), by_player);

    for (const PlacedLine<BattingLine>& p : batting) {
        const BattingLine& l = *p.line;
        batting_.push_back(BattingRow{{game_id,
                                       l.id,
                                       p.program_id,
                                       p.place,
                                       l.pa,
                                       l.ab,
                                       l.r,
                                       l.h,
                                       l.doubles,
                                       l.triples,
                                       l.hr,
                                       l.rbi,
                                       l.bb,
                                       l.so,
                                       l.hbp,
                                       l.sb,
                                       l.cs,
                                       l.sf,
                                       l.fo,
                                       l.po,
                                       l.a,
                                       l.e,
                                       thousandths(l.oaa),
                                       thousandths(l.fld),
                                       thousandths(l.rng),
                                       thousandths(l.arm),
                                       thousandths(l.frm)},
                                      l.position,
                                      l.entered});
    }
    for (const PlacedLine<PitchingLine>& p : pitching) {
        const PitchingLine& l = *p.line;
        pitching_.push_back(
            PitchingRow{{game_id, l.id, p.program_id, p.place, l.outs, l.bf, l.pitches, l.h, l.r,
                         l.er, l.bb, l.so, l.hbp, l.hr, thousandths(l.def)},
                        l.decision});
    }

    // Summed as the stored lines will read: the values just gathered.
    if (!played_ || (batting.empty() && pitching.empty())) return;
    played_->add_game(game_id);
    for (auto r = batting_.end() - static_cast<std::ptrdiff_t>(batting.size()); r != batting_.end();
         ++r) {
        const std::span<const std::int64_t, 27> v(r->values);
        played_->add_batting({v[1], v[2]}, position_text(r->position),
                             v.subspan<4, 14>(),   // PA to SF
                             v.subspan<18, 9>());  // FO to FRM
    }
    for (auto r = pitching_.end() - static_cast<std::ptrdiff_t>(pitching.size());
         r != pitching_.end(); ++r) {
        const std::span<const std::int64_t, 15> v(r->values);
        // outs, H, R, ER, BB, SO, HR, HBP
        const std::array<std::int64_t, 8> counts = {v[4],  v[7],  v[8],  v[9],
                                                    v[10], v[11], v[13], v[12]};
        played_->add_pitching({v[1], v[2]}, v[3] == 0, decision_text(r->decision), counts, v[14]);
    }
}

Result<void> PendingBoxes::write_lines(Sql& db) {
    static const ChunkInserts batting_sql(kInsertBatting, kBattingColumns, kLineChunkRows);
    static const ChunkInserts pitching_sql(kInsertPitching, kPitchingColumnCount, kLineChunkRows);
    TP_TRY(insert_in_chunks(db, batting_sql, kBattingColumns, std::span<const BattingRow>(batting_),
                            [](Stmt& s, int first, const BattingRow& r) {
                                const std::span<const std::int64_t> v(r.values);
                                RowBinder bind(s, first);
                                bind.ints(v.subspan(0, 4));  // game player program slot
                                bind.text(position_text(r.position));
                                bind.ints(v.subspan(4, 14));  // pa to sf
                                bind.text(entered_text(r.entered));
                                bind.ints(v.subspan(18));  // fo to frm
                                return bind.done();
                            }));
    TP_TRY(insert_in_chunks(db, pitching_sql, kPitchingColumnCount,
                            std::span<const PitchingRow>(pitching_),
                            [](Stmt& s, int first, const PitchingRow& r) {
                                const std::span<const std::int64_t> v(r.values);
                                RowBinder bind(s, first);
                                bind.ints(v.subspan(0, 14));  // game to hr
                                bind.text(decision_text(r.decision));
                                bind.ints(v.subspan(14));  // def
                                return bind.done();
                            }));
    batting_.clear();
    pitching_.clear();
    return {};
}

void PendingBoxes::add_side(std::int64_t year, std::int64_t program_id, const GameResult& result,
                            std::uint8_t side) {
    // The same whole numbers the box lines hold, so the sums agree exactly.
    Team& t = teams_[{year, program_id}];
    if (!result.batting[side].empty()) ++t.games;
    for (const BattingLine& l : result.batting[side])
        players_.insert({l.id, year, program_id});
    for (const PitchingLine& l : result.pitching[side])
        players_.insert({l.id, year, program_id});
    auto& year_fielding = positions_[year];
    for (const BattingLine& l : result.batting[side]) {
        const std::int64_t batting[15] = {l.pa,  l.ab, l.r,  l.h,  l.doubles, l.triples, l.hr, l.bb,
                                          l.hbp, l.sb, l.cs, l.sf, l.po,      l.a,       l.e};
        for (int i = 0; i < 15; ++i)
            t.batting[i] += batting[i];
        Fielding& f = year_fielding[index_of(l.position)];
        f.seen = true;
        const std::int64_t fielding[7] = {l.pa,
                                          l.fo,
                                          thousandths(l.oaa),
                                          thousandths(l.fld),
                                          thousandths(l.rng),
                                          thousandths(l.arm),
                                          thousandths(l.frm)};
        for (int i = 0; i < 7; ++i)
            f.sums[i] += fielding[i];
    }
    bool first = true;
    for (const PitchingLine& l : result.pitching[side]) {
        const std::int64_t pitching[11] = {
            1, first ? 1 : 0, l.outs, l.h, l.r, l.er, l.bb, l.so, l.hr, l.hbp, thousandths(l.def)};
        for (int i = 0; i < 11; ++i)
            t.pitching[i] += pitching[i];
        first = false;
    }
}

Result<void> PendingBoxes::write(Sql& db) {
    TP_TRY(write_lines(db));
    {
        Stmt s = TP_TRY(db.prepare(kAddTeamTotals));
        for (const auto& [key, t] : teams_) {
            s.reset();
            const auto* b = t.batting;
            const auto* p = t.pitching;
            TP_TRY(s.bind(key.first, key.second, t.games, b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                          b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], p[0], p[1], p[2],
                          p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10]));
            TP_TRY(s.run());
        }
    }
    {
        Stmt s = TP_TRY(db.prepare(kAddPositionTotals));
        for (const auto& [year, fielding] : positions_)
            for (const Position position : kPositionsByText) {
                const Fielding& f = fielding[index_of(position)];
                if (!f.seen) continue;
                s.reset();
                const auto* v = f.sums;
                TP_TRY(s.bind(year, position_text(position), v[0], v[1], v[2], v[3], v[4], v[5],
                              v[6]));
                TP_TRY(s.run());
            }
    }
    {
        // In the order of the table's key.
        std::vector<PlayerYear> players(players_.begin(), players_.end());
        std::sort(players.begin(), players.end());
        Stmt s = TP_TRY(db.prepare(kAddPlayerYear));
        for (const auto& [player, year, program] : players) {
            s.reset();
            TP_TRY(s.bind(player, year, program));
            TP_TRY(s.run());
        }
    }
    teams_.clear();
    positions_.clear();
    players_.clear();
    return {};
}

Result<void> store_game_result(Sql& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep) {
    PendingBoxes pending;
    TP_TRY(store_game_result(db, game, result, keep, pending));
    return pending.write(db);
}

Result<void> store_game_result(Sql& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep, PendingBoxes& pending) {
    const std::string linescore = linescore_text(result);
    std::optional<std::string> plays;
    if (keep == KeepPlays::Yes) plays = plays_json(result.plays);

    // A game missing from the schedule gets no lines.
    const auto year = TP_TRY(db.maybe<std::int64_t>(kGameYear, game.id));
    if (!year)
        return std::unexpected(
            Error::damaged(fmt::format("game {} is not on the schedule", game.id)));
    TP_TRY(db.execute(kUpdateGame, game.id, result.runs[kAway], result.runs[kHome],
                      result.hits[kAway], result.hits[kHome], result.errors[kAway],
                      result.errors[kHome], linescore, plays));
    pending.add_lines(game.id, game.away_id, game.home_id, result);
    pending.add_side(*year, game.away_id, result, kAway);
    pending.add_side(*year, game.home_id, result, kHome);
    return {};
}

}  // namespace tp
