// Season statistics as every view reads them: one player's batting and
// pitching at one program in one year, his fielding by position, and each
// year's league baselines. A closed year (one with any `player_seasons` row)
// is read from the totals the season close froze; the open year is summed
// live from its box lines with the same sums, so a season reads the same
// before and after it closes. The value arithmetic itself is the engine's
// (stats/war.hpp); nothing here writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "engine/stats/war.hpp"
#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// What a box line counts for a batter in one game, as the box score and the
// profile's game log both show it.
struct BoxBattingCounts {
    std::uint32_t ab = 0;
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    std::uint32_t doubles = 0;
    std::uint32_t triples = 0;
    std::uint32_t hr = 0;
    std::uint32_t rbi = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t sb = 0;

    friend bool operator==(const BoxBattingCounts&, const BoxBattingCounts&) = default;
};

struct BattingTotals {
    std::uint32_t g = 0;  // games with a batting line
    std::uint32_t pa = 0;
    std::uint32_t ab = 0;
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    std::uint32_t doubles = 0;
    std::uint32_t triples = 0;
    std::uint32_t hr = 0;
    std::uint32_t rbi = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hbp = 0;
    std::uint32_t sb = 0;
    std::uint32_t cs = 0;
    std::uint32_t sf = 0;

    friend bool operator==(const BattingTotals&, const BattingTotals&) = default;
};

struct PitchingTotals {
    std::uint32_t g = 0;   // appearances
    std::uint32_t gs = 0;  // starts
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t sv = 0;
    std::uint32_t outs = 0;
    std::uint32_t h = 0;
    std::uint32_t r = 0;
    std::uint32_t er = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hr = 0;
    std::uint32_t hbp = 0;
    double def = 0.0;  // runs the defence behind him saved
    // The year's FIP constant times his innings, filled in by the views that
    // show FIP: 3 x (13 HR + 3 (BB + HBP) - 2 SO + fip_base) / outs is his FIP.
    double fip_base = 0.0;

    friend bool operator==(const PitchingTotals&, const PitchingTotals&) = default;
};

// A line's counts in the one order its stored columns, the box lines' sums,
// the packed forms and the readers keep them, with their stored names (a
// pitching count's column is "p_" and its name). A count is added here and
// every list of them follows.
inline constexpr std::array<std::string_view, 15> kBattingCountNames = {
    "g",   "pa", "ab", "r",   "h",  "doubles", "triples", "hr",
    "rbi", "bb", "so", "hbp", "sb", "cs",      "sf"};
inline constexpr std::array<std::string_view, 13> kPitchingCountNames = {
    "g", "gs", "w", "l", "sv", "outs", "h", "r", "er", "bb", "so", "hr", "hbp"};
inline constexpr std::size_t kBattingCounts = kBattingCountNames.size();
inline constexpr std::size_t kPitchingCounts = kPitchingCountNames.size();
// The totals hold as many counts as the lists name (the pitching counts
// lie before the defence, a double).
static_assert(sizeof(BattingTotals) == kBattingCounts * sizeof(std::uint32_t));
static_assert(offsetof(PitchingTotals, def) ==
              (kPitchingCounts * sizeof(std::uint32_t) + alignof(double) - 1) / alignof(double) *
                  alignof(double));

// The totals' counts (of a BattingTotals or PitchingTotals, const or not)
// in the order of the lists.
template <class Totals>
auto batting_counts(Totals& b) {
    return std::array{&b.g,   &b.pa, &b.ab, &b.r,   &b.h,  &b.doubles, &b.triples, &b.hr,
                      &b.rbi, &b.bb, &b.so, &b.hbp, &b.sb, &b.cs,      &b.sf};
}
template <class Totals>
auto pitching_counts(Totals& p) {
    return std::array{&p.g, &p.gs, &p.w,  &p.l,  &p.sv, &p.outs, &p.h,
                      &p.r, &p.er, &p.bb, &p.so, &p.hr, &p.hbp};
}

static_assert(std::tuple_size_v<decltype(batting_counts(std::declval<BattingTotals&>()))> ==
              kBattingCounts);
static_assert(std::tuple_size_v<decltype(pitching_counts(std::declval<PitchingTotals&>()))> ==
              kPitchingCounts);

