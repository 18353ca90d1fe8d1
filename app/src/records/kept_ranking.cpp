// The nation's seasons and careers ranked from the kept best of the
// departed players and the live players' lines valued now, and a whole
// ranking of one statistic with every folded line. What is read of the
// folded lines is remembered from one season close to the next, what is
// valued of the live ones while nothing in the save changes.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "records/record_book_detail.hpp"
#include "records/record_tops.hpp"

namespace tp {

namespace {

// What the folded lines stand on: the seasons closed and folded, the year
// whose baselines value them, and the connection with nothing written by
// another one since. A sim, a lineup or a star on a recruit moves none of it.
struct FoldedKey {
    std::uint64_t connection = 0;
    std::int64_t data_version = 0;
    std::optional<std::int64_t> through;
    std::int64_t latest = 0;
    std::int64_t current_year = 0;
    friend bool operator==(const FoldedKey&, const FoldedKey&) = default;
};

// None inside a transaction, whose reads may stand on writes not yet
// committed: there the folded lines are read afresh.
Result<std::optional<FoldedKey>> folded_key(Sql& db, std::int64_t current_year) {
    if (db.in_transaction()) return std::optional<FoldedKey>{};
    const SaveStamp stamp = TP_TRY(save_stamp(db));
    FoldedKey key;
    key.connection = stamp.connection;
    key.data_version = stamp.data_version;
    key.through =
        TP_TRY(db.maybe<std::int64_t>("SELECT through_year FROM record_tops_state WHERE id = 1"));
    key.latest = TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MAX(year), 0) FROM player_seasons"));
    key.current_year = current_year;
    return std::optional(key);
}

// `read()`, remembered in the slot from one season close to the next.
template <class Slot, class Read>
Result<std::shared_ptr<const typename Slot::Value>> until_next_close(Sql& db,
                                                                     std::int64_t current_year,
                                                                     Read read) {
    const std::optional<FoldedKey> key = TP_TRY(folded_key(db, current_year));
    if (!key) return read();
    return save_cache(db).kept_by_key<Slot>(*key, read);
}

// What is kept of the departed before any statistic's best, remembered
// until the next close.
struct KeptStateSlot {
    using Key = FoldedKey;
    using Value = std::optional<KeptState>;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const std::optional<KeptState>>> remembered_state(
    Sql& db, std::int64_t current_year) {
    return until_next_close<KeptStateSlot>(
        db, current_year, [&]() -> Result<std::shared_ptr<const std::optional<KeptState>>> {
            return std::make_shared<const std::optional<KeptState>>(TP_TRY(kept_record_state(db)));
        });
}

// One statistic's kept best, remembered until the next close: the leaders
// ask every statistic's of a span, a page only its own.
struct KeptStatTopsSlot {
    using Key = std::tuple<FoldedKey, bool, std::size_t>;  // and careers, and the statistic
    using Value = std::vector<KeptTop>;
    static constexpr std::size_t kKeys = 2 * kRecordStatCount;
};

// The live players' closed seasons valued, with the listed positions of
// those players they were valued at, and their values of each statistic
// asked (none for careers, which sum them with the open year's first).
struct ValuedClosed {
    std::map<std::int64_t, std::string> listed;
    std::vector<RecordLine> lines;
    std::optional<record_book_detail::ValuesWhenAsked> values;  // once the lines stand
};

// Remembered until the next close while those positions stay: a sim adds
// nothing to a closed season, and valuing them took most of a page's time.
struct ValuedClosedSlot {
    using Key = std::pair<FoldedKey, bool>;  // and whether careers
    using Value = ValuedClosed;
    static constexpr std::size_t kKeys = 2;
};

Result<std::shared_ptr<const ValuedClosed>> valued_closed(
    Sql& db, const std::vector<std::int64_t>& live, bool careers,
    const std::map<std::int64_t, std::string>& listed, const LeagueContexts& contexts,
    std::int64_t current_year, bool open) {
    auto out = std::make_shared<ValuedClosed>();
    for (const auto& [player, position] : listed)
        if (std::ranges::binary_search(live, player)) out->listed.emplace(player, position);
    const std::optional<FoldedKey> key = TP_TRY(folded_key(db, current_year));
    // The same stamp the slots kept by key use: only the key retires them.
    SaveCache& cache = save_cache(db);
    if (key)
        if (auto found = cache.find<ValuedClosedSlot>(SaveStamp{}, {*key, careers});
            found && found->listed == out->listed)
            return found;

    // Valued afresh: the closed seasons of `players` (ascending).
    auto valued = [&](std::span<const std::int64_t> players) -> Result<std::vector<RecordLine>> {
        const std::vector<SeasonLine> lines = TP_TRY(closed_season_lines(db, players));
        const FieldingByPlayer fielding = TP_TRY(players_stored_fielding(db, players, contexts));
        TeamGames team_games;
        if (!careers) {
            std::vector<std::int64_t> years;
            for (const SeasonLine& line : lines)
                if (line.year != current_year || !open) years.push_back(line.year);
            std::ranges::sort(years);
            years.erase(std::ranges::unique(years).begin(), years.end());
            for (const auto& [program, y, games] :
                 TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
                     "SELECT program_id, year, games FROM record_team_games WHERE year IN "
                     "(SELECT value FROM json_each(?1))",
                     fmt::format("[{}]", fmt::join(years, ","))))))
                team_games.emplace(std::pair(program, y), games);
        }
        return value_record_lines(lines, contexts, fielding, listed, team_games);
    };

    // As the close valued them, but for players listed elsewhere since.
    std::optional<std::vector<RecordLine>> kept_lines = TP_TRY(kept_live_lines(db, live));
    if (!kept_lines) {
        out->lines = TP_TRY(valued(live));
    } else {
        const std::vector<std::int64_t> moved = players_listed_elsewhere(*kept_lines, listed);
        // A career's seasons ask no games of their programs.
        if (careers)
            for (RecordLine& line : *kept_lines) {
                line.pa_needed = 2.0;
                line.outs_needed = 3.0;
            }
        if (!moved.empty()) {
            std::erase_if(*kept_lines, [&](const RecordLine& line) {
                return std::ranges::binary_search(moved, line.player_id);
            });
            const std::vector<RecordLine> again = TP_TRY(valued(moved));
            kept_lines->insert(kept_lines->end(), again.begin(), again.end());
            std::ranges::stable_sort(*kept_lines, {}, [](const RecordLine& l) {
                return std::tuple(l.player_id, l.first_year, l.program_id);
            });
        }
        out->lines = std::move(*kept_lines);
    }
    if (!careers) out->values.emplace(out->lines);
    if (key) cache.keep<ValuedClosedSlot>(SaveStamp{}, {*key, careers}, out);
    return std::shared_ptr<const ValuedClosed>(std::move(out));
}

