// The open year's sums, handed from read to read and kept by the sim.
#include "stats/open_year_sums.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/packed_bytes.hpp"
#include "lib/save_cache.hpp"
#include "stats/season_lines.hpp"

namespace tp {
namespace {

// The games from ?1 to ?2 that hold a line of each box table, sought from
// one to the next along the table's key in one statement: a statement a
// game took a lock on the save's log each time.
constexpr std::string_view kBattingGamesBetween =
    "WITH RECURSIVE next(id) AS (SELECT (SELECT MIN(game_id) FROM batting_lines WHERE game_id "
    ">= ?1) UNION ALL SELECT (SELECT MIN(game_id) FROM batting_lines WHERE game_id > next.id) "
    "FROM next WHERE next.id < ?2) SELECT id FROM next WHERE id <= ?2";
constexpr std::string_view kPitchingGamesBetween =
    "WITH RECURSIVE next(id) AS (SELECT (SELECT MIN(game_id) FROM pitching_lines WHERE game_id "
    ">= ?1) UNION ALL SELECT (SELECT MIN(game_id) FROM pitching_lines WHERE game_id > next.id) "
    "FROM next WHERE next.id < ?2) SELECT id FROM next WHERE id <= ?2";

// The box lines of a list of games (?1, a JSON array), each found by its
// key, in the columns summed into kLiveBattingLines and kLiveFielding (a
// line counts for fielding where its position flag is 1), and into
// kLivePitchingLines. Summed here rather than grouped by the statement: a
// week's lines are summed once, in the order read.
const std::string kGamesBattingLines = fmt::format(
    "SELECT b.player_id, b.program_id, {}, b.position != '', b.position, 1, b.pa, b.fo, "
    "b.po, b.a, b.e, b.oaa, b.fld, b.rng, b.arm, b.frm "
    "FROM batting_lines b WHERE b.game_id IN (SELECT value FROM json_each(?1))",
    box_count_shares("b", false));
// The batting sums' columns from 2, then whether the line has a position.
constexpr int kFieldingFlag = 2 + static_cast<int>(kBattingCounts);
const std::string kGamesPitchingLines = fmt::format(
    "SELECT l.player_id, l.program_id, {}, l.def "
    "FROM pitching_lines l WHERE l.game_id IN (SELECT value FROM json_each(?1))",
    box_count_shares("l", true));

// The sums handed from one read to the next on the connection. A game's
// lines are written with its result and never change while its year is
// open, so a write that adds games leaves the old sums good; a commit of
// another connection, which may have changed any line, does not.
struct OpenYearSumsSlot {
    using Key = std::pair<std::int64_t, std::int64_t>;  // the open year, the data version
    using Value = OpenYearSums;
    static constexpr std::size_t kKeys = 1;
};

// The kept sums this connection wrote or counted the lines of, while no
// other connection has committed since: the year, the games and lines
// summed, and the data version.
struct TrustedSumsSlot {
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    using Value = bool;
    static constexpr std::size_t kKeys = 1;
};

// What the days played inside a command's transaction summed, with their
// year: handed to the connection's next read only once that command has
// committed, since rolled back they stand for lines never stored.
struct PlayedSumsSlot {
    using Key = NoKey;
    using Value = std::pair<std::int64_t, std::vector<PlayedSums>>;
    static constexpr std::size_t kKeys = 1;
};

Result<std::int64_t> data_version(Sql& db) {
    return db.one<std::int64_t>("PRAGMA data_version");
}

// The box lines the games hold now, counted along both tables' keys a run
// of consecutive ids at a time: no line is read.
Result<std::int64_t> lines_of_games(Sql& db, std::span<const std::int64_t> games) {
    Stmt count = TP_TRY(
        db.prepare("SELECT (SELECT COUNT(*) FROM batting_lines WHERE game_id BETWEEN ?1 AND ?2) + "
                   "(SELECT COUNT(*) FROM pitching_lines WHERE game_id BETWEEN ?1 AND ?2)"));
    std::int64_t lines = 0;
    for (std::size_t first = 0, last = 0; first < games.size(); first = last) {
        last = first + 1;
        while (last < games.size() && games[last] == games[last - 1] + 1)
            ++last;
        count.reset();
        TP_TRY(count.bind(games[first], games[last - 1]));
        if (!TP_TRY(count.step())) return std::unexpected(Error::database("no count of lines"));
        lines += TP_TRY(count.get<std::int64_t>(0));
    }
    return lines;
}

// The games among `games` (in id order) that hold a line of the table
// `between` seeks along from ?1 to ?2.
Result<std::vector<std::int64_t>> with_lines(Sql& db, std::string_view between,
                                             std::span<const std::int64_t> games) {
    std::vector<std::int64_t> found =
        TP_TRY(db.all<std::int64_t>(between, games.front(), games.back()));
    std::ranges::sort(found);
    std::vector<std::int64_t> out;
    std::ranges::set_intersection(games, found, std::back_inserter(out));
    return out;
}

// The open year's games with box lines, in id order: sought from one game
// with batting lines to the next, then each run of the year's games
// without any among the pitching lines. Probing each of the year's games
// searched both tables for every game not yet played.
Result<std::vector<std::int64_t>> year_games_with_lines(Sql& db, std::int64_t open_year) {
    // Sorted here: the statement's own sort cost more than the listing.
    std::vector<std::int64_t> games =
        TP_TRY(db.all<std::int64_t>("SELECT id FROM games WHERE year = ?1", open_year));
    if (games.empty()) return games;
    std::ranges::sort(games);
    std::vector<std::int64_t> out = TP_TRY(with_lines(db, kBattingGamesBetween, games));
    // The year's games not yet played follow those played: one run, as a rule.
    std::vector<std::int64_t> pitched;
    for (std::size_t i = 0, b = 0; i < games.size();) {
        while (b < out.size() && out[b] < games[i])
            ++b;
        if (b < out.size() && out[b] == games[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < games.size() && !(b < out.size() && out[b] == games[end]))
            ++end;
        const std::vector<std::int64_t> run =
            TP_TRY(with_lines(db, kPitchingGamesBetween, std::span(games).subspan(i, end - i)));
        pitched.insert(pitched.end(), run.begin(), run.end());
        i = end;
    }
    std::vector<std::int64_t> both;
    both.reserve(out.size() + pitched.size());
    std::ranges::merge(out, pitched, std::back_inserter(both));
    return both;
}

template <std::size_t N>
Result<void> add_sums(const Stmt& s, int first, std::array<std::int64_t, N>& into) {
    for (std::size_t i = 0; i < N; ++i)
        into[i] +=
            TP_TRY(s.get<std::optional<std::int64_t>>(first + static_cast<int>(i))).value_or(0);
    return {};
}

// The played sums added into `into`: put in key order, then one pass over
// the two. Each key is played once, so any sort gives the same order.
template <class Key, std::size_t N, class Hashed>
void add_sums_into(std::map<Key, std::array<std::int64_t, N>>& into, const Hashed& from) {
    using Entry = typename Hashed::value_type;
    std::vector<const Entry*> sorted;
    sorted.reserve(from.size());
    for (const Entry& entry : from)
        sorted.push_back(&entry);
    std::ranges::sort(
        sorted, {}, [](const Entry* e) -> const auto& { return e->first; });
    auto at = into.begin();
    for (const Entry* entry : sorted) {
        const auto& key = entry->first;
        const auto before = [&](const Key& kept) {
            if constexpr (std::tuple_size_v<Key> == 3)
                return std::tie(std::get<0>(kept), std::get<1>(kept)) <
                           std::tie(std::get<0>(key), std::get<1>(key)) ||
                       (std::tie(std::get<0>(kept), std::get<1>(kept)) ==
                            std::tie(std::get<0>(key), std::get<1>(key)) &&
                        std::string_view(std::get<2>(kept)) < std::get<2>(key));
            else
                return kept < key;
        };
        while (at != into.end() && before(at->first))
            ++at;
        bool same = at != into.end();
        if constexpr (std::tuple_size_v<Key> == 3)
            same = same && std::get<0>(at->first) == std::get<0>(key) &&
                   std::get<1>(at->first) == std::get<1>(key) &&
                   std::get<2>(at->first) == std::get<2>(key);
        else
            same = same && at->first == key;
        if (!same) {
            Key made;
            std::get<0>(made) = std::get<0>(key);
            std::get<1>(made) = std::get<1>(key);
            if constexpr (std::tuple_size_v<Key> == 3) std::get<2>(made) = std::get<2>(key);
            at = into.emplace_hint(at, std::move(made), entry->second);
        } else {
            for (std::size_t k = 0; k < N; ++k)
                at->second[k] += entry->second[k];
        }
    }
}

// Whether two lists of games in id order share one.
bool shares_a_game(std::span<const std::int64_t> a, std::span<const std::int64_t> b) {
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) return true;
        a[i] < b[j] ? ++i : ++j;
    }
    return false;
}

Result<void> add_games(Sql& db, std::span<const std::int64_t> games, OpenYearSums& sums) {
    if (games.empty()) return {};
    const std::string ids = fmt::format("[{}]", fmt::join(games, ","));
    Stmt bat = TP_TRY(db.prepare(kGamesBattingLines));
    TP_TRY(bat.bind(ids));
    while (TP_TRY(bat.step())) {
        ++sums.lines;
        const LineKey key{TP_TRY(bat.get<std::int64_t>(0)), TP_TRY(bat.get<std::int64_t>(1))};
        TP_TRY(add_sums(bat, 2, sums.batting[key]));
        if (TP_TRY(bat.get<std::optional<std::int64_t>>(kFieldingFlag)) == 1)
            TP_TRY(add_sums(
                bat, kFieldingFlag + 2,
                sums.fielding[OpenYearSums::FieldingKey{
                    key.first, key.second, TP_TRY(bat.get<std::string>(kFieldingFlag + 1))}]));
    }
    Stmt pitch = TP_TRY(db.prepare(kGamesPitchingLines));
    TP_TRY(pitch.bind(ids));
    while (TP_TRY(pitch.step())) {
        ++sums.lines;
        TP_TRY(add_sums(pitch, 2,
                        sums.pitching[LineKey{TP_TRY(pitch.get<std::int64_t>(0)),
                                              TP_TRY(pitch.get<std::int64_t>(1))}]));
    }
    return {};
}

// The sums' stored form: the games summed (each a varint of its step from
// the one before), then each map's size and entries in key order, every
// id and sum a signed varint and a position its text.
template <class Key, std::size_t N>
void pack_map(BytePacker& p, const std::map<Key, std::array<std::int64_t, N>>& map) {
    p.varint(map.size());
    for (const auto& [key, sums] : map) {
        p.signed_varint(std::get<0>(key));
        p.signed_varint(std::get<1>(key));
        if constexpr (std::tuple_size_v<Key> == 3) p.text(std::get<2>(key));
        for (const std::int64_t v : sums)
            p.signed_varint(v);
    }
}

template <class Key, std::size_t N>
bool unpack_map(ByteReader& r, std::map<Key, std::array<std::int64_t, N>>& map) {
    const std::uint64_t n = r.varint();
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        Key key;
        std::get<0>(key) = r.signed_varint();
        std::get<1>(key) = r.signed_varint();
        if constexpr (std::tuple_size_v<Key> == 3) std::get<2>(key) = r.text();
        std::array<std::int64_t, N> sums{};
        for (std::int64_t& v : sums)
            v = r.signed_varint();
        // In key order and each key once, as they were written.
        if (!map.empty() && !(std::prev(map.end())->first < key)) return false;
        map.emplace_hint(map.end(), std::move(key), sums);
    }
    return r.ok();
}

