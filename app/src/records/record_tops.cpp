// The record book's kept leaders, folded at the season close.
#include "records/record_tops.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/packed_bytes.hpp"
#include "lib/row_insert.hpp"
#include "records/record_book_detail.hpp"
#include "world/people.hpp"

namespace tp {
namespace {

constexpr std::string_view kCareerSpan = "career";
constexpr std::string_view kSeasonsSpan = "best_seasons";

// Whether the kept best is folded through the latest closed year.
Result<bool> kept_in_step(Sql& db) {
    const auto through =
        TP_TRY(db.maybe<std::int64_t>("SELECT through_year FROM record_tops_state WHERE id = 1"));
    const std::int64_t latest =
        TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MAX(year), 0) FROM player_seasons"));
    return through && *through == latest;
}

Result<std::vector<std::int64_t>> live_players(Sql& db) {
    return db.all<std::int64_t>("SELECT player_id FROM record_live ORDER BY player_id");
}

// Players are folded a batch at a time, so a grown save's first fill never
// holds every season at once.
constexpr std::size_t kFoldBatch = 16384;

std::size_t stat_index(std::string_view code, bool pitching) {
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        if (stat_matches(RECORD_STATS[s], code, pitching)) return s;
    return kRecordStatCount;
}

Result<void> read_counts(Sql& db, KeptCounts& careers, KeptCounts& seasons) {
    using Count = std::tuple<std::string, std::string, bool, std::int64_t, std::int64_t>;
    for (const auto& [span, code, pitching, lines, positions] : TP_TRY(db.all<Count>(
             "SELECT span, stat, pitching, lines, positions FROM record_top_counts"))) {
        const std::size_t s = stat_index(code, pitching);
        if (s == kRecordStatCount)
            return std::unexpected(Error::damaged(fmt::format("no statistic {}", code)));
        (span == kCareerSpan ? careers : seasons)[s] = {static_cast<std::uint64_t>(lines),
                                                        static_cast<std::uint32_t>(positions)};
    }
    return {};
}

// A kept value's place in the order of its statistic's rows: its bits as a
// whole number, a negative one's turned about, which orders as
// std::strong_order orders the doubles.
std::int64_t value_order(double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    return bits >= 0 ? bits : bits ^ std::numeric_limits<std::int64_t>::max();
}

// A kept top's columns, in the order read_top reads them.
constexpr std::string_view kTopColumns =
    "player_id, year, program_id, last_year, pa, outs, value_bits, value_order";

// A kept top from its columns (kTopColumns), from `first` on.
// A count out of its range, a value that is not a number or one kept out of
// its place is damage, as in every stored row, never ranked as it stands.
Result<KeptTop> read_top(const Stmt& row, int first) {
    auto at = [&](int i) { return row.get<std::int64_t>(first + i); };
    auto count = [&](int i) { return row.get<std::uint32_t>(first + i); };
    const KeptTop top{TP_TRY(at(0)),
                      TP_TRY(at(2)),
                      TP_TRY(at(1)),
                      TP_TRY(at(3)),
                      TP_TRY(count(4)),
                      TP_TRY(count(5)),
                      std::bit_cast<double>(TP_TRY(at(6)))};
    if (!std::isfinite(top.value))
        return std::unexpected(Error::damaged(
            fmt::format("a kept value of player {} is not a number", top.player_id)));
    if (TP_TRY(at(7)) != value_order(top.value))
        return std::unexpected(Error::damaged(
            fmt::format("a kept value of player {} is out of its place", top.player_id)));
    return top;
}

// Every statistic the kept rows name is one the record book ranks, found
// along the key a statistic at a time: a page reads its own statistic's
// rows only and would pass over a row no reader knows.
Result<void> check_kept_words(Sql& db) {
    Stmt first = TP_TRY(db.prepare(
        "SELECT span, stat, pitching FROM record_tops ORDER BY span, stat, pitching LIMIT 1"));
    // The next key sought a column at a time, the nearest first: compared
    // as one row value, the key is sought at its first row and every row of
    // it stepped over; sought in one statement, each part was sorted apart.
    Stmt same_stat = TP_TRY(
        db.prepare("SELECT span, stat, pitching FROM record_tops WHERE span = ?1 AND stat = ?2 AND "
                   "pitching > ?3 ORDER BY pitching LIMIT 1"));
    Stmt next_stat = TP_TRY(
        db.prepare("SELECT span, stat, pitching FROM record_tops WHERE span = ?1 AND stat > ?2 "
                   "ORDER BY stat, pitching LIMIT 1"));
    Stmt next_span =
        TP_TRY(db.prepare("SELECT span, stat, pitching FROM record_tops WHERE span > ?1 "
                          "ORDER BY span, stat, pitching LIMIT 1"));
    using Key = std::tuple<std::string, std::string, std::int64_t>;
    auto key_at = [](Stmt& row) -> Result<std::optional<Key>> {
        if (!TP_TRY(row.step())) return std::optional<Key>{};
        return std::optional<Key>(Key{TP_TRY(row.get<std::string>(0)),
                                      TP_TRY(row.get<std::string>(1)),
                                      TP_TRY(row.get<std::int64_t>(2))});
    };
    std::optional<Key> key = TP_TRY(key_at(first));
    while (key) {
        const auto& [span, code, pitching] = *key;
        if ((pitching != 0 && pitching != 1) || stat_index(code, pitching != 0) == kRecordStatCount)
            return std::unexpected(Error::damaged(fmt::format("no statistic {}", code)));
        for (Stmt* s : {&same_stat, &next_stat, &next_span})
            s->reset();
        TP_TRY(same_stat.bind(span, code, pitching));
        TP_TRY(next_stat.bind(span, code));
        TP_TRY(next_span.bind(span));
        std::optional<Key> after = TP_TRY(key_at(same_stat));
        if (!after) after = TP_TRY(key_at(next_stat));
        if (!after) after = TP_TRY(key_at(next_span));
        key = std::move(after);
    }
    return {};
}

// A statistic's kept best as read: as many lines as the fold keeps of those
// it counted, so none dropped or added twice; a career once for its player;
// no player who is still live, whose lines are ranked apart.
Result<void> check_kept_tops(std::span<const KeptTop> tops, const KeptCount& count, bool careers,
                             std::span<const std::int64_t> live, std::string_view code) {
    const std::uint64_t kept = std::min<std::uint64_t>(count.lines, kKeptPerStat);
    if (tops.size() != kept)
        return std::unexpected(Error::damaged(
            fmt::format("{} kept lines of {} where {} are kept", tops.size(), code, kept)));
    for (std::size_t i = 0; i < tops.size(); ++i) {
        const std::int64_t player = tops[i].player_id;
        const bool twice = i > 0 && tops[i - 1].player_id == player &&
                           (careers || (tops[i - 1].first_year == tops[i].first_year &&
                                        tops[i - 1].program_id == tops[i].program_id));
        if (twice)
            return std::unexpected(
                Error::damaged(fmt::format("player {} kept twice among {}", player, code)));
        if (std::ranges::binary_search(live, player))
            return std::unexpected(
                Error::damaged(fmt::format("player {} both kept and live", player)));
    }
    return {};
}

// Newly folded lines merged into one span's kept best and its counts. Of
// each statistic's new lines only those ahead of its last kept line (all of
// them while fewer are kept) go in, and the lines they push past the kept
// number go out, both found at the worst end of the statistic's rows, which
// are kept in the order of their values: reading every kept line, as a close
// did, cost most of it.
Result<void> fold_into_span(Tx& db, std::string_view span, KeptCounts& counts,
                            std::span<const RecordLine> lines) {
    if (lines.empty()) return {};
    std::array<bool, kRecordStatCount> all{};
    all.fill(true);
    const EveryStatValues fresh = every_stat_values(lines, all);
    // A statistic's kept lines from its worst value on: the lowest first
    // where the highest is best, the highest first where the lowest is.
    constexpr std::string_view kByValue =
        "SELECT {} FROM record_tops WHERE span = ?1 AND stat = ?2 AND pitching = ?3 "
        "ORDER BY value_order {}";
    Stmt lowest = TP_TRY(db.prepare(fmt::format(kByValue, kTopColumns, "ASC")));
    Stmt highest = TP_TRY(db.prepare(fmt::format(kByValue, kTopColumns, "DESC")));
    // The lines pushed out lie together at the worst end: those of a worse
    // value than the last one out, and those tied with it from it on (a tie
    // ranks by player, year and program). The two ranges go at once, where
    // seeking each line on its own cost a third of the fold's writes.
    constexpr std::string_view kWorse =
        "DELETE FROM record_tops WHERE span = ?1 AND stat = ?2 AND pitching = ?3 AND "
        "value_order {} ?4";
    Stmt remove_lower = TP_TRY(db.prepare(fmt::format(kWorse, "<")));
    Stmt remove_higher = TP_TRY(db.prepare(fmt::format(kWorse, ">")));
    Stmt remove_tied = TP_TRY(
        db.prepare("DELETE FROM record_tops WHERE span = ?1 AND stat = ?2 AND pitching = ?3 AND "
                   "value_order = ?4 AND (player_id, year, program_id) >= (?5, ?6, ?7)"));
    Stmt insert = TP_TRY(db.prepare(
        "INSERT INTO record_tops (span, stat, pitching, player_id, year, program_id, last_year, "
        "pa, outs, value_bits, value_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
        "ON CONFLICT DO NOTHING"));
    Stmt count = TP_TRY(
        db.prepare("INSERT INTO record_top_counts (span, stat, pitching, lines, positions) "
                   "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (span, stat, pitching) DO UPDATE SET "
                   "lines = excluded.lines, positions = excluded.positions"));
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        if (fresh[s].empty()) continue;
        const RecordStat& stat = RECORD_STATS[s];
        // Best value first, then by player, year and program: a player is
        // never both kept and new, so this is the order of ranking them all.
        const auto before = [lower = stat.lower_is_better](const KeptTop& a, const KeptTop& b) {
            const std::strong_ordering by_value =
                lower ? std::strong_order(a.value, b.value) : std::strong_order(b.value, a.value);
            if (by_value != 0) return by_value < 0;
            return std::tie(a.player_id, a.first_year, a.program_id) <
                   std::tie(b.player_id, b.first_year, b.program_id);
        };
        // The last `n` kept lines, last first: the rows give them by value,
        // and those tied with the nth are all read and put in order.
        auto last_lines = [&](std::int64_t n) -> Result<std::vector<KeptTop>> {
            Stmt& rows = stat.lower_is_better ? highest : lowest;
            rows.reset();
            TP_TRY(rows.bind(span, stat.code, stat.pitching));
            std::vector<KeptTop> out;
            while (TP_TRY(rows.step())) {
                const KeptTop top = TP_TRY(read_top(rows, 0));
                if (std::cmp_greater_equal(out.size(), n) &&
                    std::strong_order(top.value, out[static_cast<std::size_t>(n) - 1].value) != 0)
                    break;
                out.push_back(top);
            }
            rows.reset();
            std::ranges::sort(out,
                              [&](const KeptTop& a, const KeptTop& b) { return before(b, a); });
            out.resize(std::min(out.size(), static_cast<std::size_t>(n)));
            return out;
        };

        // 1. The best of the new lines, ahead of the last kept line when
        // the list is full.
        std::vector<KeptTop> added;
        for (const StatValueAt& v : sort_stat_values(fresh[s], lines, stat, kKeptPerStat)) {
            const RecordLine& l = lines[v.line];
            added.push_back({l.player_id, l.program_id, l.first_year, l.last_year, l.batting.pa,
                             l.pitching.outs, v.value});
        }
        // As many are kept as the fold counted, up to the kept number: the
        // pages check it as they read, so the close need not count them.
        KeptCount& n = counts[s];
        const auto kept = static_cast<std::int64_t>(std::min<std::uint64_t>(n.lines, kKeptPerStat));
        if (kept == static_cast<std::int64_t>(kKeptPerStat)) {
            const std::vector<KeptTop> cut = TP_TRY(last_lines(1));
            // Every row of a full list gone: lost since the last fold.
            if (cut.empty())
                return std::unexpected(
                    Error::damaged(fmt::format("kept lines of {} are missing", stat.code)));
            added.erase(std::ranges::find_if_not(
                            added, [&](const KeptTop& t) { return before(t, cut.front()); }),
                        added.end());
        }

        // 2. Those in, and as many of the last lines as they push past the
        // kept number out.
        for (const KeptTop& t : added) {
            insert.reset();
            TP_TRY(insert.bind(span, stat.code, stat.pitching, t.player_id, t.first_year,
                               t.program_id, t.last_year, std::int64_t{t.pa}, std::int64_t{t.outs},
                               std::bit_cast<std::int64_t>(t.value), value_order(t.value)));
            TP_TRY(insert.run());
            // The same line kept already, folded while he was live: the kept
            // best cannot be the fold's.
            if (db.changes() == 0)
                return std::unexpected(
                    Error::damaged(fmt::format("player {} both kept and live", t.player_id)));
        }
        const std::int64_t past = kept + static_cast<std::int64_t>(added.size()) -
                                  static_cast<std::int64_t>(kKeptPerStat);
        const std::vector<KeptTop> out =
            past > 0 ? TP_TRY(last_lines(past)) : std::vector<KeptTop>{};
        if (!out.empty()) {
            const KeptTop& last = out.back();
            Stmt& worse = stat.lower_is_better ? remove_higher : remove_lower;
            worse.reset();
            TP_TRY(worse.bind(span, stat.code, stat.pitching, value_order(last.value)));
            TP_TRY(worse.run());
            remove_tied.reset();
            TP_TRY(remove_tied.bind(span, stat.code, stat.pitching, value_order(last.value),
                                    last.player_id, last.first_year, last.program_id));
            TP_TRY(remove_tied.run());
        }

        // 3. Every new line counted, kept or not.
        n.lines += fresh[s].size();
        for (const StatValueAt& v : fresh[s])
            n.positions |= 1u << static_cast<unsigned>(lines[v.line].listed);
        count.reset();
        TP_TRY(count.bind(span, stat.code, stat.pitching, static_cast<std::int64_t>(n.lines),
                          std::int64_t{n.positions}));
        TP_TRY(count.run());
    }
    return {};
}

