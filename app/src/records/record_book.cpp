// The record book's two writers: the leaders of every statistic as ranked
// tables and their JSON, and one statistic's leaderboard written straight
// into its answer's text, whole or a page at a time, searched, filtered or
// re-sorted.
#include "records/record_book.hpp"

#include <algorithm>
#include <charconv>
#include <compare>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/collation.hpp"
#include "engine/json_text.hpp"
#include "engine/unicode.hpp"
#include "lib/paging.hpp"
#include "records/record_book_detail.hpp"

namespace tp {

namespace {

// One statistic ranked: the values best first with their shared ranks, of
// which the lines from `first` on are wanted; `qualified` holds every line
// that qualified, unsorted.
struct RankedStat {
    const RecordStat* stat = nullptr;
    std::vector<StatValueAt> values;
    std::vector<std::uint64_t> ranks;
    std::size_t first = 0;
    std::span<const StatValueAt> qualified;
};

// What one row of a ranking's text shows besides its player's and school's names.
struct WrittenRow {
    std::uint64_t rank = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
    double value = 0.0;
};

// An integer as the JSON writer writes it.
template <class I>
void append_number(std::string& out, I n) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// Ranks every statistic the filter wants over the span's lines and hands
// each to `take(ranked, lines, identities)`, in table order.
template <class Take>
Result<void> rank_stats(Sql& db, const Span& span, const Scope& scope, std::int64_t current_year,
                        const std::optional<StatFilter>& filter,
                        const std::optional<RankingPage>& page, Take take) {
    // A code that names no statistic on its side is no error: nothing to rank.
    if (filter && std::ranges::none_of(RECORD_STATS, [&](const RecordStat& s) {
            return stat_matches(s, filter->code, filter->pitching);
        }))
        return {};

    const record_book_detail::SpanLines ranked =
        TP_TRY(record_book_detail::span_lines(db, span, scope, current_year));
    const std::span<const RecordLine> lines = ranked.lines;
    record_book_detail::Identities identities(db);

    // 9. Each statistic in table order, every line valued in one pass.
    std::array<bool, kRecordStatCount> wanted{};
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        wanted[s] = !filter || stat_matches(RECORD_STATS[s], filter->code, filter->pitching);
    const EveryStatValues every = every_stat_values(lines, wanted);
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        if (!wanted[s]) continue;
        RankedStat r;
        r.stat = &RECORD_STATS[s];
        r.qualified = every[s];
        std::size_t keep = filter ? every[s].size() : kLeadersPerStat;
        if (page) {
            // Only the lines up to the page's end are put in order: the ranks
            // of the page need no line after it.
            const PageBounds bounds = page_bounds(page->offset, page->limit, every[s].size());
            r.first = bounds.first;
            keep = bounds.end;
        }
        r.values = sort_stat_values(every[s], lines, *r.stat, keep);
        r.ranks = shared_ranks(r.values);
        if (scope.kind == ScopeKind::National) {
            TP_TRY(identities.expect_rows(r.values.size() - r.first));
        } else {
            TP_TRY(identities.expect_scoped_rows(r.values, r.first, lines));
        }
        TP_TRY(take(r, lines, identities));
    }
    return {};
}

}  // namespace

