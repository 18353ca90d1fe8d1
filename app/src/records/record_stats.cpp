// The record book's table of statistics: each one's code, title, format,
// value and who qualifies for it, the totals a career adds up, and the order
// and shared ranks of a statistic's values.
#include <algorithm>
#include <charconv>
#include <compare>
#include <tuple>

#include "records/record_book.hpp"
#include "records/record_book_detail.hpp"

namespace tp {

namespace {

using B = BattingTotals;
using P = PitchingTotals;
using W = WarLine;

// A count is listed only when it is positive.
record_book_detail::Value count_value(std::uint32_t n) {
    if (n == 0) return std::nullopt;
    return record_book_detail::d(n);
}

// Each part of the numerator is also in the divisor, except that h is inside ab, so sacrifice
// flies only lower the figure. With 4 hits, 1 walk, 10 at-bats and 1 sacrifice fly it gives 5 /
// 12, about .417.
record_book_detail::Value obp(const B& b) {
    const std::uint32_t den = b.ab + b.bb + b.hbp + b.sf;
    if (den == 0) return std::nullopt;
    return record_book_detail::d(b.h + b.bb + b.hbp) / record_book_detail::d(den);
}

// h already counts one base for every hit, so a double adds one more, a triple two and a home run
// three. Four hits in 10 at-bats, one a double and one a home run, make 4 + 1 + 3 = 8 bases, or
// .800.
record_book_detail::Value slg(const B& b) {
    if (b.ab == 0) return std::nullopt;
    return record_book_detail::d(b.h + b.doubles + 2 * b.triples + 3 * b.hr) /
           record_book_detail::d(b.ab);
}

// A fielding figure of exactly 0 says nothing worth listing.
record_book_detail::Value fielding_figure(const B& b, double figure) {
    if (b.pa == 0 || figure == 0.0) return std::nullopt;
    return figure;
}

// 27 times a count per out: a count per nine innings.
record_book_detail::Value per_nine(const P& p, std::uint32_t n) {
    // No outs means no divisor, so such a line is left off the list instead of ranking as
    // infinite. For example, 3 runs over 18 outs give 27 * 3 / 18 = 4.50.
    if (p.outs == 0) return std::nullopt;
    return 27.0 * record_book_detail::d(n) / record_book_detail::d(p.outs);
}

}  // namespace

// An entry's place here is also its index in `wanted` and in EveryStatValues, and stat_values
// recognises an entry by its address. The closing flags are, in order, pitching, one set on the
// ratios but not on counts or run and win totals, and lower_is_better. "WAR" stands twice, once
// for each side, so a code alone doesn't pick an entry. The innings entry's value is a number of
// outs, left to its format to show.
const std::array<RecordStat, kRecordStatCount> RECORD_STATS = {{
    {"WAR", "Wins above replacement", StatFormat::Dec1,
     [](const B& b, const P&, const W& w) -> record_book_detail::Value {
         // The batting WAR needs a plate appearance and the pitching one an out, so a line with
         // neither is listed under neither, whatever its war says.
         if (b.pa == 0) return std::nullopt;
         return w.war;
     },
     false, false, false},
    {"AVG", "Batting average", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         if (b.ab == 0) return std::nullopt;
         return record_book_detail::d(b.h) / record_book_detail::d(b.ab);
     },
     false, true, false},
    {"OBP", "On-base pct", StatFormat::Avg, [](const B& b, const P&, const W&) { return obp(b); },
     false, true, false},
    {"SLG", "Slugging pct", StatFormat::Avg, [](const B& b, const P&, const W&) { return slg(b); },
     false, true, false},
    {"OPS", "On-base plus slugging", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         if (b.ab == 0) return std::nullopt;
         // slg is empty only when ab is 0, which was just ruled out, so it can be dereferenced
         // here. Loosening the test above would break that.
         return *slg(b) + obp(b).value_or(0.0);
     },
     false, true, false},
    {"ISO", "Isolated power (SLG minus AVG)", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         if (b.ab == 0) return std::nullopt;
         // Singles cancel out of SLG minus AVG, leaving only the extra bases. One double and one
         // home run in 10 at-bats give (1 + 3) / 10 = .400, whatever the number of singles.
         return record_book_detail::d(b.doubles + 2 * b.triples + 3 * b.hr) /
                record_book_detail::d(b.ab);
     },
     false, true, false},
    {"BABIP", "Batting average on balls in play", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         // Summed wide: a damaged count must not wrap the divisor.
         const std::int64_t in_play = std::int64_t{b.ab} + b.sf - b.so - b.hr;
         // Strikeouts and home runs can use up all the at-bats, so the divisor may be zero or,
         // from inconsistent counts, negative; neither gives a value.
         if (in_play <= 0) return std::nullopt;
         // The counts are unsigned, so h is compared with hr before subtracting; otherwise h below
         // hr would wrap to a huge number. With 25 hits, 5 of them home runs, and 67 balls in
         // play, the result is 20 / 67, about .299.
         const double hits = b.h > b.hr ? record_book_detail::d(b.h - b.hr) : 0.0;
         return hits / static_cast<double>(in_play);
     },
     false, true, false},
    {"BB%", "Walks / plate appearances", StatFormat::Pct,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         if (b.pa == 0) return std::nullopt;
         return record_book_detail::d(b.bb) / record_book_detail::d(b.pa);
     },
     false, true, false},
    {"K%", "Strikeouts / plate appearances (lower is better)", StatFormat::Pct,
     [](const B& b, const P&, const W&) -> record_book_detail::Value {
         if (b.pa == 0) return std::nullopt;
         return record_book_detail::d(b.so) / record_book_detail::d(b.pa);
     },
     false, true, true},
    {"HR", "Home runs", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.hr); }, false, false, false},
    {"RBI", "Runs batted in", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.rbi); }, false, false, false},
    {"H", "Hits", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.h); }, false, false, false},
    {"R", "Runs", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.r); }, false, false, false},
    {"2B", "Doubles", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.doubles); }, false, false, false},
    {"SB", "Stolen bases", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count_value(b.sb); }, false, false, false},
    {"Fld", "Fielding runs above average", StatFormat::Dec1,
     [](const B& b, const P&, const W& w) { return fielding_figure(b, w.fielding); }, false, false,
     false},
    {"Arm", "Arm runs above average", StatFormat::Dec1,
     [](const B& b, const P&, const W& w) { return fielding_figure(b, w.arm); }, false, false,
     false},
    {"Frm", "Framing runs above average", StatFormat::Dec1,
     [](const B& b, const P&, const W& w) { return fielding_figure(b, w.framing); }, false, false,
     false},
    {"WAR", "Wins above replacement", StatFormat::Dec1,
     [](const B&, const P& p, const W& w) -> record_book_detail::Value {
         if (p.outs == 0) return std::nullopt;
         return w.war;
     },
     true, false, false},
    {"ERA", "Earned run average", StatFormat::Era,
     [](const B&, const P& p, const W&) { return per_nine(p, p.er); }, true, true, true},
    {"FIP", "Fielding independent pitching", StatFormat::Era,
     [](const B&, const P& p, const W&) -> record_book_detail::Value {
         if (p.outs == 0) return std::nullopt;
         // Worked out in doubles because strikeouts can take the sum below zero: 1 home run, 3
         // walks and 12 strikeouts make 13 + 9 - 24 = -2.
         const double raw = 13.0 * record_book_detail::d(p.hr) +
                            3.0 * (record_book_detail::d(p.bb) + record_book_detail::d(p.hbp)) -
                            2.0 * record_book_detail::d(p.so);
         // fip_base is added before the scaling by innings (outs / 3), so it must be an amount
         // that grows with the outs, not a finished rate. That is what lets add_pitching_totals
         // simply sum it over seasons.
         return (raw + p.fip_base) * 3.0 / record_book_detail::d(p.outs);
     },
     true, true, true},
    {"WHIP", "Walks plus hits per inning", StatFormat::Era,
     [](const B&, const P& p, const W&) -> record_book_detail::Value {
         if (p.outs == 0) return std::nullopt;
         // Multiplying by 3 turns outs into innings: 5 hits and 2 walks over 21 outs give 7 * 3 /
         // 21 = 1.00.
         return (record_book_detail::d(p.h) + record_book_detail::d(p.bb)) * 3.0 /
                record_book_detail::d(p.outs);
     },
     true, true, true},
    {"K/9", "Strikeouts per nine", StatFormat::Dec1,
     [](const B&, const P& p, const W&) { return per_nine(p, p.so); }, true, true, false},
    {"BB/9", "Walks per nine", StatFormat::Dec1,
     [](const B&, const P& p, const W&) { return per_nine(p, p.bb); }, true, true, true},
    {"HR/9", "Home runs allowed per nine innings", StatFormat::Era,
     [](const B&, const P& p, const W&) { return per_nine(p, p.hr); }, true, true, true},
    {"K/BB", "Strikeouts / walks (zero walks excluded)", StatFormat::Era,
     [](const B&, const P& p, const W&) -> record_book_detail::Value {
         // Only the divisor matters here: a pitcher with walks but no strikeouts is still listed,
         // at 0.
         if (p.outs == 0 || p.bb == 0) return std::nullopt;
         return record_book_detail::d(p.so) / record_book_detail::d(p.bb);
     },
     true, true, false},
    {"SO", "Strikeouts", StatFormat::Count,
     [](const B&, const P& p, const W&) { return count_value(p.so); }, true, false, false},
    {"W", "Wins", StatFormat::Count,
     [](const B&, const P& p, const W&) { return count_value(p.w); }, true, false, false},
    {"SV", "Saves", StatFormat::Count,
     [](const B&, const P& p, const W&) { return count_value(p.sv); }, true, false, false},
    {"IP", "Innings pitched", StatFormat::Ip,
     [](const B&, const P& p, const W&) { return count_value(p.outs); }, true, false, false},
}};

