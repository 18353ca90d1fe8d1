// The box score reader.
#include "results/box_score.hpp"

#include <fmt/format.h>

#include <charconv>
#include <tuple>

#include "engine/schedule/calendar.hpp"
#include "engine/stage.hpp"
#include "engine/unicode.hpp"
#include "engine/who_won.hpp"

namespace tp {
namespace {

// Reads one played game out of the save and turns it into JSON. The game's own row is read first,
// because it supplies the two program ids, the totals and the linescore; each side's names,
// batting lines and pitching lines are then looked up by those ids. The JSON step works on the
// finished struct alone, without the database, and adds two derived values: each side's star and
// whether the home side won. A read that fails ends the whole request, so a half-filled box score
// is not returned.
constexpr std::string_view kPlayedGame =
    "SELECT year, day, stage, away_id, home_id, away_runs, home_runs, away_hits, home_hits, "
    "away_errors, home_errors, linescore FROM games WHERE id = ?1 AND home_runs IS NOT NULL";

constexpr std::string_view kProgram = "SELECT school, nickname FROM programs WHERE id = ?1";

// Columns are read by position into BattingRow, so this list and that tuple must change together.
// The inner join leaves out a line whose player has no row.
constexpr std::string_view kBattingRows =
    "SELECT b.player_id, p.first_name, p.last_name, b.position, b.ab, b.r, b.h, b.rbi, b.bb, "
    "b.so, b.doubles, b.triples, b.hr, b.sb, b.entered "
    "FROM batting_lines b JOIN players p ON p.id = b.player_id "
    "WHERE b.game_id = ?1 AND b.program_id = ?2 ORDER BY b.slot";

constexpr std::string_view kPitchingRows =
    "SELECT l.player_id, p.first_name, p.last_name, l.outs, l.h, l.r, l.er, l.bb, l.so, l.hr, "
    "l.pitches, l.decision "
    "FROM pitching_lines l JOIN players p ON p.id = l.player_id "
    "WHERE l.game_id = ?1 AND l.program_id = ?2 ORDER BY l.seq";

// An optional "+", then digits only, within 32 bits.
std::optional<std::uint32_t> inning_runs(std::string_view part) {
    // Just one plus sign is dropped, as from_chars accepts none: "+3" reads as 3, while "++3"
    // fails the digit test below.
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    for (char c : part)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Digits alone can still be too large: 4294967296 is out of range for 32 bits and is refused,
    // not clamped.
    if (ec != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return v;
}

// A refused part leaves no gap, so "0,x,2" gives {0, 2} and the later innings move up one place.
// An empty piece still passes through the loop once and gives an empty list.
std::vector<std::uint32_t> side_innings(std::string_view piece) {
    std::vector<std::uint32_t> out;
    for (;;) {
        const std::size_t comma = piece.find(',');
        if (auto v = inning_runs(piece.substr(0, comma))) out.push_back(*v);
        if (comma == std::string_view::npos) break;
        piece.remove_prefix(comma + 1);
    }
    return out;
}

// Expects program_id to be set and the line lists to be empty, since it looks everything up by
// that id and appends. Totals and innings stay as the caller set them.
Result<void> read_box_side(Sql& db, std::int64_t game_id, BoxTeam& team) {
    std::tie(team.school, team.nickname) =
        TP_TRY((db.one<std::tuple<std::string, std::string>>(kProgram, team.program_id)));

    using BattingRow = std::tuple<std::int64_t, std::string, std::string, std::string,
                                  std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t, std::uint32_t, std::optional<std::string>>;
    // The inner braces fill the BoxBattingCounts base, whose order puts doubles, triples and hr
    // ahead of rbi, bb and so, unlike the query. The counts share one type in the tuple, so the
    // compiler would not notice two of them swapped.
    for (auto& [id, first, last, position, ab, r, h, rbi, bb, so, doubles, triples, hr, sb,
                entered] : TP_TRY(db.all<BattingRow>(kBattingRows, game_id, team.program_id)))
        team.batting.push_back({{ab, r, h, doubles, triples, hr, rbi, bb, so, sb},
                                id,
                                box_name(first, last),
                                std::move(position),
                                std::move(entered)});

    using PitchingRow =
        std::tuple<std::int64_t, std::string, std::string, std::uint32_t, std::uint32_t,
                   std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                   std::uint32_t, std::optional<std::string>>;
    for (auto& [id, first, last, outs, h, r, er, bb, so, hr, pitches, decision] :
         TP_TRY(db.all<PitchingRow>(kPitchingRows, game_id, team.program_id)))
        team.pitching.push_back(
            {id, box_name(first, last), outs, h, r, er, bb, so, hr, pitches, std::move(decision)});
    return {};
}

// The runs, hits and errors written here are the game row's totals, not sums over the innings or
// the lines.
json::Value box_team_json(const BoxTeam& t) {
    json::Array innings, batting, pitching;
    for (std::uint32_t runs : t.innings)
        innings.push_back(runs);
    for (const BoxBattingRow& b : t.batting) {
        json::Value v = json::Object{};
        v.add("player_id", b.player_id);
        v.add("name", b.name);
        v.add("position", b.position);
        v.add("ab", b.ab);
        v.add("r", b.r);
        v.add("h", b.h);
        v.add("rbi", b.rbi);
        v.add("bb", b.bb);
        v.add("so", b.so);
        v.add("doubles", b.doubles);
        v.add("triples", b.triples);
        v.add("hr", b.hr);
        v.add("sb", b.sb);
        v.add("entered", b.entered);
        batting.push_back(std::move(v));
    }
    for (const BoxPitchingRow& p : t.pitching) {
        json::Value v = json::Object{};
        v.add("player_id", p.player_id);
        v.add("name", p.name);
        v.add("outs", p.outs);
        v.add("h", p.h);
        v.add("r", p.r);
        v.add("er", p.er);
        v.add("bb", p.bb);
        v.add("so", p.so);
        v.add("hr", p.hr);
        v.add("pitches", p.pitches);
        v.add("decision", p.decision);
        pitching.push_back(std::move(v));
    }
    json::Value v = json::Object{};
    v.add("program_id", t.program_id);
    v.add("school", t.school);
    v.add("nickname", t.nickname);
    v.add("runs", t.runs);
    v.add("hits", t.hits);
    v.add("errors", t.errors);
    v.add("innings", std::move(innings));
    v.add("batting", std::move(batting));
    v.add("pitching", std::move(pitching));
    v.add("star", star_batter(t.batting));
    return v;
}

}  // namespace

std::optional<std::int64_t> star_batter(std::span<const BoxBattingRow> batting) {
    // Doubled, so the halves stay whole numbers.
    const auto score = [](const BoxBattingRow& b) {
        // Hits plus the extra bases make total bases. With 2 hits, a double and a home run, 3 rbi,
        // 2 runs and a walk: 2 * (2 + 1 + 3 + 3) + 2 + 1 = 21, standing for 10.5. The 64-bit
        // operands keep the sum from wrapping.
        return 2 * (std::uint64_t{b.h} + b.doubles + 2 * std::uint64_t{b.triples} +
                    3 * std::uint64_t{b.hr} + b.rbi) +
               b.r + b.bb + b.sb;
    };
    const BoxBattingRow* best = nullptr;
    // Only a strictly higher score replaces the best, which is what leaves a tie with the earlier
    // row. The first row is taken whatever its score, so a side whose batters all score zero still
    // has a star.
    for (const BoxBattingRow& b : batting)
        if (!best || score(b) > score(*best)) best = &b;
    if (!best) return std::nullopt;
    return best->player_id;
}

// "0,1,0|2,0" gives {0, 1, 0} and {2, 0}. Without a bar the whole text counts as the first side,
// and anything after a second bar is ignored.
std::array<std::vector<std::uint32_t>, 2> parse_linescore(std::string_view text) {
    std::array<std::vector<std::uint32_t>, 2> out;
    const std::size_t bar = text.find('|');
    out[0] = side_innings(text.substr(0, bar));
    if (bar != std::string_view::npos) {
        const std::string_view rest = text.substr(bar + 1);
        out[1] = side_innings(rest.substr(0, rest.find('|')));
    }
    return out;
}

std::string box_name(std::string_view first_name, std::string_view last_name) {
    std::string initial = " ";
    // Works by whole Unicode characters, not bytes, so an accented first letter is not cut in
    // half. An empty first name keeps the blank set above and gives " . Smith".
    if (!first_name.empty()) {
        std::size_t pos = 0;
        initial.clear();
        append_utf8(initial, next_scalar(first_name, pos));
    }
    return fmt::format("{}. {}", initial, last_name);
}

Result<BoxScore> box_score(Sql& db, std::int64_t game_id) {
    // 1. The game, played.
    using PlayedRow = std::tuple<std::int64_t, std::int32_t, Stage, std::int64_t, std::int64_t,
                                 std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                 std::uint32_t, std::uint32_t, std::string>;
    auto row = TP_TRY(db.maybe<PlayedRow>(kPlayedGame, game_id));
    // The query itself filters on home_runs, so an unknown id and a game not yet played both
    // arrive here as no row and share one error.
    if (!row) return std::unexpected(Error::damaged(fmt::format("no played game {}", game_id)));
    auto& [year, day, stage, away_id, home_id, away_runs, home_runs, away_hits, home_hits,
           away_errors, home_errors, linescore] = *row;

    // 2. When in the season.
    BoxScore box;
    box.id = game_id;
    box.year = year;
    box.week = week_of_day(day);
    box.weekday = std::string(weekday_name(day));
    box.stage = stage;

    // 3-4. Each side, away first.
    auto innings = parse_linescore(linescore);
    // Index 0 is the away side, matching the first part of the linescore. The empty braces are the
    // names and lines that read_box_side fills in below.
    box.teams[0] = {away_id, {}, {}, away_runs, away_hits, away_errors, std::move(innings[0]),
                    {},      {}};
    box.teams[1] = {home_id, {}, {}, home_runs, home_hits, home_errors, std::move(innings[1]),
                    {},      {}};
    for (BoxTeam& team : box.teams)
        TP_TRY(read_box_side(db, game_id, team));
    return box;
}

// Relies on the teams being stored away first: home_won takes the home runs before the away runs,
// hence index 1 ahead of index 0.
json::Value box_score_json(const BoxScore& box) {
    json::Value v = json::Object{};
    v.add("id", box.id);
    v.add("year", box.year);
    v.add("week", box.week);
    v.add("weekday", box.weekday);
    v.add("stage", stage_text(box.stage));
    v.add("teams", json::Array{box_team_json(box.teams[0]), box_team_json(box.teams[1])});
    // Who won, by the one rule every reader of a score keeps, so the
    // interface decides no winner itself.
    v.add("home_won", home_won(box.teams[1].runs, box.teams[0].runs));
    return v;
}

Result<json::Value> box_score_command(OpenSave& save, std::int64_t game_id) {
    return box_score_json(TP_TRY(box_score(save.conn, game_id)));
}

}  // namespace tp