// None while the kept best lags behind the save.
Result<std::optional<record_book_detail::KeptRanking>> read_kept_ranking(
    Sql& db, const Span& span, std::int64_t current_year) {
    const auto state = TP_TRY(remembered_state(db, current_year));
    if (!*state) return std::optional<record_book_detail::KeptRanking>{};
    const KeptState* kept = &**state;
    const bool careers = span.kind == SpanKind::Career;

    // 1. The open year's lines.
    std::vector<std::int64_t> players = kept->live;
    const bool open = !TP_TRY(season_closed(db, current_year));
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
    OpenYearLines year;
    if (open) {
        year = TP_TRY(open_year_lines(db, current_year, contexts));
        std::vector<std::int64_t> newcomers;
        for (const SeasonLine& line : year.lines)
            if (!std::ranges::binary_search(kept->live, line.player_id))
                newcomers.push_back(line.player_id);
        // A folded player with a line this year would count twice: rank
        // every line instead.
        if (!newcomers.empty() &&
            TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM player_seasons WHERE player_id IN "
                                "(SELECT value FROM json_each(?1)))",
                                fmt::format("[{}]", fmt::join(newcomers, ",")))))
            return std::optional<record_book_detail::KeptRanking>{};
        players.insert(players.end(), newcomers.begin(), newcomers.end());
        std::ranges::sort(players);
        players.erase(std::ranges::unique(players).begin(), players.end());
    }

    // 2. Valued as every line is, the live players' closed seasons first; a
    // career asks no games of its programs. A line counts only the fielding
    // of its own year, so the open year's lines need only that year's.
    const auto listed = TP_TRY(record_book_detail::listed_positions(db, players));
    const auto closed =
        TP_TRY(valued_closed(db, kept->live, careers, listed, contexts, current_year, open));
    record_book_detail::KeptRanking out;
    out.careers = careers;
    out.closed = std::shared_ptr<const std::vector<RecordLine>>(closed, &closed->lines);
    if (open) {
        TeamGames team_games;
        if (!careers && !year.lines.empty())
            team_games = TP_TRY(record_team_games(db, current_year));
        out.own =
            TP_TRY(value_record_lines(year.lines, contexts, year.fielding, listed, team_games));
    }
    if (careers) {
        std::vector<RecordLine> joined;
        joined.reserve(out.closed->size() + out.own.size());
        joined.insert(joined.end(), out.closed->begin(), out.closed->end());
        joined.insert(joined.end(), out.own.begin(), out.own.end());
        out.own = national_career_lines(joined);
        out.closed = std::make_shared<const std::vector<RecordLine>>();
    }

    // 3. The live lines' values as each statistic is asked, the second
    // part's indexed after the first's; each statistic's kept best is read
    // apart. The closed lines' values are kept with them: a sim or a small
    // write values only the open year's again.
    if (!careers)
        out.closed_values =
            std::shared_ptr<const record_book_detail::ValuesWhenAsked>(closed, &*closed->values);
    out.own_values =
        std::make_shared<const record_book_detail::ValuesWhenAsked>(out.own, out.closed->size());
    out.counts = careers ? kept->careers : kept->seasons;
    out.live = std::shared_ptr<const std::vector<std::int64_t>>(state, &kept->live);
    return std::optional(std::move(out));
}

}  // namespace