namespace {

// Whether anything of the filter hides or reorders lines.
bool shows_less(const RankingFilter& f) {
    return !trim_white_space(f.search).empty() || f.position || f.program_id ||
           f.sort != RankingSort::Rank;
}

bool kept_span(const Span& span, const Scope& scope) {
    return scope.kind == ScopeKind::National &&
           (span.kind == SpanKind::Career || span.kind == SpanKind::BestSeasons);
}

// The leaders of the kept ranking: each statistic's first ten.
Result<RecordBook> kept_leaders(Sql& db, const record_book_detail::KeptRanking& ranking,
                                std::int64_t current_year) {
    record_book_detail::Identities identities(db);
    RecordBook book;
    ranking.value_all();
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        const RecordStat& stat = RECORD_STATS[s];
        const auto tops = TP_TRY(record_book_detail::kept_tops(db, ranking, s, current_year));
        const record_book_detail::RankedHead head = ranking.head(s, kLeadersPerStat, *tops);
        const std::vector<StatValueAt>& ranked = head.values;
        const std::vector<std::uint64_t> ranks = shared_ranks(ranked);
        StatTable table{std::string(stat.code), std::string(stat.description), stat.format, {}};
        table.rows.reserve(ranked.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            const RecordLine& line = head.lines[ranked[i].line];
            record_book_detail::Identity who =
                TP_TRY(identities.of(line.player_id, line.program_id));
            table.rows.push_back(
                LeaderRow{ranks[i], line.batting.pa, line.pitching.outs, line.player_id,
                          std::move(who.name), who.position, line.program_id, std::move(who.school),
                          years_text(line.first_year, line.last_year), ranked[i].value});
        }
        (stat.pitching ? book.pitching : book.batting).push_back(std::move(table));
    }
    return book;
}

}  // namespace

Result<RecordBook> record_book(Sql& db, const Span& span, const Scope& scope,
                               std::int64_t current_year, const std::optional<StatFilter>& filter) {
    RecordBook book;
    if (!filter && kept_span(span, scope))
        if (const auto ranking = TP_TRY(record_book_detail::kept_ranking(db, span, current_year)))
            return kept_leaders(db, *ranking, current_year);
    TP_TRY(rank_stats(
        db, span, scope, current_year, filter, std::nullopt,
        [&](const RankedStat& r, std::span<const RecordLine> lines,
            record_book_detail::Identities& identities) -> Result<void> {
            const RecordStat& stat = *r.stat;
            StatTable table{std::string(stat.code), std::string(stat.description), stat.format, {}};
            table.rows.reserve(r.values.size());
            for (std::size_t i = 0; i < r.values.size(); ++i) {
                const RecordLine& line = lines[r.values[i].line];
                record_book_detail::Identity who =
                    TP_TRY(identities.of(line.player_id, line.program_id));
                table.rows.push_back(LeaderRow{
                    r.ranks[i], line.batting.pa, line.pitching.outs, line.player_id,
                    std::move(who.name), who.position, line.program_id, std::move(who.school),
                    years_text(line.first_year, line.last_year), r.values[i].value});
            }
            (stat.pitching ? book.pitching : book.batting).push_back(std::move(table));
            return {};
        }));
    return book;
}

namespace {

// One statistic's ranking written straight into its answer's text: a whole
// ranking runs to tens of megabytes, held once. The table goes into its
// side's list and the other list stays empty.
class LeaderboardWriter {
  public:
    LeaderboardWriter(const std::optional<RankingPage>& page,
                      const std::optional<RankingFilter>& shown)
        : page_(page), shown_(shown) {}
    LeaderboardWriter(const LeaderboardWriter&) = delete;
    LeaderboardWriter& operator=(const LeaderboardWriter&) = delete;

    // The answer's object opened, at the list of the filter's side.
    void open(bool pitching) {
        out_.begin_object();
        out_.key("batting").begin_array();
        if (pitching) {
            out_.end_array();
            out_.key("pitching").begin_array();
        }
    }

    // The rows from `from` to `to`, `row_at(i)` giving each one's WrittenRow.
    template <class RowAt>
    Result<void> write_rows(const RecordStat& stat, std::size_t from, std::size_t to,
                            record_book_detail::Identities& identities, RowAt row_at);

    Result<void> write_table(const RankedStat& r, std::span<const RecordLine> lines,
                             record_book_detail::Identities& identities) {
        return write_rows(*r.stat, r.first, r.values.size(), identities, [&](std::size_t i) {
            const RecordLine& line = lines[r.values[i].line];
            return WrittenRow{r.ranks[i],     line.batting.pa,  line.pitching.outs,
                              line.player_id, line.program_id,  line.first_year,
                              line.last_year, r.values[i].value};
        });
    }