// A line's counts, its batting then its pitching, in the order of the
// season counts.
template <class Line>
[[gnu::always_inline]] inline auto line_counts(Line& l) {
    // Made in one piece: the readers ask it of every line.
    return std::apply([](auto*... count) { return std::array{count...}; },
                      std::tuple_cat(batting_counts(l.batting), pitching_counts(l.pitching)));
}

// A kept career's columns: its ids, its counts in the order of the season
// counts, its FIP base and the four value parts kept.
const std::string& career_columns() {
    static const std::string columns = [] {
        std::string out = "player_id, program_id, first_year, last_year";
        for (const std::string& name : season_count_names())
            out += fmt::format(", {}", name);
        return out + ", fip_base_bits, war_bits, fielding_bits, arm_bits, framing_bits";
    }();
    return columns;
}
constexpr int kCareerCountsAt = 4;
constexpr int kCareerRealsAt = kCareerCountsAt + static_cast<int>(kBattingCounts + kPitchingCounts);
constexpr int kCareerColumnCount = kCareerRealsAt + 5;

// The value parts a folded line keeps: those a statistic ranks on.
template <class Line>
auto kept_war_parts(Line& l) {
    return std::array{&l.war.war, &l.war.fielding, &l.war.arm, &l.war.framing};
}

template <class Line>
auto career_reals(Line& c) {
    return std::apply([](auto*... real) { return std::array{real...}; },
                      std::tuple_cat(std::array{&c.pitching.fip_base}, kept_war_parts(c)));
}