// Each count's stored column, in the order of the lists: a batting count's
// is its name, a pitching count's "p_" and its name.
const std::array<std::string, kBattingCounts + kPitchingCounts>& season_count_names();

// The stored season columns of the table aliased `alias` (bare names for
// none), as the readers read them: the batting counts, the pitching counts
// and the defence.
std::string season_count_columns(std::string_view alias);

// What one box line of the table aliased `alias` adds to each count of the
// list from `from` on, as expressions joined by commas: a batting line is
// a game; a pitching line is an appearance, a start when it opened its
// side's pitching, and the decision it took. `each` wraps every one: "{}"
// for a line's own shares, "SUM({})" for a group's.
std::string box_count_shares(std::string_view alias, bool pitching, std::string_view each = "{}",
                             std::size_t from = 0);

// One player's season at one program.
struct SeasonLine {
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t year = 0;
    BattingTotals batting;
    PitchingTotals pitching;

    friend bool operator==(const SeasonLine&, const SeasonLine&) = default;
};

// One fielding row as stored or summed: a player's season at one position.
struct FieldingTotals {
    Position position = Position::DH;
    std::int64_t player_id = 0;
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    std::uint32_t g = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;  // defensive outs
    std::uint32_t po = 0;
    std::uint32_t a = 0;
    std::uint32_t e = 0;
    FieldingRuns runs;  // thousandths as stored, read as plays and runs

    friend bool operator==(const FieldingTotals&, const FieldingTotals&) = default;
};

// A fielding row as the views show it: the raw figures, and the same five
// above the average fielder at the position that year (the raw figures
// when the year has no baselines).
struct FieldingLine {
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    Position position = Position::DH;
    std::uint32_t g = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
    std::uint32_t po = 0;
    std::uint32_t a = 0;
    std::uint32_t e = 0;
    FieldingInput raw;
    FieldingRuns above;

    friend bool operator==(const FieldingLine&, const FieldingLine&) = default;
};

// Whose fielding to read; the empty filter reads everyone's.
struct FieldingFilter {
    std::optional<std::int64_t> player_id;
    std::optional<std::int64_t> program_id;
    std::optional<std::int64_t> year;

    static FieldingFilter player(std::int64_t id) { return {id, std::nullopt, std::nullopt}; }
    static FieldingFilter program_year(std::int64_t program, std::int64_t y) {
        return {std::nullopt, program, y};
    }
    static FieldingFilter of_year(std::int64_t y) { return {std::nullopt, std::nullopt, y}; }
    static FieldingFilter all() { return {}; }
};

using LeagueContexts = std::map<std::int64_t, LeagueContext>;
using FieldingByPlayer = std::map<std::int64_t, std::vector<FieldingLine>>;

// Every year of a table with lines, walked along its year index a year at a
// step: `next_year` selects the first year after ?1 (NULL past the last).
Result<std::vector<std::int64_t>> years_along_index(Sql& db, std::string_view next_year);

// Whether the season close has frozen the year's totals.
Result<bool> season_closed(Sql& db, std::int64_t year);

// Every stored player-season (or those of `year`), then, when the open year
// is still open and wanted, its live lines in (player, program) order.
Result<std::vector<SeasonLine>> season_lines(Sql& db, std::optional<std::int64_t> year,
                                             std::int64_t open_year);

// The open year's live lines, as season_lines and fielding_lines of that
// year give them (the year's stored fielding first), while the year is
// open. Its box lines are summed a game at a time and the sums kept on the
// connection, so a read after a sim week sums that week's games only.
struct OpenYearLines {
    std::vector<SeasonLine> lines;
    FieldingByPlayer fielding;
};
Result<OpenYearLines> open_year_lines(Sql& db, std::int64_t open_year,
                                      const LeagueContexts& contexts);

// The lines of season_lines whose program is one of `programs`, in the same
// order: the whole list's subsequence.
Result<std::vector<SeasonLine>> programs_season_lines(Sql& db, std::optional<std::int64_t> year,
                                                      std::int64_t open_year,
                                                      std::span<const std::int64_t> programs);

// Each player's fielding lines: stored rows by year, most games first, then
// the open year's live rows, most box lines first.
Result<FieldingByPlayer> fielding_lines(Sql& db, const FieldingFilter& filter,
                                        std::int64_t open_year, const LeagueContexts& contexts);