    // A searched, filtered or re-sorted ranking: every line of the whole
    // list is looked at here, and only the page shown is written.
    template <class RowAt>
    Result<void> write_shown(const RecordStat& stat, std::size_t count,
                             record_book_detail::Identities& identities, RowAt row_at);

    // The listed positions of a kept ranking's statistic, bit by bit.
    void list_positions(std::uint32_t positions) {
        for (std::size_t p = 0; p < listed_.size(); ++p)
            listed_[p] = (positions >> p & 1u) != 0;
    }
    void list_position(Position p) { listed_[static_cast<std::size_t>(p)] = true; }
    void set_page(std::size_t total, std::size_t first) {
        total_ = total;
        first_ = first;
    }

    // The other side's empty list, a page's figures, and the object closed.
    std::string close(bool pitching, bool filtered) {
        out_.end_array();
        if (!pitching) out_.key("pitching").begin_array().end_array();
        if (page_) {
            out_.member("total", std::uint64_t{total_});
            if (filtered) out_.member("all", std::uint64_t{all_});
            out_.member("offset", std::uint64_t{first_});
            out_.key("positions").begin_array();
            for (int p = 0; p < kPositionCount; ++p)
                if (listed_[static_cast<std::size_t>(p)])
                    out_.value(position_text(static_cast<Position>(p)));
            out_.end_array();
        }
        out_.end_object();
        return std::move(text_);
    }

  private:
    // The lines a filter keeps, in rank order or re-sorted by name; a
    // re-sorted page's lines are in order, the others may not be.
    template <class RowAt>
    Result<std::vector<std::size_t>> kept_lines(std::size_t count,
                                                record_book_detail::Identities& identities,
                                                RowAt row_at);