std::span<const StatValueAt> record_book_detail::ValuesWhenAsked::of(std::size_t s) const {
    {
        const std::lock_guard lock(mutex_);
        if (values_[s]) return *values_[s];
    }
    std::array<bool, kRecordStatCount> wanted{};
    wanted[s] = true;
    make(wanted);
    const std::lock_guard lock(mutex_);
    return *values_[s];
}

void record_book_detail::ValuesWhenAsked::value_all() const {
    std::array<bool, kRecordStatCount> wanted{};
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t s = 0; s < kRecordStatCount; ++s)
            wanted[s] = !values_[s];
    }
    if (std::ranges::any_of(wanted, std::identity{})) make(wanted);
}

// The wanted statistics valued in one pass and kept, indexed where the
// lines sit; a statistic made twice at once keeps the first.
void record_book_detail::ValuesWhenAsked::make(
    const std::array<bool, kRecordStatCount>& wanted) const {
    EveryStatValues made = every_stat_values(lines_, wanted);
    const std::lock_guard lock(mutex_);
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        if (!wanted[s] || values_[s]) continue;
        for (StatValueAt& v : made[s])
            v.line += first_;
        values_[s] = std::move(made[s]);
    }
}

record_book_detail::RankedHead record_book_detail::KeptRanking::head(
    std::size_t s, std::size_t keep, std::span<const KeptTop> tops) const {
    const RecordStat& stat = RECORD_STATS[s];
    auto before = [lower = stat.lower_is_better](double a, double b) {
        return lower ? std::strong_order(a, b) : std::strong_order(b, a);
    };

    // 1. The live lines' best, and the kept ones in the same order: equal
    // values by player and year, then as they were kept.
    const LinesInTwo joined = lines();
    std::vector<StatValueAt> values;
    values.reserve(total(s) - counts[s].lines);
    each_value(s, [&](const StatValueAt& v) { values.push_back(v); });
    const std::vector<StatValueAt> live = sort_stat_values(values, joined, stat, keep);
    std::vector<std::size_t> order(tops.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        const std::strong_ordering by_value = before(tops[a].value, tops[b].value);
        if (by_value != 0) return by_value < 0;
        return std::tie(tops[a].player_id, tops[a].first_year, a) <
               std::tie(tops[b].player_id, tops[b].first_year, b);
    });

    // 2. Merged: a player is never both live and kept, so the player and
    // year settle every tie between the two, as ranking them together does.
    RankedHead out;
    const std::size_t n = std::min(keep, live.size() + order.size());
    out.values.reserve(n);
    out.lines.reserve(n);
    std::size_t l = 0, k = 0;
    while (out.values.size() < n) {
        bool take_live = k == order.size();
        if (!take_live && l < live.size()) {
            const RecordLine& a = joined[live[l].line];
            const KeptTop& b = tops[order[k]];
            const std::strong_ordering by_value = before(live[l].value, b.value);
            take_live = by_value != 0 ? by_value < 0
                                      : std::tie(a.player_id, a.first_year) <
                                            std::tie(b.player_id, b.first_year);
        }
        if (take_live) {
            out.values.push_back({out.lines.size(), live[l].value});
            out.lines.push_back(joined[live[l].line]);
            ++l;
        } else {
            out.values.push_back({out.lines.size(), tops[order[k]].value});
            out.lines.push_back(kept_line(tops[order[k]]));
            ++k;
        }
    }
    return out;
}

// The kept ranking, remembered while nothing in the save changes: the
// Record Book opens on the leaders, and a ranking's first page follows.
// None is remembered too, while the kept best lags behind the save.
struct KeptRankingSlot {
    using Key = std::pair<SpanKind, std::int64_t>;  // the span and the current year
    using Value = std::optional<record_book_detail::KeptRanking>;
    static constexpr std::size_t kKeys = 4;
};