// The form packed_sums writes, named in the kept row: a row of another form
// is not read.
constexpr std::int64_t kSumsFormat = 1;
// The form holds as many sums a line as there are counts: a count added
// changes it, and its number with it.
static_assert(kBattingCounts == 15 && kPitchingCounts == 13, "a new form of the sums");

std::vector<std::uint8_t> packed_sums(const OpenYearSums& sums) {
    std::vector<std::uint8_t> out;
    BytePacker p(out);
    p.varint(sums.games.size());
    std::int64_t before = 0;
    for (const std::int64_t game : sums.games) {
        p.signed_varint(game - before);
        before = game;
    }
    pack_map(p, sums.batting);
    pack_map(p, sums.pitching);
    pack_map(p, sums.fielding);
    return out;
}

std::optional<OpenYearSums> unpacked_sums(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    OpenYearSums sums;
    const std::uint64_t games = r.varint();
    if (games > r.left()) return std::nullopt;
    sums.games.reserve(games);
    std::int64_t game = 0;
    for (std::uint64_t i = 0; i < games && r.ok(); ++i) {
        const std::int64_t step = r.signed_varint();
        if (i > 0 && step <= 0) return std::nullopt;
        sums.games.push_back(game += step);
    }
    if (!unpack_map(r, sums.batting) || !unpack_map(r, sums.pitching) ||
        !unpack_map(r, sums.fielding) || r.more())
        return std::nullopt;
    return sums;
}