bool stat_matches(const RecordStat& stat, std::string_view code, bool pitching) {
    return stat.code == code && stat.pitching == pitching;
}

// Only raw counts are added, and the ratios are worked out again from the sums. Seasons of 1 for 2
// and 10 for 40 make 11 / 42, about .262, not the .375 that averaging .500 and .250 would give. A
// count added to BattingTotals needs a line here, or a career total will miss it.
void add_batting_totals(BattingTotals& into, const BattingTotals& from) {
    into.g += from.g;
    into.pa += from.pa;
    into.ab += from.ab;
    into.r += from.r;
    into.h += from.h;
    into.doubles += from.doubles;
    into.triples += from.triples;
    into.hr += from.hr;
    into.rbi += from.rbi;
    into.bb += from.bb;
    into.so += from.so;
    into.hbp += from.hbp;
    into.sb += from.sb;
    into.cs += from.cs;
    into.sf += from.sf;
}

// Innings are summed as outs, so thirds carry over exactly: 20 outs and 20 outs are 40, which is
// 13 innings and one out.
void add_pitching_totals(PitchingTotals& into, const PitchingTotals& from) {
    into.g += from.g;
    into.gs += from.gs;
    into.w += from.w;
    into.l += from.l;
    into.sv += from.sv;
    into.outs += from.outs;
    into.h += from.h;
    into.r += from.r;
    into.er += from.er;
    into.bb += from.bb;
    into.so += from.so;
    into.hr += from.hr;
    into.hbp += from.hbp;
    into.def += from.def;
    into.fip_base += from.fip_base;
}