// The folded players' careers, kept whole for the long career ranking.
Result<void> keep_careers(Tx& db, std::span<const RecordLine> careers) {
    static const ChunkInserts inserts(
        fmt::format("INSERT INTO record_careers ({}) VALUES ", career_columns()),
        kCareerColumnCount);
    return insert_in_chunks(
        db, inserts, kCareerColumnCount, careers,
        [](Stmt& s, int first, const RecordLine& c) -> Result<void> {
            TP_TRY(s.bind_from(first, c.player_id, c.program_id, c.first_year, c.last_year));
            int at = first + kCareerCountsAt;
            for (const std::uint32_t* n : line_counts(c))
                TP_TRY(s.bind_from(at++, std::int64_t{*n}));
            for (const double* r : career_reals(c))
                TP_TRY(s.bind_from(at++, std::bit_cast<std::int64_t>(*r)));
            return {};
        });
}

// The value parts of the folded players' season lines.
Result<void> keep_season_values(Tx& db, std::span<const RecordLine> seasons) {
    static const ChunkInserts inserts(
        "INSERT INTO record_season_values (player_id, year, program_id, war_bits, "
        "fielding_bits, arm_bits, framing_bits) VALUES ",
        7);
    return insert_in_chunks(db, inserts, 7, seasons,
                            [](Stmt& s, int first, const RecordLine& l) -> Result<void> {
                                TP_TRY(s.bind_from(first, l.player_id, l.first_year, l.program_id));
                                int at = first + 3;
                                for (const double* r : kept_war_parts(l))
                                    TP_TRY(s.bind_from(at++, std::bit_cast<std::int64_t>(*r)));
                                return {};
                            });
}

Result<TeamGames> kept_team_games(Sql& db) {
    TeamGames out;
    for (const auto& [program, year, games] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
             "SELECT program_id, year, games FROM record_team_games"))))
        out.emplace(std::pair(program, year), games);
    return out;
}

// The live lines' stored form: how many, then line after line its player,
// program and year, its 15 batting and 13 pitching counts, each a varint;
// the listed position it was valued at in a byte; then which of its twelve
// doubles (the defence, FIP base, the rates' needs and the eight value
// parts) are not all zero bits, in two bytes, and those doubles. Most
// counts fit a byte and half the doubles are zero. The packs of folded
// lines add to each line, in a varint, how many years after its first it
// ends (a career's span).
constexpr std::size_t kLineReals = 12;

template <class Line>
auto line_reals(Line& l) {
    return std::array{&l.pitching.def,    &l.pitching.fip_base, &l.pa_needed,      &l.outs_needed,
                      &l.war.batting,     &l.war.fielding,      &l.war.positional, &l.war.pitching,
                      &l.war.replacement, &l.war.war,           &l.war.arm,        &l.war.framing};
}
static_assert(std::tuple_size_v<decltype(line_reals(std::declval<RecordLine&>()))> == kLineReals);

enum class LastYear : bool { Same, Kept };