// fielding_lines of each of `players`, read at once: each list as the
// player's own filter gives it.
Result<FieldingByPlayer> players_fielding_lines(Sql& db, std::span<const std::int64_t> players,
                                                std::int64_t open_year,
                                                const LeagueContexts& contexts);

// players_fielding_lines of `players` whose open-year rows are only those
// at `programs`, read through those programs' games: what valuing the
// programs' own season lines needs, since a line counts only the fielding
// of its year and program.
Result<FieldingByPlayer> programs_fielding_lines(Sql& db, std::span<const std::int64_t> players,
                                                 std::span<const std::int64_t> programs,
                                                 std::int64_t open_year,
                                                 const LeagueContexts& contexts);

// The stored fielding lines of departed players and of rostered players of
// the classes up to `through_class`, grouped and ordered as fielding_lines
// gives them; never the open year's live lines. For readers of finished
// careers only.
Result<FieldingByPlayer> finished_career_fielding(Sql& db, std::int64_t through_class,
                                                  const LeagueContexts& contexts);

// The stored fielding lines of each of `players`, as finished_career_fielding
// gives them; never the open year's live lines.
Result<FieldingByPlayer> players_stored_fielding(Sql& db, std::span<const std::int64_t> players,
                                                 const LeagueContexts& contexts);

// The baselines of every closed year and of the open year, which always has
// an entry (all-zero sums before its first game).
Result<LeagueContexts> league_totals(Sql& db, std::int64_t open_year);

// Keeps the league sums of every closed year that has none kept yet; a
// year's are kept once its season totals are frozen for good.
Result<void> keep_league_sums(Tx& db);

// league_totals, remembered between reads while nothing in the save
// changes: summing a whole season's box lines is the dearest part of every
// view that shows value. Inside a transaction it always reads afresh, since
// what it would remember might yet be rolled back.
Result<LeagueContexts> recent_league_totals(Sql& db, std::int64_t open_year);

// A season line's value. `fielding` is the player's list; only the lines of
// this year and program count. Without a context every figure is 0.
WarLine war_inputs(const LeagueContext* context, std::int64_t year, std::int64_t program_id,
                   Position position, const BattingTotals& batting, const PitchingTotals& pitching,
                   const std::vector<FieldingLine>& fielding);

// How a program's closed season ended: first in its conference or not, how
// far it went (a word the game does not know went nowhere) and the
// conference it played in (its present one when the row has none).
struct SeasonFinish {
    bool conf_title = false;
    Finish finish = Finish::None;
    std::int64_t conference_id = 0;
};
using SeasonFinishes = std::map<std::pair<std::int64_t, std::int64_t>, SeasonFinish>;

// Every closed season, by (program, year).
Result<SeasonFinishes> load_season_finishes(Sql& db);
// Only the seasons the listed players (a JSON list of ids) played in.
Result<SeasonFinishes> load_listed_season_finishes(Sql& db, const std::string& players);

// Row readers for statements that select the totals in their field order:
// 15 batting counts; 13 pitching counts (NULL reads 0) and the defence in
// thousandths.
Result<BattingTotals> read_batting_totals(const Stmt& row, int first_column);
Result<PitchingTotals> read_pitching_totals(const Stmt& row, int first_column);

// The totals' keys added to an object, in field order: the 15 batting
// counts; the 13 pitching counts and fip_base (the defence is already in
// the value and stays out).
void add_batting_totals(json::Value& object, const BattingTotals& totals);
void add_pitching_totals(json::Value& object, const PitchingTotals& totals);

// A fielding row's year, program, position, counts and its five figures
// above the average, added to an object; for any row that carries them.
template <class Row>
void add_fielding_figures(json::Value& object, const Row& row) {
    object.add("year", row.year);
    object.add("program_id", row.program_id);
    object.add("position", position_text(row.position));
    object.add("g", row.g);
    object.add("pa", row.pa);
    object.add("outs", row.outs);
    object.add("po", row.po);
    object.add("a", row.a);
    object.add("e", row.e);
    object.add("oaa", row.above.oaa);
    object.add("fld", row.above.fld);
    object.add("rng", row.above.rng);
    object.add("arm", row.above.arm);
    object.add("frm", row.above.frm);
}

// A stored thousandths column as plays or runs; NULL reads 0.
Result<double> read_thousandths(const Stmt& row, int column);

}  // namespace tp