// The sums the save keeps for the year, when they sum more than `than`
// games, all of them still with lines and as many lines as they summed.
Result<std::optional<OpenYearSums>> stored_sums(Sql& db, std::int64_t open_year,
                                                std::span<const std::int64_t> games,
                                                std::size_t than, std::int64_t version) {
    using Row = std::tuple<std::int64_t, std::optional<std::int64_t>, std::vector<std::uint8_t>>;
    const auto row =
        TP_TRY(db.maybe<Row>("SELECT games, lines, sums FROM open_year_sums "
                             "WHERE id = 1 AND year = ?1 AND games > ?2 AND format = ?3",
                             open_year, static_cast<std::int64_t>(than), kSumsFormat));
    if (!row || !std::get<1>(*row)) return std::optional<OpenYearSums>{};
    std::optional<OpenYearSums> sums = unpacked_sums(std::get<2>(*row));
    if (!sums || static_cast<std::int64_t>(sums->games.size()) != std::get<0>(*row) ||
        !std::ranges::includes(games, sums->games))
        return std::optional<OpenYearSums>{};
    sums->lines = *std::get<1>(*row);
    // Counted once a connection, and again after another one commits.
    SaveCache& cache = save_cache(db);
    const TrustedSumsSlot::Key trusted{open_year, std::get<0>(*row), sums->lines, version};
    if (!cache.find<TrustedSumsSlot>(SaveStamp{}, trusted)) {
        if (TP_TRY(lines_of_games(db, sums->games)) != sums->lines)
            return std::optional<OpenYearSums>{};
        cache.keep<TrustedSumsSlot>(SaveStamp{}, trusted, std::make_shared<const bool>(true));
    }
    return sums;
}