std::vector<std::uint8_t> packed_lines(std::span<const RecordLine* const> lines,
                                       LastYear last = LastYear::Same) {
    std::vector<std::uint8_t> out;
    BytePacker p(out);
    p.varint(lines.size());
    for (const RecordLine* line : lines) {
        const RecordLine& l = *line;
        for (const std::int64_t id : {l.player_id, l.program_id, l.first_year})
            p.varint(static_cast<std::uint64_t>(id));
        for (const std::uint32_t* c : line_counts(l))
            p.varint(*c);
        p.fixed(static_cast<std::uint8_t>(l.listed), 1);
        std::uint64_t present = 0;
        const auto reals = line_reals(l);
        for (std::size_t i = 0; i < kLineReals; ++i)
            if (std::bit_cast<std::uint64_t>(*reals[i]) != 0) present |= 1u << i;
        p.fixed(present, 2);
        for (const double* r : reals)
            if (std::bit_cast<std::uint64_t>(*r) != 0) p.real(*r);
        if (last == LastYear::Kept)
            p.varint(static_cast<std::uint64_t>(l.last_year) -
                     static_cast<std::uint64_t>(l.first_year));
    }
    return out;
}

// Each line of the stored form handed to `take` as it is read: false when
// the bytes are not whole lines of it, and what was handed is then no good.
// Kept out of its callers: a page's first read unpacks every live line, and
// inlined into them its many reads of counts made the loop slower.
template <class Take>
[[gnu::noinline]] bool each_unpacked_line(std::span<const std::uint8_t> bytes, LastYear last,
                                          Take take) {
    ByteReader r(bytes);
    // Each line takes at least 34 bytes: a damaged count asks no more room.
    const std::uint64_t n = r.varint();
    if (n > bytes.size() / 34) return false;
    std::uint64_t read = 0;
    RecordLine l;
    while (r.more()) {
        l = RecordLine{};
        for (std::int64_t* id : {&l.player_id, &l.program_id, &l.first_year})
            *id = static_cast<std::int64_t>(r.varint());
        l.last_year = l.first_year;
        for (std::uint32_t* c : line_counts(l)) {
            const std::uint64_t v = r.varint();
            if (v > std::numeric_limits<std::uint32_t>::max()) return false;
            *c = static_cast<std::uint32_t>(v);
        }
        const std::uint64_t listed = r.fixed(1);
        if (listed >= static_cast<std::uint64_t>(kPositionCount)) return false;
        l.listed = static_cast<Position>(listed);
        const std::uint64_t present = r.fixed(2);
        const auto reals = line_reals(l);
        for (std::size_t i = 0; i < kLineReals; ++i)
            *reals[i] = present >> i & 1 ? r.real() : 0.0;
        if (last == LastYear::Kept) {
            // No career spans a thousand years: damage, not a line.
            const std::uint64_t years = r.varint();
            if (years > 1000 || l.first_year > std::numeric_limits<std::int64_t>::max() - 1000)
                return false;
            l.last_year = l.first_year + static_cast<std::int64_t>(years);
        }
        if (!r.ok() || ++read > n) return false;
        take(l);
    }
    return r.ok() && read == n;
}

// The form packed_lines writes the kept live lines in, named in their row:
// a row of another form is not read.
constexpr std::int64_t kLiveLinesFormat = 1;
// Both forms hold as many counts a line as there are: a count added changes
// them, and their numbers with them.
static_assert(kBattingCounts == 15 && kPitchingCounts == 13, "new forms of the lines");

// The kept live lines' row while it serves: kept for the fold that stands,
// in the form written here (?1, kLiveLinesFormat).
constexpr std::string_view kStandingLiveLines =
    "FROM record_live_lines l JOIN record_tops_state s ON s.id = 1 "
    "AND s.through_year = l.through_year WHERE l.id = 1 AND l.format = ?1";

// None when the bytes are not whole lines of the stored form.
std::optional<std::vector<RecordLine>> unpacked_lines(std::span<const std::uint8_t> bytes) {
    std::vector<RecordLine> out;
    ByteReader head(bytes);
    if (const std::uint64_t n = head.varint(); head.ok() && n <= bytes.size() / 34) out.reserve(n);
    if (!each_unpacked_line(bytes, LastYear::Same, [&](const RecordLine& l) { out.push_back(l); }))
        return std::nullopt;
    return out;
}

// A folded line's ids and the value parts it keeps; nothing else.
RecordLine kept_ids_and_values(const RecordLine& from) {
    RecordLine l;
    l.player_id = from.player_id;
    l.program_id = from.program_id;
    l.first_year = from.first_year;
    l.last_year = from.last_year;
    const auto parts = kept_war_parts(from);
    const auto into = kept_war_parts(l);
    for (std::size_t i = 0; i < parts.size(); ++i)
        *into[i] = *parts[i];
    return l;
}

// A folded career as record_careers keeps it and the packs hold it: its
// counts, FIP base and the value parts a statistic ranks on, with a career's
// needs of the rates; no defence, other value parts or listed position.
RecordLine kept_career(const RecordLine& whole) {
    RecordLine c = kept_ids_and_values(whole);
    c.batting = whole.batting;
    c.pitching = whole.pitching;
    c.pitching.def = 0.0;
    c.pa_needed = kCareerPaNeeded;
    c.outs_needed = kCareerOutsNeeded;
    return c;
}

// Whether a statistic reads a folded season's count, of line_counts' list:
// the others are neither read back with it nor packed.
constexpr std::array<bool, kBattingCounts + kPitchingCounts> kRankedCounts = [] {
    std::array<bool, kBattingCounts + kPitchingCounts> out{};
    std::size_t i = 0;
    for (const std::string_view name : kBattingCountNames)
        out[i++] = name != "g" && name != "cs";
    for (const std::string_view name : kPitchingCountNames)
        out[i++] = name != "g" && name != "gs" && name != "l" && name != "r";
    return out;
}();

// A folded season as the packs hold it: the counts a statistic reads, the
// value parts record_season_values keeps, and the FIP base and rates' needs
// of the open year's baselines and its program's games.
RecordLine kept_season(const RecordLine& season, const LeagueContexts& contexts,
                       const TeamGames& team_games) {
    RecordLine line = kept_ids_and_values(season);
    line.last_year = line.first_year;
    const auto from = line_counts(season);
    const auto into = line_counts(line);
    for (std::size_t i = 0; i < into.size(); ++i)
        if (kRankedCounts[i]) *into[i] = *from[i];
    // As the season was valued when it was folded.
    const auto context = contexts.find(line.first_year);
    line.pitching.fip_base = context == contexts.end() ? 0.0
                                                       : static_cast<double>(line.pitching.outs) *
                                                             context->second.fip_constant / 3.0;
    set_rates_needs(line, team_games);
    return line;
}

