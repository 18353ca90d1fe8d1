// Season totals: one pass over the year's batting lines feeds both the
// batting sums and the fielding sums, one pass over its pitching lines the
// pitching sums, and each player's row is written once with both. Grouping
// in SQL sorted the year's lines three times over; here they are read once.
#include "offseason/season_totals.hpp"

#include <fmt/format.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/row_insert.hpp"
#include "stats/open_year_sums.hpp"
#include "stats/season_lines.hpp"

namespace tp {

namespace {

// Games, plate appearances, then the nine fielding sums.
constexpr std::size_t kFielding = std::tuple_size_v<FieldingSums>;

// The batting counts in the order of the row; the pitching counts, then the
// defence.
struct SeasonSums {
    BattingSums batting{};
    PitchingSums pitching{};
};

using Key = std::pair<std::int64_t, std::int64_t>;
using FieldingKey = std::tuple<std::int64_t, std::int64_t, std::string>;

// A year's box lines; a line's game and appearance are counted apart.
const std::string kYearBattingLines = fmt::format(
    "SELECT b.player_id, b.program_id, b.position, {}, b.fo, b.po, b.a, b.e, b.oaa, b.fld, "
    "b.rng, b.arm, b.frm FROM batting_lines b JOIN games g ON g.id = b.game_id WHERE g.year = ?1",
    box_count_shares("b", false, "{}", 1));

const std::string kYearPitchingLines = fmt::format(
    "SELECT l.player_id, l.program_id, {}, l.def "
    "FROM pitching_lines l JOIN games g ON g.id = l.game_id WHERE g.year = ?1",
    box_count_shares("l", true, "{}", 1));

const std::string kInsertPlayerSeason =
    fmt::format("INSERT INTO player_seasons (player_id, year, program_id, {}) VALUES ",
                season_count_columns(""));

constexpr int kPlayerSeasonColumns = 3 + static_cast<int>(kBattingCounts + kPitchingCounts) + 1;

constexpr std::string_view kInsertFielding =
    "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, po, a, e, "
    "oaa, fld, rng, arm, frm) VALUES ";

constexpr std::string_view kInsertLeader =
    "INSERT INTO season_total_leaders (year, stat, player_id, program_id, value) "
    "VALUES (?1, ?2, ?3, ?4, ?5)";

// The totals whose yearly leader is kept, and where each sits in the sums.
struct LeaderStat {
    std::string_view column;
    bool pitching;
    std::size_t at;
};
constexpr std::array<LeaderStat, 8> kLeaderStats = {{
    {"hr", false, 7},
    {"h", false, 4},
    {"rbi", false, 8},
    {"sb", false, 12},
    {"doubles", false, 5},
    {"p_so", true, 10},
    {"p_w", true, 2},
    {"p_sv", true, 4},
}};

[[gnu::cold, gnu::noinline]] Error overflow() {
    return Error::database("integer overflow");
}

// A sum past 64 bits is refused as the database's own SUM refuses it.
[[gnu::always_inline]] inline Result<void> add_to(std::int64_t& into, std::int64_t value) {
    if (__builtin_add_overflow(into, value, &into)) [[unlikely]]
        return std::unexpected(overflow());
    return {};
}

Result<void> bind_int(Stmt& s, int index, std::int64_t value) {
    if (sqlite3_bind_int64(s.handle(), index, value) != SQLITE_OK)
        return std::unexpected(Error::database(sqlite3_errmsg(sqlite3_db_handle(s.handle()))));
    return {};
}

// The box tables declare no types: a value that is not a whole number is
// refused, never summed as a zero into the season for good. A whole number
// is read in one ask (a year's lines hold millions); anything else goes to
// the statement's own reader, whose refusal names the column.
[[gnu::cold, gnu::noinline]] Error refusal(const Stmt& s, int index) {
    auto read = s.get<std::int64_t>(index);
    return read ? Error::database("a whole number refused") : std::move(read.error());
}

Result<std::int64_t> column(const Stmt& s, int index) {
    sqlite3_value* value = sqlite3_column_value(s.handle(), index);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) [[unlikely]]
        return std::unexpected(refusal(s, index));
    return sqlite3_value_int64(value);
}

// The line's value in the column added to `into`.
[[gnu::always_inline]] inline Result<void> add_column(std::int64_t& into, const Stmt& s,
                                                      int index) {
    sqlite3_value* value = sqlite3_column_value(s.handle(), index);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) [[unlikely]]
        return std::unexpected(refusal(s, index));
    return add_to(into, sqlite3_value_int64(value));
}

}  // namespace