// `stat` must be a reference to an element of RECORD_STATS itself. A copy has another address, so
// nothing is marked wanted and the result is empty.
std::vector<StatValueAt> stat_values(std::span<const RecordLine> lines, const RecordStat& stat) {
    std::array<bool, kRecordStatCount> wanted{};
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        wanted[s] = &RECORD_STATS[s] == &stat;
    EveryStatValues all = every_stat_values(lines, wanted);
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        if (wanted[s]) return std::move(all[s]);
    return {};
}

// Walks the lines once for all the wanted statistics together. Each list comes out in line order,
// and the list of an unwanted statistic stays empty.
EveryStatValues every_stat_values(std::span<const RecordLine> lines,
                                  const std::array<bool, kRecordStatCount>& wanted) {
    EveryStatValues out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecordLine& line = lines[i];
        for (std::size_t s = 0; s < kRecordStatCount; ++s) {
            const RecordStat& stat = RECORD_STATS[s];
            // Lines that don't qualify or have no value are skipped, so a list can be shorter than
            // `lines`. Each entry therefore carries its line's index; its position in the list
            // says nothing about which line it is.
            if (!wanted[s] || !record_book_detail::qualifies(line, stat)) continue;
            if (const record_book_detail::Value v =
                    stat.value(line.batting, line.pitching, line.war))
                out[s].push_back({i, *v});
        }
    }
    return out;
}