// The folded careers each_kept_career gives.
template <class Take>
Result<void> kept_careers_of(Sql& db, Take take) {
    Stmt s = TP_TRY(db.prepare(
        fmt::format("SELECT {} FROM record_careers ORDER BY player_id", career_columns())));
    // The table is strict, but a count out of its range is still damage:
    // refused by its column, never wrapped into a record.
    auto whole = [&](int column) { return s.get<std::int64_t>(column); };
    auto count = [&](int column) { return s.get<std::uint32_t>(column); };
    auto real = [&](int column) -> Result<double> {
        return std::bit_cast<double>(TP_TRY(whole(column)));
    };
    RecordLine c;
    while (TP_TRY(s.step())) {
        c.player_id = TP_TRY(whole(0));
        c.program_id = TP_TRY(whole(1));
        c.first_year = TP_TRY(whole(2));
        c.last_year = TP_TRY(whole(3));
        int at = kCareerCountsAt;
        for (std::uint32_t* n : line_counts(c))
            *n = TP_TRY(count(at++));
        for (double* r : career_reals(c))
            *r = TP_TRY(real(at++));
        TP_TRY(take(kept_career(c)));
    }
    return {};
}

// The folded seasons each_kept_season gives.
template <class Take>
Result<void> kept_seasons_of(Sql& db, std::int64_t open_year, Take take) {
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, open_year));
    const TeamGames team_games = TP_TRY(kept_team_games(db));
    // Both tables in their key order, side by side: the season rows of the
    // players still playing are stepped over.
    Stmt values = TP_TRY(db.prepare(
        "SELECT player_id, year, program_id, war_bits, fielding_bits, arm_bits, framing_bits "
        "FROM record_season_values ORDER BY player_id, year, program_id"));
    // Only the counts a statistic reads; the others stay at zero.
    static const std::string ranked_columns = [] {
        std::string out;
        for (std::size_t i = 0; i < kRankedCounts.size(); ++i)
            if (kRankedCounts[i]) out += fmt::format(", {}", season_count_names()[i]);
        return out;
    }();
    Stmt lines =
        TP_TRY(db.prepare(fmt::format("SELECT player_id, year, program_id{} FROM player_seasons "
                                      "ORDER BY player_id, year, program_id",
                                      ranked_columns)));
    // Each value read as the other stored rows are: a count out of its range
    // is damage named by its column, never a wrapped count.
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    auto key = [](const Stmt& row) -> Result<Key> {
        return Key(TP_TRY(row.get<std::int64_t>(0)), TP_TRY(row.get<std::int64_t>(1)),
                   TP_TRY(row.get<std::int64_t>(2)));
    };
    RecordLine line;
    const auto counts = line_counts(line);
    auto read_counts = [&]() -> Result<void> {
        int at = 3;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (kRankedCounts[i]) *counts[i] = TP_TRY(lines.get<std::uint32_t>(at++));
        return {};
    };
    bool more_lines = TP_TRY(lines.step());
    while (TP_TRY(values.step())) {
        const Key wanted = TP_TRY(key(values));
        while (more_lines && TP_TRY(key(lines)) < wanted)
            more_lines = TP_TRY(lines.step());
        if (!more_lines || TP_TRY(key(lines)) != wanted)
            return std::unexpected(Error::damaged(fmt::format(
                "no season of player {} in {}", std::get<0>(wanted), std::get<1>(wanted))));
        std::tie(line.player_id, line.first_year, line.program_id) = wanted;
        line.last_year = line.first_year;
        TP_TRY(read_counts());
        int at = 3;
        for (double* r : kept_war_parts(line))
            *r = std::bit_cast<double>(TP_TRY(values.get<std::int64_t>(at++)));
        TP_TRY(take(kept_season(line, contexts, team_games)));
        more_lines = TP_TRY(lines.step());
    }
    return {};
}

// The closing year's season lines, every player's, valued as a page values
// them, by player and program.
Result<std::vector<RecordLine>> valued_year_lines(Sql& db, std::int64_t year) {
    const std::vector<SeasonLine> lines = TP_TRY(season_lines(db, year, year));
    std::vector<std::int64_t> players;
    for (const SeasonLine& l : lines)
        if (players.empty() || players.back() != l.player_id) players.push_back(l.player_id);
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, year));
    TeamGames team_games;
    for (const auto& [program, games] : TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
             "SELECT program_id, games FROM record_team_games WHERE year = ?1", year))))
        team_games.emplace(std::pair(program, year), games);
    return value_record_lines(
        lines, contexts, TP_TRY(fielding_lines(db, FieldingFilter::of_year(year), year, contexts)),
        TP_TRY(record_book_detail::listed_positions(db, players)), team_games);
}

// What a close that follows the last fold starts from: the live lines kept
// then, through the year before, and the closing year's lines valued. The
// departed players' seasons and the live lines kept next are made of these
// alone.
struct LinesSince {
    std::vector<RecordLine> kept;  // by player, year and program
    std::vector<RecordLine> year;  // by player and program
};

auto line_key(const RecordLine& l) {
    return std::tuple(l.player_id, l.first_year, l.program_id);
}

// The lines of both lists whose player `wanted` picks, in (player, year,
// program) order: merged, not sorted.
template <class Wanted>
std::vector<const RecordLine*> merged_lines(const LinesSince& since, Wanted wanted) {
    std::vector<const RecordLine*> kept, added, out;
    for (const RecordLine& l : since.kept)
        if (wanted(l.player_id)) kept.push_back(&l);
    for (const RecordLine& l : since.year)
        if (wanted(l.player_id)) added.push_back(&l);
    out.reserve(kept.size() + added.size());
    auto key = [](const RecordLine* l) { return line_key(*l); };
    std::ranges::merge(kept, added, std::back_inserter(out), {}, key, key);
    return out;
}

