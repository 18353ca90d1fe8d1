// The record book's kept leaders. A departed player's seasons are closed and
// valued for good, so the season close folds them once into the best careers
// and the best seasons of each statistic of the nation, with how many lines
// each statistic ranks and at which listed positions; the leaders and a
// ranking's pages then value only the lines of players still playing and
// merge them with these. Nothing here ranks for a reader: it keeps what
// ranking needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "records/record_book.hpp"

namespace tp {

// A folded line kept among a statistic's best: what its row shows and what
// its order needs, no more, since a grown save keeps tens of thousands.
struct KeptTop {
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
    double value = 0.0;
};

// The line a kept top stands for, with the parts a row shows.
RecordLine kept_line(const KeptTop& top);

// How many of a statistic's best are kept: the pages a coach pages through
// (104 pages of 25 lines, or 26 of 100) rank a few thousand lines and never
// every folded one.
inline constexpr std::size_t kKeptPerStat = 2600;

// What a statistic ranks of the folded lines: how many, and the listed
// positions among them (bit n for position n).
struct KeptCount {
    std::uint64_t lines = 0;
    std::uint32_t positions = 0;
};
using KeptCounts = std::array<KeptCount, kRecordStatCount>;

// What ranking needs of the kept leaders before any statistic's own: each
// span's counts and the live players. None while a closed year is not
// folded in yet; damage where a kept row names a statistic no reader knows.
struct KeptState {
    KeptCounts careers{};
    KeptCounts seasons{};
    std::vector<std::int64_t> live;  // ascending
};
Result<std::optional<KeptState>> kept_record_state(Sql& db);

// One statistic's kept best of a span (careers or best seasons), by player,
// year and program: a page of one ranking reads its own list only. Checked
// against what the statistic counts and the live players (ascending): a
// list that cannot be the fold's is damage.
Result<std::vector<KeptTop>> kept_stat_tops(Sql& db, bool careers, std::size_t s,
                                            const KeptCount& count,
                                            std::span<const std::int64_t> live);

// Every folded player's career, by player, as national_career_lines sums it:
// its counts, FIP base and the value parts a statistic ranks on (the other
// value parts, the defence and the listed position are left at zero). Read
// only while kept_record_state gives the kept leaders.
Result<void> each_kept_career(Sql& db, const std::function<Result<void>(const RecordLine&)>& take);

// Every folded player's season line, by player, year and program, valued as
// value_record_lines values it with the open year's baselines: the counts,
// value parts and FIP base a statistic ranks on and the plate appearances
// and outs its rates need (the rest, the listed position too, left at zero). Read
// only while kept_record_state gives the kept leaders.
Result<void> each_kept_season(Sql& db, std::int64_t open_year,
                              const std::function<Result<void>(const RecordLine&)>& take);

// Every folded career as each_kept_career gives it, or every folded season
// as each_kept_season does, in no set order, from the packs the folds keep:
// false when they do not hold every such line whole, and what was handed is
// then no good.
Result<bool> each_packed_line(Sql& db, bool careers,
                              const std::function<void(const RecordLine&)>& take);

// The live players' closed seasons, by player, year and program, valued at
// the close as value_record_lines values them with their programs' games
// (each at the listed position of its `listed`); none when what is kept is
// not for the present fold and these players.
Result<std::optional<std::vector<RecordLine>>> kept_live_lines(Sql& db,
                                                               std::span<const std::int64_t> live);

// The players among `lines` (by player) valued at another position than
// the one `listed` gives them now: their kept lines no longer stand.
std::vector<std::int64_t> players_listed_elsewhere(
    std::span<const RecordLine> lines, const std::map<std::int64_t, std::string>& listed);

// The season close of `year`: the year's finished games kept, its players
// marked, and every player who has departed since folded in.
Result<void> close_record_tops(Tx& db, std::int64_t year);

// A save whose closed seasons were never folded gets them all; one folded
// before its live lines or its packs were kept gets those.
Result<void> fill_record_tops(Db& db);

}  // namespace tp