// The row that keeps the year's sums, replaced whole, unless another
// connection has committed since the lines were read: it may have changed
// one of them. Counted as trusted when written: they are not counted again.
Result<void> write_sums(Sql& db, std::int64_t year, const OpenYearSums& sums) {
    const auto count = static_cast<std::int64_t>(sums.games.size());
    const std::int64_t before = db.total_changes();
    TP_TRY(db.execute(
        "INSERT INTO open_year_sums (id, year, games, lines, sums, format) "
        "SELECT 1, ?1, ?2, ?3, ?4, ?5 WHERE (SELECT data_version FROM pragma_data_version) = ?6 "
        "ON CONFLICT (id) DO UPDATE SET year = excluded.year, games = excluded.games, "
        "lines = excluded.lines, sums = excluded.sums, format = excluded.format",
        year, count, sums.lines, packed_sums(sums), kSumsFormat, sums.data_version));
    if (db.total_changes() != before)
        save_cache(db).keep<TrustedSumsSlot>(SaveStamp{},
                                             {year, count, sums.lines, sums.data_version},
                                             std::make_shared<const bool>(true));
    return {};
}

}  // namespace

Result<OpenYearSums> open_year_sums(Sql& db, std::int64_t open_year) {
    // Read before the games: a commit after it leaves these sums untaken.
    const std::int64_t version = TP_TRY(data_version(db));
    const std::vector<std::int64_t> games = TP_TRY(year_games_with_lines(db, open_year));
    OpenYearSums sums;
    // Inside a transaction the lines may not be committed: nothing is handed.
    if (!db.in_transaction())
        if (std::optional<OpenYearSums> kept =
                save_cache(db).take<OpenYearSumsSlot>(SaveStamp{}, {open_year, version}))
            if (std::ranges::includes(games, kept->games)) sums = std::move(*kept);
    if (sums.games.size() < games.size())
        if (std::optional<OpenYearSums> stored =
                TP_TRY(stored_sums(db, open_year, games, sums.games.size(), version)))
            sums = std::move(*stored);
    std::vector<std::int64_t> fresh;
    std::ranges::set_difference(games, sums.games, std::back_inserter(fresh));
    TP_TRY(add_games(db, fresh, sums));
    sums.games = games;
    sums.data_version = version;
    return sums;
}

void hand_open_year_sums(Sql& db, std::int64_t open_year, OpenYearSums sums) {
    if (!db.in_transaction())
        save_cache(db).put<OpenYearSumsSlot>(SaveStamp{}, {open_year, sums.data_version},
                                             std::move(sums));
}

std::size_t PlayedSums::KeyHash::operator()(const LineKey& k) const noexcept {
    const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
    return std::hash<std::uint64_t>{}(u(k.first) * 1000003u + u(k.second));
}

std::size_t PlayedSums::FieldingHash::operator()(const FieldingKey& k) const noexcept {
    return KeyHash{}({std::get<0>(k), std::get<1>(k)}) * 31u +
           std::hash<std::string_view>{}(std::get<2>(k));
}