// The live players' closed seasons valued as a page values them, kept for
// the fold in step with the save: made of what the last close kept when
// this close follows it, else valued afresh.
Result<void> keep_live_lines(Tx& db, std::int64_t open_year, const LinesSince* since) {
    const std::vector<std::int64_t> live = TP_TRY(live_players(db));
    std::vector<RecordLine> fresh;
    std::vector<const RecordLine*> order;  // what is kept, in (player, year, program) order
    if (since) {
        order = merged_lines(
            *since, [&](std::int64_t player) { return std::ranges::binary_search(live, player); });
    } else {
        fresh = TP_TRY(closed_record_lines(db, live, open_year, TP_TRY(kept_team_games(db))));
        for (const RecordLine& l : fresh)
            order.push_back(&l);
    }
    // The old row out first, so that its pages hold the new one: a row
    // replaced in place is written to other pages, and its own are written
    // again as they are freed and cleared.
    TP_TRY(db.execute("DELETE FROM record_live_lines"));
    return db.execute(
        "INSERT INTO record_live_lines (id, through_year, lines, format) "
        "SELECT 1, through_year, ?1, ?2 FROM record_tops_state WHERE id = 1",
        packed_lines(order), kLiveLinesFormat);
}

// The folded lines of each span as the record book ranks them, in the
// packs' stored form a batch to a row: a search, a sort by name or a page
// past the kept best streams these rather than read and value every folded
// line again. A batch stays small enough for its read to reuse the memory
// of the one before.
constexpr std::size_t kPackLines = 512;
constexpr std::int64_t kPackFormat = 1;

// Whether the span's packs hold as many lines as were noted for the fold
// that stands: a fold that did not pack (a build from before the packs)
// leaves them noted for another.
Result<bool> packs_whole(Sql& db, std::string_view span) {
    return db.one<bool>(
        fmt::format("SELECT COALESCE((SELECT c.{} = (SELECT COALESCE(SUM(lines), 0) "
                    "FROM record_line_packs WHERE span = ?1) FROM record_line_pack_counts c "
                    "JOIN record_tops_state s ON s.id = 1 AND s.through_year = c.through_year "
                    "WHERE c.id = 1), 0)",
                    span == kCareerSpan ? "careers" : "seasons"),
        span);
}

Result<bool> both_packs_whole(Sql& db) {
    return TP_TRY(packs_whole(db, kCareerSpan)) && TP_TRY(packs_whole(db, kSeasonsSpan));
}

// The packs noted whole for the fold that stands.
Result<void> note_packed_lines(Tx& db) {
    return db.execute(
        "INSERT OR REPLACE INTO record_line_pack_counts (id, careers, seasons, through_year) "
        "SELECT 1, (SELECT COALESCE(SUM(lines), 0) FROM record_line_packs WHERE span = ?1), "
        "(SELECT COALESCE(SUM(lines), 0) FROM record_line_packs WHERE span = ?2), "
        "through_year FROM record_tops_state WHERE id = 1",
        kCareerSpan, kSeasonsSpan);
}

// The lines `each` hands to its take added to the span's packs, a batch to
// a row.
template <class Each>
Result<void> pack_span(Tx& db, std::string_view span, Each each) {
    std::vector<RecordLine> batch;
    batch.reserve(kPackLines);
    std::vector<const RecordLine*> order;
    auto flush = [&]() -> Result<void> {
        if (batch.empty()) return {};
        order.clear();
        for (const RecordLine& l : batch)
            order.push_back(&l);
        TP_TRY(db.execute(
            "INSERT INTO record_line_packs (span, format, lines, packed) VALUES (?1, ?2, ?3, ?4)",
            span, kPackFormat, static_cast<std::int64_t>(batch.size()),
            packed_lines(order, LastYear::Kept)));
        batch.clear();
        return {};
    };
    auto take = [&](const RecordLine& l) -> Result<void> {
        batch.push_back(l);
        return batch.size() == kPackLines ? flush() : Result<void>{};
    };
    TP_TRY(each(take));
    return flush();
}

// Every folded line packed again from what the save keeps of it.
Result<void> repack_lines(Tx& db, std::int64_t open_year) {
    TP_TRY(db.execute("DELETE FROM record_line_packs"));
    TP_TRY(pack_span(db, kCareerSpan, [&](auto& take) { return kept_careers_of(db, take); }));
    TP_TRY(pack_span(db, kSeasonsSpan,
                     [&](auto& take) { return kept_seasons_of(db, open_year, take); }));
    return note_packed_lines(db);
}

// The valued closed seasons of some departed players, by player, year and
// program.
using DepartedLines = std::function<Result<std::vector<RecordLine>>(std::span<const std::int64_t>)>;

// Folds the players' closed seasons into the kept best; they leave the live.
// Whole packs get the players' lines; packs that lag (a save from before
// them, or one whose folded lines were damaged when it was last opened) are
// left to the next opening, so the close reads no more than the new lines.
Result<void> fold_players(Tx& db, std::span<const std::int64_t> players, std::int64_t open_year,
                          const TeamGames& team_games, bool packed, const DepartedLines& lines_of) {
    if (players.empty()) return {};
    // A row no reader knows is damage here too, as when every kept row was read.
    TP_TRY(check_kept_words(db));
    KeptCounts careers{}, seasons{};
    TP_TRY(read_counts(db, careers, seasons));
    const LeagueContexts contexts =
        packed ? TP_TRY(recent_league_totals(db, open_year)) : LeagueContexts{};
    for (std::size_t from = 0; from < players.size(); from += kFoldBatch) {
        const auto batch = players.subspan(from, std::min(kFoldBatch, players.size() - from));
        const std::vector<RecordLine> lines = TP_TRY(lines_of(batch));
        TP_TRY(fold_into_span(db, kSeasonsSpan, seasons, lines));
        const std::vector<RecordLine> whole = national_career_lines(lines);
        TP_TRY(fold_into_span(db, kCareerSpan, careers, whole));
        TP_TRY(keep_careers(db, whole));
        TP_TRY(keep_season_values(db, lines));
        if (!packed) continue;
        // Packed as they were just kept, without reading them back.
        TP_TRY(pack_span(db, kCareerSpan, [&](auto& take) -> Result<void> {
            for (const RecordLine& c : whole)
                TP_TRY(take(kept_career(c)));
            return {};
        }));
        TP_TRY(pack_span(db, kSeasonsSpan, [&](auto& take) -> Result<void> {
            for (const RecordLine& l : lines)
                TP_TRY(take(kept_season(l, contexts, team_games)));
            return {};
        }));
    }
    return db.execute(
        "DELETE FROM record_live WHERE player_id IN (SELECT value FROM json_each(?1))",
        fmt::format("[{}]", fmt::join(players, ",")));
}