    const std::optional<RankingPage>& page_;
    const std::optional<RankingFilter>& shown_;
    std::string text_;
    json::Writer out_{text_};
    std::size_t total_ = 0;
    std::size_t first_ = 0;
    std::size_t all_ = 0;
    std::array<bool, kPositionCount> listed_{};
};

template <class RowAt>
Result<void> LeaderboardWriter::write_rows(const RecordStat& stat, std::size_t from, std::size_t to,
                                           record_book_detail::Identities& identities,
                                           RowAt row_at) {
    std::string& text = text_;
    out_.begin_object();
    out_.member("stat", stat.code);
    out_.member("title", stat.description);
    out_.member("format", stat_format_word(stat.format));
    out_.key("rows").begin_array();
    std::string years;
    // A long list is measured on its first rows and its text laid out at
    // once: growing it step by step copies tens of megabytes. Room not
    // written is never touched, so it costs no memory.
    constexpr std::size_t kMeasuredRows = 256;
    const std::size_t began = text.size();
    for (std::size_t i = from; i < to; ++i) {
        if (i == from + kMeasuredRows && to - i > kMeasuredRows) {
            const std::size_t per_row = (text.size() - began) / kMeasuredRows;
            text.reserve(text.size() + (to - i) * (per_row + per_row / 8 + 8) + 4096);
        }
        const WrittenRow row = row_at(i);
        const record_book_detail::IdentityView who =
            TP_TRY(identities.view(row.player_id, row.program_id));
        years.clear();
        append_years_text(years, row.first_year, row.last_year);
        // The row's object as the writer's members give it, its keys
        // written once here rather than quoted again on every row.
        using namespace std::string_view_literals;
        if (i != from) text += ',';
        text += "{\"rank\":"sv;
        append_number(text, row.rank);
        text += ",\"pa\":"sv;
        append_number(text, row.pa);
        text += ",\"outs\":"sv;
        append_number(text, row.outs);
        text += ",\"player_id\":"sv;
        append_number(text, row.player_id);
        text += ",\"name\":"sv;
        append_json_quoted(text, who.name);
        text += ",\"position\":"sv;
        append_json_quoted(text, position_text(who.position));
        text += ",\"program_id\":"sv;
        append_number(text, row.program_id);
        text += ",\"school\":"sv;
        append_json_quoted(text, who.school);
        text += ",\"years\":"sv;
        append_json_quoted(text, years);
        text += ",\"value\":"sv;
        json::Writer(text).value(row.value);
        text += '}';
    }
    out_.end_array().end_object();
    return {};
}

template <class RowAt>
Result<std::vector<std::size_t>> LeaderboardWriter::kept_lines(
    std::size_t count, record_book_detail::Identities& identities, RowAt row_at) {
    const RankingFilter& f = *shown_;
    // 1. The lines the position, program and search keep, in rank order;
    // every line's position is listed.
    std::string needle;
    record_book_detail::append_lowered(needle, trim_white_space(f.search));
    // A needle without a line break is found in the name, the school or the
    // years alone: the register's names are searched once, and the years
    // (digits and dashes) only by a needle of those.
    const std::optional<record_book_detail::NameMatches> matches =
        TP_TRY(identities.name_matches(needle));
    const bool in_years = std::ranges::all_of(needle, [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || static_cast<unsigned char>(c) >= 0x80;
    });
    std::vector<std::size_t> kept;
    std::string haystack;
    std::string years;
    for (std::size_t i = 0; i < count; ++i) {
        const WrittenRow row = row_at(i);
        const Position position = TP_TRY(identities.position(row.player_id, row.program_id));
        listed_[static_cast<std::size_t>(position)] = true;
        if (f.position && position != *f.position) continue;
        if (f.program_id && row.program_id != *f.program_id) continue;
        if (matches) {
            if (TP_TRY(record_book_detail::Identities::holds(*matches, row.player_id,
                                                             row.program_id))) {
                kept.push_back(i);
            } else if (in_years) {
                // Lower case as they stand.
                years.clear();
                append_years_text(years, row.first_year, row.last_year);
                if (years.find(needle) != std::string::npos) kept.push_back(i);
            }
            continue;
        }
        if (!needle.empty()) {
            const record_book_detail::IdentityView who =
                TP_TRY(identities.view(row.player_id, row.program_id));
            years.clear();
            append_years_text(years, row.first_year, row.last_year);
            haystack.clear();
            record_book_detail::append_lowered(haystack, who.name);
            haystack += '\n';
            record_book_detail::append_lowered(haystack, who.school);
            haystack += '\n';
            record_book_detail::append_lowered(haystack, years);
            if (haystack.find(needle) == std::string::npos) continue;
        }
        kept.push_back(i);
    }
    if (f.sort == RankingSort::Rank) return kept;

    // 2. Names compared as the interface's lists compare them, equal ones
    // by rank; the lines arrive in rank order. With the whole register read,
    // each name's place among it is remembered: a line's place and its
    // position among the kept make one number, and only the page's lines
    // are put in order.
    const bool by_player = f.sort == RankingSort::Player;
    if (const auto places = TP_TRY(identities.name_places(by_player));
        places && kept.size() <= std::numeric_limits<std::uint32_t>::max()) {
        std::vector<std::uint64_t> order(kept.size());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const WrittenRow row = row_at(kept[k]);
            const std::uint64_t place = TP_TRY(record_book_detail::Identities::name_place(
                *places, by_player ? row.player_id : row.program_id));
            order[k] = place << 32 | k;
        }
        const PageBounds bounds = page_ ? page_bounds(page_->offset, page_->limit, order.size())
                                        : PageBounds{0, order.size()};
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(bounds.first);
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(bounds.end);
        if (first != order.end()) std::ranges::nth_element(order, first);
        if (end != order.end()) std::ranges::nth_element(first, end, order.end());
        std::ranges::sort(first, end);
        std::vector<std::size_t> sorted(kept.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            sorted[k] = kept[order[k] & 0xFFFFFFFFu];
        return sorted;
    }
    std::unordered_map<std::int64_t, std::string> keys;
    for (const std::size_t i : kept) {
        const WrittenRow row = row_at(i);
        const std::int64_t id = by_player ? row.player_id : row.program_id;
        if (keys.contains(id)) continue;
        const record_book_detail::IdentityView who =
            TP_TRY(identities.view(row.player_id, row.program_id));
        keys.emplace(id, collation_key(by_player ? who.name : who.school));
    }
    std::vector<std::pair<const std::string*, std::int64_t>> names;
    names.reserve(keys.size());
    for (const auto& [id, key] : keys)
        names.emplace_back(&key, id);
    std::ranges::sort(names, [](const auto& a, const auto& b) {
        if (const int c = a.first->compare(*b.first); c != 0) return c < 0;
        return a.second < b.second;
    });
    std::unordered_map<std::int64_t, std::size_t> place;
    for (std::size_t n = 0; n < names.size(); ++n)
        place.emplace(names[n].second, n > 0 && *names[n].first == *names[n - 1].first
                                           ? place.at(names[n - 1].second)
                                           : n);

    // 3. The kept lines in the order of their places, then their ranks.
    std::vector<std::pair<std::size_t, std::uint64_t>> order(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const WrittenRow row = row_at(kept[k]);
        order[k] = {place.at(by_player ? row.player_id : row.program_id), row.rank};
    }
    std::vector<std::size_t> index(kept.size());
    for (std::size_t k = 0; k < index.size(); ++k)
        index[k] = k;
    std::ranges::stable_sort(index,
                             [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
    std::vector<std::size_t> sorted(index.size());
    for (std::size_t k = 0; k < index.size(); ++k)
        sorted[k] = kept[index[k]];
    return sorted;
}

template <class RowAt>
Result<void> LeaderboardWriter::write_shown(const RecordStat& stat, std::size_t count,
                                            record_book_detail::Identities& identities,
                                            RowAt row_at) {
    all_ = count;
    const std::vector<std::size_t> kept = TP_TRY(kept_lines(count, identities, row_at));
    total_ = kept.size();
    const PageBounds bounds =
        page_ ? page_bounds(page_->offset, page_->limit, total_) : PageBounds{0, total_};
    first_ = bounds.first;
    const std::size_t end = bounds.end;
    return write_rows(stat, 0, end - first_, identities,
                      [&](std::size_t i) { return row_at(kept[first_ + i]); });
}

// The shared ranks of a whole ranking's first `end` lines.
std::vector<std::uint64_t> whole_ranks(const std::vector<record_book_detail::CareerValue>& ranked,
                                       std::size_t end) {
    std::vector<std::uint64_t> ranks(end);
    for (std::size_t i = 0; i < end; ++i)
        ranks[i] = i > 0 && std::strong_order(ranked[i].value, ranked[i - 1].value) == 0
                       ? ranks[i - 1]
                       : i + 1;
    return ranks;
}

WrittenRow whole_row(const record_book_detail::CareerValue& c, std::uint64_t rank) {
    return WrittenRow{rank,         c.pa,         c.outs,      c.player_id,
                      c.program_id, c.first_year, c.last_year, c.value};
}

// A nation's searched, filtered or re-sorted ranking from the kept ranking's
// whole list, when that list holds every line: false when it does not.
Result<bool> write_kept_shown(LeaderboardWriter& w, Sql& db, const Span& span, std::size_t s,
                              std::int64_t current_year) {
    const auto ranking = TP_TRY(record_book_detail::kept_ranking(db, span, current_year));
    if (!ranking) return false;
    const auto whole = TP_TRY(record_book_detail::remembered_whole(db, *ranking, s, current_year));
    if (whole->size() != ranking->total(s)) return false;
    const std::vector<record_book_detail::CareerValue>& ranked = *whole;
    const std::vector<std::uint64_t> ranks = whole_ranks(ranked, ranked.size());
    record_book_detail::Identities identities(db);
    TP_TRY(identities.expect_rows(ranked.size()));
    TP_TRY(w.write_shown(RECORD_STATS[s], ranked.size(), identities,
                         [&](std::size_t i) { return whole_row(ranked[i], ranks[i]); }));
    return true;
}

// A nation's page from the kept ranking, when its rows are all among the
// kept best or every folded line is kept, else from the whole list when
// that holds every line: false when neither serves.
Result<bool> write_kept_page(LeaderboardWriter& w, Sql& db, const Span& span, std::size_t s,
                             std::int64_t current_year, const RankingPage& page) {
    const auto ranking = TP_TRY(record_book_detail::kept_ranking(db, span, current_year));
    if (!ranking) return false;
    const std::size_t total = ranking->total(s);
    const PageBounds bounds = page_bounds(page.offset, page.limit, total);
    const std::size_t first = bounds.first;
    const std::size_t end = bounds.end;
    w.set_page(total, first);
    const auto tops = TP_TRY(record_book_detail::kept_tops(db, *ranking, s, current_year));
    if (end <= tops->size() || tops->size() == ranking->counts[s].lines) {
        RankedStat r;
        r.stat = &RECORD_STATS[s];
        record_book_detail::RankedHead head = ranking->head(s, end, *tops);
        r.values = std::move(head.values);
        r.ranks = shared_ranks(r.values);
        r.first = first;
        w.list_positions(ranking->positions(s));
        record_book_detail::Identities identities(db);
        TP_TRY(identities.expect_rows(r.values.size() - r.first));
        TP_TRY(w.write_table(r, head.lines, identities));
        return true;
    }
    const auto whole = TP_TRY(record_book_detail::remembered_whole(db, *ranking, s, current_year));
    if (whole->size() != total) return false;
    const std::vector<record_book_detail::CareerValue>& ranked = *whole;
    // A page past the kept best: every line ranked, the page cut out.
    w.list_positions(ranking->positions(s));
    const std::vector<std::uint64_t> ranks = whole_ranks(ranked, end);
    record_book_detail::Identities identities(db);
    TP_TRY(identities.expect_rows(end - first));
    TP_TRY(w.write_rows(RECORD_STATS[s], first, end, identities,
                        [&](std::size_t i) { return whole_row(ranked[i], ranks[i]); }));
    return true;
}

// A nation's whole ranking of careers or best seasons: the folded players'
// kept lines and the live ones, each valued for the one statistic as it is
// read. False while the kept best lags behind the save.
Result<bool> write_kept_whole(LeaderboardWriter& w, Sql& db, const Span& span, std::size_t s,
                              std::int64_t current_year) {
    const auto ranking = TP_TRY(record_book_detail::kept_ranking(db, span, current_year));
    if (!ranking) return false;
    const RecordStat& stat = RECORD_STATS[s];
    const auto whole = TP_TRY(record_book_detail::remembered_whole(db, *ranking, s, current_year));
    const std::vector<record_book_detail::CareerValue>& ranked = *whole;
    record_book_detail::Identities identities(db);
    TP_TRY(identities.expect_rows(ranked.size()));
    std::uint64_t rank = 0;
    TP_TRY(w.write_rows(stat, 0, ranked.size(), identities, [&](std::size_t i) {
        const record_book_detail::CareerValue& c = ranked[i];
        if (i == 0 || std::strong_order(c.value, ranked[i - 1].value) != 0) rank = i + 1;
        return whole_row(c, rank);
    }));
    return true;
}

}  // namespace

Result<std::string> leaderboard_text(Sql& db, const Span& span, const Scope& scope,
                                     std::int64_t current_year, const StatFilter& filter,
                                     const std::optional<RankingPage>& page,
                                     const std::optional<RankingFilter>& shown) {
    // 1. The answer opened at the list of the filter's side.
    LeaderboardWriter w(page, shown);
    w.open(filter.pitching);
    const bool filtered = shown && shows_less(*shown);
    const std::size_t s =
        std::ranges::find_if(RECORD_STATS,
                             [&](const RecordStat& stat) {
                                 return stat_matches(stat, filter.code, filter.pitching);
                             }) -
        RECORD_STATS.begin();
    const bool kept = s < kRecordStatCount && kept_span(span, scope);

    // 2. A searched, filtered or re-sorted ranking: from the kept ranking's
    // whole list where it serves, else from every line ranked here.
    bool written = false;
    if (filtered && kept) written = TP_TRY(write_kept_shown(w, db, span, s, current_year));
    if (!written && filtered)
        TP_TRY(rank_stats(
            db, span, scope, current_year, filter, std::nullopt,
            [&](const RankedStat& r, std::span<const RecordLine> lines,
                record_book_detail::Identities& identities) -> Result<void> {
                return w.write_shown(*r.stat, r.values.size(), identities, [&](std::size_t i) {
                    const RecordLine& line = lines[r.values[i].line];
                    return WrittenRow{r.ranks[i],     line.batting.pa,  line.pitching.outs,
                                      line.player_id, line.program_id,  line.first_year,
                                      line.last_year, r.values[i].value};
                });
            }));
    if (filtered) written = true;

    // 3. A nation's page, or its whole ranking, from the kept ranking.
    if (page && !written && kept)
        written = TP_TRY(write_kept_page(w, db, span, s, current_year, *page));
    if (!page && !written && kept) written = TP_TRY(write_kept_whole(w, db, span, s, current_year));

    // 4. Anything else from every line of the span ranked here.
    if (!written)
        TP_TRY(rank_stats(db, span, scope, current_year, filter, page,
                          [&](const RankedStat& r, std::span<const RecordLine> lines,
                              record_book_detail::Identities& identities) -> Result<void> {
                              w.set_page(r.qualified.size(), r.first);
                              if (page)
                                  for (const StatValueAt& v : r.qualified)
                                      w.list_position(lines[v.line].listed);
                              return w.write_table(r, lines, identities);
                          }));

    // 5. The page's figures, and the answer closed.
    return w.close(filter.pitching, filtered);
}

namespace {

// The tables are spent: their strings move into the answer.
json::Value stat_tables_json(std::vector<StatTable>& tables) {
    json::Array out;
    out.reserve(tables.size());
    for (StatTable& t : tables) {
        json::Array rows;
        rows.reserve(t.rows.size());
        for (LeaderRow& r : t.rows) {
            // Members laid out at once: a long leaderboard has tens of
            // thousands of rows, and growing each object costs more than it.
            json::Object row;
            row.reserve(10);
            auto member = [&](const char* key, json::Value value) {
                row.push_back(json::Member{key, std::move(value), {}});
            };
            member("rank", r.rank);
            member("pa", r.pa);
            member("outs", r.outs);
            member("player_id", r.player_id);
            member("name", std::move(r.name));
            member("position", position_text(r.position));
            member("program_id", r.program_id);
            member("school", std::move(r.school));
            member("years", std::move(r.years));
            member("value", r.value);
            rows.emplace_back(std::move(row));
        }
        json::Value table;
        table.add("stat", t.stat);
        table.add("title", t.title);
        table.add("format", stat_format_word(t.format));
        table.add("rows", json::Value(std::move(rows)));
        out.push_back(std::move(table));
    }
    return json::Value(std::move(out));
}

}  // namespace

json::Value leaders_json(RecordBook book) {
    json::Value out = json::Object{};
    out.add("batting", stat_tables_json(book.batting));
    out.add("pitching", stat_tables_json(book.pitching));
    return out;
}

}  // namespace tp