// Returns the best `keep` values in ranking order, or all of them if there are fewer. Every
// value's line must be a valid index into `lines`. All three routes below use the same order, so
// the choice between them affects only the cost.
std::vector<StatValueAt> sort_stat_values(std::span<const StatValueAt> values, LinesInTwo lines,
                                          const RecordStat& stat, std::size_t keep) {
    // The keys sorted are small and hold all the order needs, so a long list
    // is sorted without reaching into its lines at every comparison.
    struct Key {
        double value;
        std::int64_t player_id;
        std::int64_t first_year;
        std::size_t line;
    };
    // A total order (the line index last), so picking the first rows out of
    // the whole list gives the same rows as a stable sort of all of it.
    auto before = [lower = stat.lower_is_better](const Key& a, const Key& b) {
        // strong_order ranks every double, even NaN, where a plain < would give the sort an
        // inconsistent order. For higher-is-better statistics the operands are swapped instead of
        // the result being negated, so ties below still run upward.
        const std::strong_ordering by_value =
            lower ? std::strong_order(a.value, b.value) : std::strong_order(b.value, a.value);
        if (by_value != 0) return by_value < 0;
        // Equal values go by lower player id, then earlier first year, then line index, which
        // differs between entries made from different lines.
        return std::tie(a.player_id, a.first_year, a.line) <
               std::tie(b.player_id, b.first_year, b.line);
    };
    auto key_of = [&](const StatValueAt& v) {
        const RecordLine& l = lines[v.line];
        return Key{v.value, l.player_id, l.first_year, v.line};
    };
    // The division is whole: with 800 values, a keep of 99 goes this way and 100 does not. It also
    // means keep is below the number of values, so all of `out` gets filled.
    if (keep < values.size() / 8) {
        // A few leaders out of many: a heap of `keep` over the values, each
        // key made only when compared.
        // Most values lose to the heap's worst on the value alone: the line
        // is reached only for a tie.
        std::vector<StatValueAt> out(keep);
        std::partial_sort_copy(values.begin(), values.end(), out.begin(), out.end(),
                               [&](const StatValueAt& a, const StatValueAt& b) {
                                   const std::strong_ordering by_value =
                                       stat.lower_is_better ? std::strong_order(a.value, b.value)
                                                            : std::strong_order(b.value, a.value);
                                   if (by_value != 0) return by_value < 0;
                                   // The values are equal by now, so before() finds no difference
                                   // there and decides on player, year and line.
                                   return before(key_of(a), key_of(b));
                               });
        return out;
    }
    std::vector<Key> keys;
    keys.reserve(values.size());
    for (const StatValueAt& v : values)
        keys.push_back(key_of(v));
    if (keep >= keys.size()) {
        // The whole list: a plain sort is cheaper than a heap over all of it.
        std::sort(keys.begin(), keys.end(), before);
    } else {
        // Only the first `keep` keys end up in order. The rest are left in no particular order, so
        // they must be cut off before the result is built.
        std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keep),
                          keys.end(), before);
        keys.resize(keep);
    }
    std::vector<StatValueAt> out;
    out.reserve(keys.size());
    for (const Key& k : keys)
        out.push_back({k.line, k.value});
    return out;
}

// Needs the values in sort_stat_values order, starting from the top of the ranking, because ranks
// are counted from the first element. Values .350, .340, .340, .330 get ranks 1, 2, 2, 4: a tie
// repeats its rank and the next value skips ahead.
std::vector<std::uint64_t> shared_ranks(std::span<const StatValueAt> sorted) {
    std::vector<std::uint64_t> ranks(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Ties use the same exact comparison as the sort, on the full value and not its printed
        // form, so two averages that both show as .333 can have different ranks.
        const bool tied = i > 0 && std::strong_order(sorted[i].value, sorted[i - 1].value) == 0;
        ranks[i] = tied ? ranks[i - 1] : i + 1;
    }
    return ranks;
}

std::string years_text(std::int64_t first_year, std::int64_t last_year) {
    std::string out;
    append_years_text(out, first_year, last_year);
    return out;
}

// Appends one year alone, or a span with the last year cut to two digits: 1999 and 2003 give
// 1999–03, and 2001 twice gives 2001.
void append_years_text(std::string& out, std::int64_t first_year, std::int64_t last_year) {
    // Digits straight into the text: a whole ranking writes a span a row.
    char buffer[24];
    // The longest 64-bit number takes 20 characters with its sign, so the buffer always has room
    // and the error code needs no check.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, first_year).ptr);
    if (first_year == last_year) return;
    // % keeps the sign of a negative year, so 100 is added and the remainder taken again to keep
    // the tail within 0 to 99, as the two digit characters below require.
    const auto tail = static_cast<char>(((last_year % 100) + 100) % 100);
    out += "–";
    out += static_cast<char>('0' + tail / 10);
    out += static_cast<char>('0' + tail % 10);
}

}  // namespace tp