// Everything folded afresh from the closed seasons.
Result<void> refold_all(Tx& db) {
    TP_TRY(db.execute("DELETE FROM record_tops"));
    TP_TRY(db.execute("DELETE FROM record_top_counts"));
    TP_TRY(db.execute("DELETE FROM record_live"));
    TP_TRY(db.execute("DELETE FROM record_team_games"));
    TP_TRY(db.execute("DELETE FROM record_careers"));
    TP_TRY(db.execute("DELETE FROM record_season_values"));
    TP_TRY(db.execute("DELETE FROM record_line_packs"));
    const std::int64_t through =
        TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MAX(year), 0) FROM player_seasons"));
    TP_TRY(db.execute(
        "INSERT INTO record_team_games (program_id, year, games) "
        "SELECT t, year, COUNT(*) FROM ("
        "SELECT home_id AS t, year FROM games WHERE home_runs IS NOT NULL AND year <= ?1 "
        "UNION ALL SELECT away_id, year FROM games WHERE home_runs IS NOT NULL AND year <= ?1) "
        "GROUP BY t, year",
        through));
    // A player the register no longer holds stays live, as do all who play on.
    TP_TRY(db.execute(
        "INSERT INTO record_live (player_id) SELECT DISTINCT s.player_id FROM player_seasons s "
        "WHERE NOT EXISTS (SELECT 1 FROM players p WHERE p.id = s.player_id AND "
        "p.status = ?1)",
        PlayerStatus::Departed));
    const std::vector<std::int64_t> departed = TP_TRY(db.all<std::int64_t>(
        "SELECT DISTINCT s.player_id FROM player_seasons s JOIN players p ON p.id = s.player_id "
        "WHERE p.status = ?1 ORDER BY 1",
        PlayerStatus::Departed));
    const std::int64_t open_year =
        TP_TRY(db.one<std::int64_t>("SELECT year FROM game WHERE id = 1"));
    const TeamGames team_games = TP_TRY(kept_team_games(db));
    TP_TRY(fold_players(db, departed, open_year, team_games, true,
                        [&](std::span<const std::int64_t> batch) {
                            return closed_record_lines(db, batch, open_year, team_games);
                        }));
    TP_TRY(
        db.execute("INSERT INTO record_tops_state (id, through_year) VALUES (1, ?1) "
                   "ON CONFLICT (id) DO UPDATE SET through_year = excluded.through_year",
                   through));
    TP_TRY(note_packed_lines(db));
    return keep_live_lines(db, open_year, nullptr);
}

}  // namespace

RecordLine kept_line(const KeptTop& top) {
    RecordLine line;
    line.player_id = top.player_id;
    line.program_id = top.program_id;
    line.first_year = top.first_year;
    line.last_year = top.last_year;
    line.batting.pa = top.pa;
    line.pitching.outs = top.outs;
    return line;
}

Result<std::optional<KeptState>> kept_record_state(Sql& db) {
    if (!TP_TRY(kept_in_step(db))) return std::optional<KeptState>{};
    KeptState out;
    TP_TRY(check_kept_words(db));
    TP_TRY(read_counts(db, out.careers, out.seasons));
    out.live = TP_TRY(live_players(db));
    return std::optional(std::move(out));
}

Result<std::vector<KeptTop>> kept_stat_tops(Sql& db, bool careers, std::size_t s,
                                            const KeptCount& count,
                                            std::span<const std::int64_t> live) {
    const RecordStat& stat = RECORD_STATS.at(s);
    Stmt rows = TP_TRY(db.prepare(
        fmt::format("SELECT {} FROM record_tops WHERE span = ?1 AND stat = ?2 AND pitching = ?3",
                    kTopColumns)));
    TP_TRY(rows.bind(careers ? kCareerSpan : kSeasonsSpan, stat.code, stat.pitching));
    std::vector<KeptTop> out;
    while (TP_TRY(rows.step()))
        out.push_back(TP_TRY(read_top(rows, 0)));
    // Kept in the order of their values; read by player, year and program.
    std::ranges::stable_sort(out, {}, [](const KeptTop& t) {
        return std::tuple(t.player_id, t.first_year, t.program_id);
    });
    TP_TRY(check_kept_tops(out, count, careers, live, stat.code));
    return out;
}

Result<void> each_kept_career(Sql& db, const std::function<Result<void>(const RecordLine&)>& take) {
    return kept_careers_of(db, take);
}

Result<void> each_kept_season(Sql& db, std::int64_t open_year,
                              const std::function<Result<void>(const RecordLine&)>& take) {
    return kept_seasons_of(db, open_year, take);
}

namespace {

Result<void> fold_the_close(Tx& db, std::int64_t year) {
    const auto through =
        TP_TRY(db.maybe<std::int64_t>("SELECT through_year FROM record_tops_state WHERE id = 1"));
    if (through && *through >= year) return {};
    // A year closed without being folded: fold everything again.
    const bool follows =
        through && TP_TRY(db.one<bool>("SELECT NOT EXISTS (SELECT 1 FROM player_seasons "
                                       "WHERE year > ?1 AND year < ?2)",
                                       *through, year));
    if (!follows) return refold_all(db);

    // The year's box totals count each side's finished games as they were
    // stored, without reading every game of the year again.
    TP_TRY(
        db.execute("INSERT OR REPLACE INTO record_team_games (program_id, year, games) "
                   "SELECT program_id, year, games FROM team_box_totals "
                   "WHERE year = ?1 AND games > 0",
                   year));
    // Kept at the last close for the players live then, checked as a page
    // checks them: the departed's seasons are read from these.
    std::optional<LinesSince> since;
    if (auto kept = TP_TRY(kept_live_lines(db, TP_TRY(live_players(db)))))
        since = LinesSince{std::move(*kept), TP_TRY(valued_year_lines(db, year))};
    TP_TRY(
        db.execute("INSERT OR IGNORE INTO record_live (player_id) "
                   "SELECT DISTINCT player_id FROM player_seasons WHERE year = ?1",
                   year));
    const std::vector<std::int64_t> departed = TP_TRY(db.all<std::int64_t>(
        "SELECT l.player_id FROM record_live l JOIN players p ON p.id = l.player_id "
        "WHERE p.status = ?1 ORDER BY 1",
        PlayerStatus::Departed));
    const bool packed = TP_TRY(both_packs_whole(db));
    if (!departed.empty()) {
        // Only the years the departed played in.
        TeamGames team_games;
        for (const auto& [program, y, games] :
             TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
                 "SELECT g.program_id, g.year, g.games FROM record_team_games g "
                 "WHERE g.year IN (SELECT DISTINCT s.year FROM player_seasons s "
                 "WHERE s.player_id IN (SELECT value FROM json_each(?1)))",
                 fmt::format("[{}]", fmt::join(departed, ","))))))
            team_games.emplace(std::pair(program, y), games);
        auto lines_of =
            [&](std::span<const std::int64_t> batch) -> Result<std::vector<RecordLine>> {
            if (!since) return closed_record_lines(db, batch, year, team_games);
            // As the last close kept them, but for players listed elsewhere
            // since, whose seasons are valued again.
            std::vector<RecordLine> out;
            const auto in_batch = [&](std::int64_t player) {
                return std::ranges::binary_search(batch, player);
            };
            for (const RecordLine* l : merged_lines(*since, in_batch))
                out.push_back(*l);
            const std::vector<std::int64_t> moved = players_listed_elsewhere(
                out, TP_TRY(record_book_detail::listed_positions(db, batch)));
            if (moved.empty()) return out;
            std::erase_if(out, [&](const RecordLine& l) {
                return std::ranges::binary_search(moved, l.player_id);
            });
            const std::vector<RecordLine> again =
                TP_TRY(closed_record_lines(db, moved, year, team_games));
            out.insert(out.end(), again.begin(), again.end());
            std::ranges::stable_sort(out, {}, line_key);
            return out;
        };
        TP_TRY(fold_players(db, departed, year, team_games, packed, lines_of));
    }
    TP_TRY(db.execute("UPDATE record_tops_state SET through_year = ?1 WHERE id = 1", year));
    if (packed) TP_TRY(note_packed_lines(db));
    return keep_live_lines(db, year, since ? &*since : nullptr);
}

}  // namespace