Result<void> close_season_totals(Tx& db, std::int64_t year) {
    std::map<Key, SeasonSums> seasons;
    std::map<FieldingKey, std::array<std::int64_t, kFielding>> fielding;

    {
        Stmt lines = TP_TRY(db.prepare(kYearBattingLines));
        TP_TRY(lines.bind(year));
        while (TP_TRY(lines.step())) {
            const Key key{TP_TRY(column(lines, 0)), TP_TRY(column(lines, 1))};
            auto& b = seasons[key].batting;
            TP_TRY(add_to(b[0], 1));
            for (std::size_t i = 1; i < kBattingCounts; ++i)
                TP_TRY(add_column(b[i], lines, static_cast<int>(i) + 2));
            const std::string_view position = TP_TRY(lines.get<std::string_view>(2));
            if (position.empty()) continue;
            auto& f = fielding[FieldingKey{key.first, key.second, std::string(position)}];
            TP_TRY(add_to(f[0], 1));
            TP_TRY(add_column(f[1], lines, 3));  // pa
            for (std::size_t i = 2; i < kFielding; ++i)
                TP_TRY(add_column(f[i], lines, static_cast<int>(i) + 15));
        }
    }
    {
        Stmt lines = TP_TRY(db.prepare(kYearPitchingLines));
        TP_TRY(lines.bind(year));
        while (TP_TRY(lines.step())) {
            auto& p = seasons[Key{TP_TRY(column(lines, 0)), TP_TRY(column(lines, 1))}].pitching;
            TP_TRY(add_to(p[0], 1));
            for (std::size_t i = 1; i < std::tuple_size_v<PitchingSums>; ++i)
                TP_TRY(add_column(p[i], lines, static_cast<int>(i) + 1));
        }
    }

    // Sixteen rows a statement: a run costs about as much as the row it writes.
    {
        std::vector<const std::pair<const Key, SeasonSums>*> rows;
        rows.reserve(seasons.size());
        for (const auto& entry : seasons)
            rows.push_back(&entry);
        TP_TRY(insert_in_chunks(
            db, kInsertPlayerSeason, kPlayerSeasonColumns,
            std::span<const std::pair<const Key, SeasonSums>* const>(rows),
            [&](Stmt& s, int first, const std::pair<const Key, SeasonSums>* row) -> Result<void> {
                const auto& [key, sums] = *row;
                TP_TRY(s.bind_from(first, key.first, year, key.second));
                int index = first + 3;
                for (const std::int64_t v : sums.batting)
                    TP_TRY(bind_int(s, index++, v));
                for (const std::int64_t v : sums.pitching)
                    TP_TRY(bind_int(s, index++, v));
                return {};
            }));
    }
    {
        using Entry = std::pair<const FieldingKey, std::array<std::int64_t, kFielding>>;
        std::vector<const Entry*> rows;
        rows.reserve(fielding.size());
        for (const auto& entry : fielding)
            rows.push_back(&entry);
        TP_TRY(insert_in_chunks(db, kInsertFielding, 15, std::span<const Entry* const>(rows),
                                [&](Stmt& s, int first, const Entry* row) -> Result<void> {
                                    const auto& [player, program, position] = row->first;
                                    TP_TRY(s.bind_from(first, player, year, program, position));
                                    int index = first + 4;
                                    for (const std::int64_t v : row->second)
                                        TP_TRY(bind_int(s, index++, v));
                                    return {};
                                }));
    }
    {
        // The highest of each total above 0; the sums are in (player,
        // program) order, so the first of equals is the lower player.
        Stmt insert = TP_TRY(db.prepare(kInsertLeader));
        for (const LeaderStat& stat : kLeaderStats) {
            const Key* leader = nullptr;
            std::int64_t best = 0;
            for (const auto& [key, sums] : seasons) {
                const std::int64_t v =
                    stat.pitching ? sums.pitching[stat.at] : sums.batting[stat.at];
                if (v > best) {
                    best = v;
                    leader = &key;
                }
            }
            if (leader == nullptr) continue;
            TP_TRY(insert.bind(year, stat.column, leader->first, leader->second, best));
            TP_TRY(insert.run());
            insert.reset();
        }
    }
    return {};
}

}  // namespace tp
