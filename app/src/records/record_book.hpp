// The record book: thirty statistics, eighteen for hitters and twelve for
// pitchers, each ranked over a span of seasons inside a scope. This file owns
// the table of statistics (codes, titles, formats, the value each one takes
// and who qualifies), the lines a span gives, their order and ranks, and the
// JSON of the ranked tables. The season figures are the stats area's and the
// value figures the engine's; nothing here writes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stats/scope.hpp"
#include "engine/stats/war.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "records/record_args.hpp"
#include "stats/season_lines.hpp"

namespace tp {

// How the interface shows a value; the back end sends the word.
enum class StatFormat : std::uint8_t { Dec1, Avg, Pct, Count, Era, Ip };
inline constexpr std::array<std::string_view, 6> kStatFormatWords = {"dec1",  "avg", "pct",
                                                                     "count", "era", "ip"};
static_assert(words_fit<StatFormat>(kStatFormatWords));

constexpr std::string_view stat_format_word(StatFormat f) {
    return kStatFormatWords[static_cast<std::size_t>(f)];
}

// A statistic's value of one line, or none.
using StatValue = std::optional<double> (*)(const BattingTotals&, const PitchingTotals&,
                                            const WarLine&);

struct RecordStat {
    std::string_view code;
    std::string_view description;
    StatFormat format = StatFormat::Count;
    StatValue value = nullptr;
    bool pitching = false;         // judged on the pitching totals
    bool rate = false;             // needs the qualifying PA or outs
    bool lower_is_better = false;  // smaller values rank first
};

inline constexpr std::size_t kRecordStatCount = 30;
extern const std::array<RecordStat, kRecordStatCount> RECORD_STATS;

// The code is matched exactly and on its side: "WAR" stands on both.
bool stat_matches(const RecordStat& stat, std::string_view code, bool pitching);

// One line the record book ranks: a player-season at one program, or a
// player's seasons summed.
struct RecordLine {
    WarLine war;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;  // a career's latest program
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
    PitchingTotals pitching;
    double pa_needed = 0.0;    // for the batting rates
    double outs_needed = 0.0;  // for the pitching rates
    BattingTotals batting;
    Position listed = Position::DH;  // the player's listed position now
};

// Summing a career: every count, and the pitcher's defence and FIP base.
void add_batting_totals(BattingTotals& into, const BattingTotals& from);
void add_pitching_totals(PitchingTotals& into, const PitchingTotals& from);

// What a career needs of the rates: 300 plate appearances, or 100 innings.
inline constexpr double kCareerPaNeeded = 300.0;
inline constexpr double kCareerOutsNeeded = 300.0;

struct StatValueAt {
    std::size_t line = 0;  // index into the lines
    double value = 0.0;
};

// Lines held in two parts and indexed as one list, the first part's first:
// a list that shares most of its lines with others need not copy them.
struct LinesInTwo {
    // A list in one part converts.
    LinesInTwo(std::span<const RecordLine> first_part, std::span<const RecordLine> second_part = {})
        : first(first_part), second(second_part) {}
    LinesInTwo(const std::vector<RecordLine>& lines) : first(lines) {}
    std::span<const RecordLine> first;
    std::span<const RecordLine> second;
    const RecordLine& operator[](std::size_t i) const {
        return i < first.size() ? first[i] : second[i - first.size()];
    }
    std::size_t size() const { return first.size() + second.size(); }
};

// The lines that qualify for the statistic and have a value, in line order.
std::vector<StatValueAt> stat_values(std::span<const RecordLine> lines, const RecordStat& stat);

// stat_values of every statistic of RECORD_STATS (or only of those `wanted`
// says), in one pass over the lines: each line is read once for all of them.
using EveryStatValues = std::array<std::vector<StatValueAt>, kRecordStatCount>;
EveryStatValues every_stat_values(std::span<const RecordLine> lines,
                                  const std::array<bool, kRecordStatCount>& wanted);

// Best value first (lowest for lower-is-better), then the lower player id,
// the earlier first year, the earlier line: the first `keep` of them.
std::vector<StatValueAt> sort_stat_values(std::span<const StatValueAt> values, LinesInTwo lines,
                                          const RecordStat& stat, std::size_t keep);

// Each program's finished games, the postseason's too, by (program, year):
// of one year, or of every year.
using TeamGames = std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t>;
Result<TeamGames> record_team_games(Sql& db, std::optional<std::int64_t> year);

// A season line's rates ask two plate appearances or three outs for each of
// its program's finished games that year; a program that has finished none
// yet still asks one game's worth.
inline void set_rates_needs(RecordLine& line, const TeamGames& team_games) {
    const auto games = team_games.find(std::pair(line.program_id, line.first_year));
    const double n = games == team_games.end()
                         ? 1.0
                         : static_cast<double>(std::max<std::int64_t>(games->second, 1));
    line.pa_needed = 2.0 * n;
    line.outs_needed = 3.0 * n;
}

// Season lines valued as the record book ranks them: the player's listed
// position now, the year's baselines, his fielding there, and his program's
// finished games that year for the rates.
Result<std::vector<RecordLine>> value_record_lines(
    std::span<const SeasonLine> lines, const LeagueContexts& contexts,
    const FieldingByPlayer& fielding, const std::map<std::int64_t, std::string>& listed,
    const TeamGames& team_games);

// The closed player-seasons of the players, by player, year and program.
Result<std::vector<SeasonLine>> closed_season_lines(Sql& db, std::span<const std::int64_t> players);

// closed_season_lines of the players, valued.
Result<std::vector<RecordLine>> closed_record_lines(Sql& db, std::span<const std::int64_t> players,
                                                    std::int64_t open_year,
                                                    const TeamGames& team_games);

// The valued season lines of a span (every year, or `year`'s) inside a
// scope, read afresh: a program or conference reads only its own programs'.
Result<std::vector<RecordLine>> scope_season_lines(Sql& db, std::optional<std::int64_t> year,
                                                   std::int64_t current_year, const Scope& scope);

// Each player's seasons (in player order, each player's by year) summed
// into one career line, as the nation's career records sum them.
std::vector<RecordLine> national_career_lines(std::span<const RecordLine> seasons);

// 1-based positions, a value equal to the one before sharing its rank (1, 2, 2, 4).
std::vector<std::uint64_t> shared_ranks(std::span<const StatValueAt> sorted);

// "2027", or "2027–29" for a span of years.
std::string years_text(std::int64_t first_year, std::int64_t last_year);
void append_years_text(std::string& out, std::int64_t first_year, std::int64_t last_year);

struct LeaderRow {
    std::uint64_t rank = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
    std::int64_t player_id = 0;
    std::string name;
    Position position = Position::DH;  // listed now
    std::int64_t program_id = 0;
    std::string school;
    std::string years;
    double value = 0.0;