Result<void> close_record_tops(Tx& db, std::int64_t year) {
    // A line that cannot be valued (a damaged row) must not stop the close:
    // the kept best is dropped and the record book ranks every line, which
    // reports the damage when it is read. What the fold wrote before it met
    // the damage needs no undoing: every reader of the kept rows asks for the
    // kept state first, and the next opening folds everything afresh.
    const Result<void> folded = fold_the_close(db, year);
    if (folded || folded.error().kind != ErrorKind::Damaged) return folded;
    return db.execute("DELETE FROM record_tops_state");
}

std::vector<std::int64_t> players_listed_elsewhere(
    std::span<const RecordLine> lines, const std::map<std::int64_t, std::string>& listed) {
    std::vector<std::int64_t> moved;
    for (const RecordLine& line : lines) {
        if (!moved.empty() && moved.back() == line.player_id) continue;
        const auto now = listed.find(line.player_id);
        const auto position = now == listed.end()
                                  ? Result<Position>(Position::DH)
                                  : record_book_detail::parsed_position(now->second);
        if (!position || *position != line.listed) moved.push_back(line.player_id);
    }
    return moved;
}

Result<std::optional<std::vector<RecordLine>>> kept_live_lines(Sql& db,
                                                               std::span<const std::int64_t> live) {
    using None = std::optional<std::vector<RecordLine>>;
    // Unpacked from the row's own bytes: a copy of them is megabytes of
    // fresh memory on the first page after opening.
    Stmt row = TP_TRY(db.prepare(fmt::format("SELECT l.lines {}", kStandingLiveLines)));
    TP_TRY(row.bind(kLiveLinesFormat));
    if (!TP_TRY(row.step())) return None{};
    std::optional<std::vector<RecordLine>> lines =
        unpacked_lines(TP_TRY(row.get<std::span<const std::uint8_t>>(0)));
    if (!lines) return None{};
    // Kept for these players and no others, each one's lines together.
    std::size_t at = 0;
    for (const RecordLine& l : *lines) {
        if (at > 0 && live[at - 1] == l.player_id) continue;
        if (at == live.size() || live[at] != l.player_id) return None{};
        ++at;
    }
    if (at != live.size()) return None{};
    return lines;
}

Result<void> fill_record_tops(Db& db) {
    // As at the close, a line that cannot be valued leaves nothing kept.
    auto kept = [&](Transaction& tx, const Result<void>& done) -> Result<void> {
        if (!done) return done.error().kind == ErrorKind::Damaged ? Result<void>{} : done;
        return tx.commit();
    };
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM record_tops_state)"))) {
        // A save from before the live lines or the packs were kept gets them
        // now, each on its own: a damaged folded line keeps no packs but
        // leaves the live lines kept.
        if (!TP_TRY(kept_in_step(db))) return {};
        auto open_year = [](Tx& tx) {
            return tx.one<std::int64_t>("SELECT year FROM game WHERE id = 1");
        };
        if (!TP_TRY(db.one<bool>(fmt::format("SELECT EXISTS (SELECT 1 {})", kStandingLiveLines),
                                 kLiveLinesFormat))) {
            Transaction tx = TP_TRY(Transaction::begin(db));
            const std::int64_t year = TP_TRY(open_year(tx.writes()));
            TP_TRY(kept(tx, keep_live_lines(tx.writes(), year, nullptr)));
        }
        if (!TP_TRY(both_packs_whole(db))) {
            Transaction tx = TP_TRY(Transaction::begin(db));
            const std::int64_t year = TP_TRY(open_year(tx.writes()));
            TP_TRY(kept(tx, repack_lines(tx.writes(), year)));
        }
        return {};
    }
    Transaction tx = TP_TRY(Transaction::begin(db));
    return kept(tx, refold_all(tx.writes()));
}

Result<bool> each_packed_line(Sql& db, bool careers,
                              const std::function<void(const RecordLine&)>& take) {
    const std::string_view span = careers ? kCareerSpan : kSeasonsSpan;
    if (!TP_TRY(packs_whole(db, span))) return false;
    Stmt packs = TP_TRY(db.prepare(
        "SELECT format, lines, packed FROM record_line_packs WHERE span = ?1 ORDER BY id"));
    TP_TRY(packs.bind(span));
    while (TP_TRY(packs.step())) {
        const auto format = TP_TRY(packs.get<std::int64_t>(0));
        const auto lines = TP_TRY(packs.get<std::int64_t>(1));
        const auto bytes = TP_TRY(packs.get<std::span<const std::uint8_t>>(2));
        std::int64_t read = 0;
        const bool whole = format == kPackFormat &&
                           each_unpacked_line(bytes, LastYear::Kept, [&](const RecordLine& l) {
                               ++read;
                               take(l);
                           });
        if (!whole || read != lines) return false;
    }
    return true;
}

}  // namespace tp