void PlayedSums::add_batting(const LineKey& key, std::string_view position,
                             std::span<const std::int64_t, kBattingCounts - 1> counts,
                             std::span<const std::int64_t, 9> fielding) {
    ++lines_;
    BattingSums& b = batting_[key];
    b[0] += 1;
    for (std::size_t i = 0; i < counts.size(); ++i)
        b[i + 1] += counts[i];
    if (position.empty()) return;
    FieldingSums& f = fielding_[FieldingKey{key.first, key.second, position}];
    f[0] += 1;
    f[1] += counts[0];  // PA
    for (std::size_t i = 0; i < fielding.size(); ++i)
        f[i + 2] += fielding[i];
}

void PlayedSums::add_pitching(const LineKey& key, bool starter, std::string_view decision,
                              std::span<const std::int64_t, kPitchingCounts - 5> counts,
                              std::int64_t def) {
    ++lines_;
    PitchingSums& p = pitching_[key];
    p[0] += 1;
    p[1] += starter ? 1 : 0;
    p[2] += decision == "W" ? 1 : 0;
    p[3] += decision == "L" ? 1 : 0;
    p[4] += decision == "S" ? 1 : 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        p[i + 5] += counts[i];
    p[kPitchingCounts] += def;
}

std::vector<std::int64_t> PlayedSums::games() const {
    std::vector<std::int64_t> games = games_;
    std::ranges::sort(games);
    return games;
}

void PlayedSums::add_into(OpenYearSums& sums) const {
    const std::vector<std::int64_t> played = games();
    std::vector<std::int64_t> all;
    all.reserve(sums.games.size() + played.size());
    std::ranges::merge(sums.games, played, std::back_inserter(all));
    sums.games = std::move(all);
    sums.lines += lines_;
    add_sums_into(sums.batting, batting_);
    add_sums_into(sums.pitching, pitching_);
    add_sums_into(sums.fielding, fielding_);
}

Result<bool> open_year_sums_handed(Sql& db, std::int64_t year) {
    const std::int64_t version = TP_TRY(data_version(db));
    SaveCache& cache = save_cache(db);
    std::optional<OpenYearSums> sums = cache.take<OpenYearSumsSlot>(SaveStamp{}, {year, version});
    if (!sums) return false;
    cache.put<OpenYearSumsSlot>(SaveStamp{}, {year, version}, std::move(*sums));
    return true;
}

void hold_played_sums(Sql& db, std::int64_t year, PlayedSums played) {
    SaveCache& cache = save_cache(db);
    auto held = cache.take<PlayedSumsSlot>(SaveStamp{}, NoKey{});
    if (!held || held->first != year) held.emplace(year, std::vector<PlayedSums>{});
    held->second.push_back(std::move(played));
    cache.put<PlayedSumsSlot>(SaveStamp{}, NoKey{}, std::move(*held));
}

void drop_played_sums(Sql& db) {
    save_cache(db).take<PlayedSumsSlot>(SaveStamp{}, NoKey{});
}

void settle_played_sums(Sql& db) {
    if (db.in_transaction()) return;
    SaveCache& cache = save_cache(db);
    auto played = cache.take<PlayedSumsSlot>(SaveStamp{}, NoKey{});
    const auto version = data_version(db);
    if (!played || !version) return;
    const auto& [year, days] = *played;
    std::optional<OpenYearSums> sums = cache.take<OpenYearSumsSlot>(SaveStamp{}, {year, *version});
    if (!sums) return;
    for (const PlayedSums& day : days) {
        // A game summed twice would count twice: the next read sums afresh.
        if (shares_a_game(sums->games, day.games())) return;
        day.add_into(*sums);
    }
    hand_open_year_sums(db, year, std::move(*sums));
}

Result<void> keep_open_year_sums(Sql& db) {
    const std::int64_t year = TP_TRY(db.one<std::int64_t>("SELECT year FROM game WHERE id = 1"));
    if (TP_TRY(season_closed(db, year))) return db.execute("DELETE FROM open_year_sums");
    // Only sums a read or a sim left on the connection are kept: none there,
    // the next opening's first read sums the lines as it would have here.
    if (!TP_TRY(open_year_sums_handed(db, year))) return {};
    OpenYearSums sums = TP_TRY(open_year_sums(db, year));
    // A row of as many games and lines as these is theirs: any other change
    // to their lines retires it.
    using Kept = std::tuple<std::int64_t, std::int64_t>;
    const auto kept = TP_TRY(db.maybe<Kept>(
        "SELECT games, lines FROM open_year_sums WHERE id = 1 AND year = ?1 AND format = ?2 AND "
        "lines IS NOT NULL",
        year, kSumsFormat));
    if (kept != Kept{static_cast<std::int64_t>(sums.games.size()), sums.lines})
        TP_TRY(write_sums(db, year, sums));
    hand_open_year_sums(db, year, std::move(sums));
    return {};
}

}  // namespace tp