    friend bool operator==(const LeaderRow&, const LeaderRow&) = default;
};

struct StatTable {
    std::string stat;
    std::string title;
    StatFormat format = StatFormat::Count;
    std::vector<LeaderRow> rows;  // best first

    friend bool operator==(const StatTable&, const StatTable&) = default;
};

struct RecordBook {
    std::vector<StatTable> batting;  // in table order
    std::vector<StatTable> pitching;

    friend bool operator==(const RecordBook&, const RecordBook&) = default;
};

// One statistic of one side; without it every statistic is built, ten lines each.
struct StatFilter {
    std::string code;
    bool pitching = false;
};

inline constexpr std::size_t kLeadersPerStat = 10;

// The ranked tables of the span's lines inside the scope. A filter that
// names no statistic gives both lists empty. A ranked line whose player or
// program is gone fails the whole request rather than shortening the list.
Result<RecordBook> record_book(Sql& db, const Span& span, const Scope& scope,
                               std::int64_t current_year, const std::optional<StatFilter>& filter);

// {"batting": [...], "pitching": [...]}, both keys always present.
json::Value leaders_json(RecordBook book);

// The same text as leaders_json(record_book(...filter)) writes, each ranked
// line written as it is reached instead of held as a row and a value. With a
// page, the table holds only that page's lines (ranked as in the whole list)
// and the answer adds "total" (every ranked line), "offset" (the page's first
// line, moved back onto the last page when asked past it) and "positions"
// (the listed positions among all the lines, C to RP). With a filter that
// hides or reorders lines, the lines are those it shows, in its order, each
// with its rank in the whole list; a page's "total" counts them and "all"
// every ranked line.
Result<std::string> leaderboard_text(Sql& db, const Span& span, const Scope& scope,
                                     std::int64_t current_year, const StatFilter& filter,
                                     const std::optional<RankingPage>& page = std::nullopt,
                                     const std::optional<RankingFilter>& shown = std::nullopt);

}  // namespace tp