Result<std::shared_ptr<const record_book_detail::KeptRanking>> record_book_detail::kept_ranking(
    Sql& db, const Span& span, std::int64_t current_year) {
    const auto kept = TP_TRY(save_cache(db).remembered<KeptRankingSlot>(
        db, KeptRankingSlot::Key{span.kind, current_year},
        [&]() -> Result<std::shared_ptr<const std::optional<record_book_detail::KeptRanking>>> {
            return std::make_shared<const std::optional<record_book_detail::KeptRanking>>(
                TP_TRY(read_kept_ranking(db, span, current_year)));
        }));
    if (!*kept) return std::shared_ptr<const record_book_detail::KeptRanking>{};
    return std::shared_ptr<const record_book_detail::KeptRanking>(kept, &**kept);
}

Result<std::shared_ptr<const std::vector<KeptTop>>> record_book_detail::kept_tops(
    Sql& db, const KeptRanking& ranking, std::size_t s, std::int64_t current_year) {
    const std::optional<FoldedKey> key = TP_TRY(folded_key(db, current_year));
    auto read = [&]() -> Result<std::shared_ptr<const std::vector<KeptTop>>> {
        return std::make_shared<const std::vector<KeptTop>>(
            TP_TRY(kept_stat_tops(db, ranking.careers, s, ranking.counts[s], *ranking.live)));
    };
    if (!key) return read();
    return save_cache(db).kept_by_key<KeptStatTopsSlot>({*key, ranking.careers, s}, read);
}

namespace {

// Every line the statistic ranks, best first: the live ones of the kept
// ranking and every folded one, a folded career kept whole rather than
// summed from its seasons and a folded season valued from its kept parts.
// Ties go by player, year and program, the order of the seasons read.
Result<std::vector<record_book_detail::CareerValue>> ranked_whole(
    Sql& db, const record_book_detail::KeptRanking& ranking, std::size_t s,
    std::int64_t current_year) {
    const RecordStat& stat = RECORD_STATS[s];
    std::vector<record_book_detail::CareerValue> out;
    out.reserve(ranking.total(s));
    auto take = [&](const RecordLine& line, double value) {
        out.push_back({value, line.player_id, line.program_id, line.first_year, line.last_year,
                       line.batting.pa, line.pitching.outs});
    };
    ranking.each_value(s, [&](const StatValueAt& v) { take(ranking.lines()[v.line], v.value); });
    auto take_valued = [&](const RecordLine& line) {
        if (!record_book_detail::qualifies(line, stat)) return;
        if (const record_book_detail::Value v = stat.value(line.batting, line.pitching, line.war))
            take(line, *v);
    };
    // The packs the folds keep, else every folded line read and valued.
    const std::size_t live = out.size();
    if (!TP_TRY(each_packed_line(db, ranking.careers, take_valued))) {
        out.resize(live);
        auto valued = [&](const RecordLine& line) -> Result<void> {
            take_valued(line);
            return {};
        };
        TP_TRY(ranking.careers ? each_kept_career(db, valued)
                               : each_kept_season(db, current_year, valued));
    }
    std::ranges::sort(
        out, [lower = stat.lower_is_better](const record_book_detail::CareerValue& a,
                                            const record_book_detail::CareerValue& b) {
            const std::strong_ordering by_value =
                lower ? std::strong_order(a.value, b.value) : std::strong_order(b.value, a.value);
            if (by_value != 0) return by_value < 0;
            return std::tie(a.player_id, a.first_year, a.program_id) <
                   std::tie(b.player_id, b.first_year, b.program_id);
        });
    return out;
}

}  // namespace

// The last whole ranking, remembered while nothing in the save changes:
// paging through a statistic's ranking ranks every line once.
struct WholeRankingSlot {
    // Careers or seasons, the statistic, and the current year.
    using Key = std::tuple<bool, std::size_t, std::int64_t>;
    using Value = std::vector<record_book_detail::CareerValue>;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const std::vector<record_book_detail::CareerValue>>>
record_book_detail::remembered_whole(Sql& db, const record_book_detail::KeptRanking& ranking,
                                     std::size_t s, std::int64_t current_year) {
    // The old list goes before the new one is ranked: only one is ever held.
    return save_cache(db).remembered<WholeRankingSlot>(
        db, WholeRankingSlot::Key{ranking.careers, s, current_year},
        [&]() -> Result<std::shared_ptr<const std::vector<record_book_detail::CareerValue>>> {
            return std::make_shared<const std::vector<record_book_detail::CareerValue>>(
                TP_TRY(ranked_whole(db, ranking, s, current_year)));
        });
}

}  // namespace tp
