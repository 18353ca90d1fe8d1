// Rivalry inputs, storage, the close and the rebuild.
#include "legacy/rivalries.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "engine/stage.hpp"
#include "engine/who_won.hpp"

namespace tp {

namespace {

// Each statement reads the whole history; one season's adds its year filter.
constexpr std::string_view kFinishes = "SELECT program_id, year, finish FROM seasons";
constexpr std::string_view kFinishesYear = " WHERE year = ?1";

// In the table's own order: asking for the playing order made SQLite look
// up every game of every season through the day index at each close. The
// playing order, (year, day, slot, id), is restored here when it differs.
constexpr std::string_view kPlayedGames =
    "SELECT year, stage, home_id, away_id, home_runs, away_runs, linescore, day, slot, id\n"
    "FROM games WHERE home_runs IS NOT NULL";
constexpr std::string_view kPlayedGamesYear = " AND year = ?1";

constexpr std::string_view kTopTwoRanks =
    "SELECT s.year, COALESCE(s.conference_id, p.conference_id), s.conf_rank, s.program_id\n"
    "FROM seasons s JOIN programs p ON p.id = s.program_id WHERE s.conf_rank <= 2";
constexpr std::string_view kTopTwoRanksYear = " AND s.year = ?1";

constexpr std::string_view kStoreYear =
    "INSERT INTO rivalry_years (year, pairs) VALUES (?1, ?2)\n"
    "ON CONFLICT (year) DO UPDATE SET pairs = excluded.pairs";
constexpr std::string_view kStoredYears =
    "SELECT year, pairs FROM rivalry_years WHERE year <= ?1 ORDER BY year";
// The seasons' years one seek each along their index: every open asks, and
// a DISTINCT read every program's season of every year.
constexpr std::string_view kYearsWithoutShare =
    "WITH RECURSIVE y(year) AS (SELECT MIN(year) FROM seasons UNION ALL\n"
    "SELECT (SELECT MIN(year) FROM seasons WHERE year > y.year) FROM y WHERE y.year IS NOT NULL)\n"
    "SELECT year FROM y WHERE year IS NOT NULL AND year <= ?1\n"
    "AND year NOT IN (SELECT year FROM rivalry_years) ORDER BY year";

constexpr std::string_view kStoredPairs = "SELECT program_a, program_b FROM rivalries";

constexpr std::string_view kDeletePair =
    "DELETE FROM rivalries WHERE program_a = ?1 AND program_b = ?2";

constexpr std::string_view kUpsertPair =
    "INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (?1, ?2, ?3, ?4)\n"
    "ON CONFLICT (program_a, program_b) DO UPDATE SET heat = excluded.heat";

using ProgramYear = std::pair<std::int64_t, std::int64_t>;
using PlayOrder =
    std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;  // year, day, slot, id

// A value per (program, year) in one flat block: the programs numbered in
// the order first met, the years from the earliest. Every game looks up both
// of its programs several times, so this is the hot path of the load.
template <class V>
class ProgramYearTable {
  public:
    ProgramYearTable(std::unordered_map<std::int64_t, std::size_t> programs,
                     std::int64_t first_year, std::int64_t last_year, V empty)
        : programs_(std::move(programs)),
          first_year_(first_year),
          years_(static_cast<std::size_t>(std::max<std::int64_t>(last_year - first_year + 1, 0))),
          cells_(programs_.size() * years_, empty) {}

    V* find(std::int64_t program, std::int64_t year) {
        const auto p = programs_.find(program);
        if (p == programs_.end() || year < first_year_) return nullptr;
        const auto y = static_cast<std::size_t>(year - first_year_);
        if (y >= years_) return nullptr;
        return &cells_[p->second * years_ + y];
    }

  private:
    std::unordered_map<std::int64_t, std::size_t> programs_;
    std::int64_t first_year_;
    std::size_t years_;
    std::vector<V> cells_;
};

// The away side's innings in "0,1,0|2,0"; a game without a line score
// went nine.
std::uint32_t innings_of(std::optional<std::string_view> linescore) {
    if (!linescore) return 9;
    const std::string_view away = linescore->substr(0, linescore->find('|'));
    std::uint32_t n = 1;
    for (const char c : away)
        if (c == ',') ++n;
    return n;
}

std::optional<std::string_view> text_column(Stmt& s, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), index));
    if (!text) return std::nullopt;
    return std::string_view(text,
                            static_cast<std::size_t>(sqlite3_column_bytes(s.handle(), index)));
}

// The whole history's statement, or one season's with its year bound.
Result<Stmt> prepare_for(Sql& db, std::string_view all, std::string_view year_filter,
                         std::optional<std::int64_t> year) {
    if (!year) return db.prepare(all);
    Stmt s = TP_TRY(db.prepare(std::string(all) + std::string(year_filter)));
    TP_TRY(s.bind(*year));
    return s;
}

// A season's share as stored: for each pair, its ids, wins, top-two count
// and game count as unsigned varints, then a byte a game.
void put_varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::vector<std::uint8_t> encode_year(const RivalryYear& y) {
    std::vector<std::uint8_t> out;
    std::size_t next = 0;
    for (const RivalryYearPair& p : y.pairs) {
        put_varint(out, static_cast<std::uint64_t>(p.program_a));
        put_varint(out, static_cast<std::uint64_t>(p.program_b));
        put_varint(out, p.a_wins);
        put_varint(out, p.top_two);
        put_varint(out, p.games);
        const auto first = y.marks.begin() + static_cast<std::ptrdiff_t>(next);
        out.insert(out.end(), first, first + p.games);
        next += p.games;
    }
    return out;
}

class BlobReader {
  public:
    explicit BlobReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ == bytes_.size(); }
    std::optional<std::uint64_t> varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
            const std::uint8_t b = bytes_[at_++];
            v |= std::uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    }
    bool take(std::uint64_t n, std::vector<std::uint8_t>& onto) {
        if (bytes_.size() - at_ < n) return false;
        onto.insert(onto.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += static_cast<std::size_t>(n);
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Decodes into `out`, whose room is reused: a close reads every season's
// share in turn and keeps none of them.
Result<void> decode_year_into(std::int64_t year, std::span<const std::uint8_t> bytes,
                              RivalryYear& out) {
    const auto damaged = [&] {
        return Error::damaged(fmt::format("The stored rivalry share of {} is damaged.", year));
    };
    out.year = year;
    out.pairs.clear();
    out.marks.clear();
    out.marks.reserve(bytes.size());
    BlobReader in(bytes);
    while (!in.done()) {
        const auto a = in.varint();
        const auto b = in.varint();
        const auto wins = in.varint();
        const auto top = in.varint();
        const auto games = in.varint();
        if (!a || !b || !wins || !top || !games || *a >= *b || *wins > *games ||
            *top > 0xffffffffu || !in.take(*games, out.marks))
            return std::unexpected(damaged());
        RivalryYearPair& p = out.pairs.emplace_back();
        p.program_a = static_cast<std::int64_t>(*a);
        p.program_b = static_cast<std::int64_t>(*b);
        p.a_wins = static_cast<std::uint32_t>(*wins);
        p.top_two = static_cast<std::uint32_t>(*top);
        p.games = static_cast<std::uint32_t>(*games);
    }
    return {};
}

// The blob column `index` of the row `s` stands on, valid until the next step.
std::span<const std::uint8_t> blob_column(Stmt& s, int index) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.handle(), index));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s.handle(), index));
    return data ? std::span<const std::uint8_t>(data, size) : std::span<const std::uint8_t>{};
}

// Each stored share up to `as_of` in turn, oldest first, handed to `each`
// in one reused share.
template <class Each>
Result<void> each_rivalry_year(Sql& db, std::int64_t as_of, Each&& each) {
    Stmt s = TP_TRY(db.prepare(kStoredYears));
    TP_TRY(s.bind(as_of));
    RivalryYear share;
    while (TP_TRY(s.step())) {
        const auto year = TP_TRY(s.get<std::int64_t>(0));
        TP_TRY(decode_year_into(year, blob_column(s, 1), share));
        each(share);
    }
    return {};
}

}  // namespace

Result<RivalryInputs> load_rivalry_inputs(Sql& db, std::optional<std::int64_t> only_year) {
    RivalryInputs out;

    // 1. How far every closed season went; an unknown word went nowhere.
    std::vector<std::tuple<std::int64_t, std::int64_t, Finish>> seasons;
    {
        Stmt s = TP_TRY(prepare_for(db, kFinishes, kFinishesYear, only_year));
        while (TP_TRY(s.step())) {
            const auto program = TP_TRY(s.get<std::int64_t>(0));
            const auto year = TP_TRY(s.get<std::int64_t>(1));
            seasons.emplace_back(
                program, year, parse_finish(TP_TRY(s.get<std::string>(2))).value_or(Finish::None));
        }
    }

    // 2. Every played game, with its place in the playing order.
    std::vector<PlayOrder> order;
    {
        Stmt s = TP_TRY(prepare_for(db, kPlayedGames, kPlayedGamesYear, only_year));
        while (TP_TRY(s.step())) {
            RivalryGame g;
            g.year = TP_TRY(s.get<std::int64_t>(0));
            g.stage = stage_finish(TP_TRY(s.get<Stage>(1)));
            g.home_id = TP_TRY(s.get<std::int64_t>(2));
            g.away_id = TP_TRY(s.get<std::int64_t>(3));
            g.home_runs = TP_TRY(s.get<std::uint32_t>(4));
            g.away_runs = TP_TRY(s.get<std::uint32_t>(5));
            g.innings = innings_of(text_column(s, 6));
            out.games.push_back(g);
            order.emplace_back(g.year, TP_TRY(s.get<std::int64_t>(7)),
                               TP_TRY(s.get<std::int64_t>(8)), TP_TRY(s.get<std::int64_t>(9)));
        }
    }
    // The table's order is nearly always the playing order already.
    if (!std::is_sorted(order.begin(), order.end())) {
        std::vector<std::size_t> by_play(order.size());
        for (std::size_t i = 0; i < by_play.size(); ++i)
            by_play[i] = i;
        std::sort(by_play.begin(), by_play.end(),
                  [&](std::size_t x, std::size_t y) { return order[x] < order[y]; });
        std::vector<RivalryGame> games;
        std::vector<PlayOrder> sorted;
        games.reserve(by_play.size());
        sorted.reserve(by_play.size());
        for (const std::size_t i : by_play) {
            games.push_back(out.games[i]);
            sorted.push_back(order[i]);
        }
        out.games = std::move(games);
        order = std::move(sorted);
    }

    // The programs and years met, numbered for the flat tables.
    std::unordered_map<std::int64_t, std::size_t> programs;
    std::int64_t first_year = std::numeric_limits<std::int64_t>::max();
    std::int64_t last_year = std::numeric_limits<std::int64_t>::min();
    const auto meet = [&](std::int64_t program, std::int64_t year) {
        programs.try_emplace(program, programs.size());
        first_year = std::min(first_year, year);
        last_year = std::max(last_year, year);
    };
    for (const auto& [program, year, finish] : seasons)
        meet(program, year);
    for (const RivalryGame& g : out.games) {
        meet(g.home_id, g.year);
        meet(g.away_id, g.year);
    }

    // Each season's finish, and whether a season is closed at all.
    constexpr std::int8_t kNoSeason = -1;
    ProgramYearTable<std::int8_t> finishes(programs, first_year, last_year, kNoSeason);
    for (const auto& [program, year, finish] : seasons)
        *finishes.find(program, year) = static_cast<std::int8_t>(finish);
    const auto reached_the_field = [&](std::int64_t program, std::int64_t year) {
        const std::int8_t* f = finishes.find(program, year);
        return *f != kNoSeason && static_cast<Finish>(*f) >= Finish::Regional;
    };

    // Each program's last game of each year in the playing order.
    constexpr std::size_t kNoGame = static_cast<std::size_t>(-1);
    ProgramYearTable<std::size_t> last_game(std::move(programs), first_year, last_year, kNoGame);
    for (std::size_t i = 0; i < out.games.size(); ++i) {
        const RivalryGame& g = out.games[i];
        for (const std::int64_t program : {g.home_id, g.away_id}) {
            std::size_t* last = last_game.find(program, g.year);
            if (*last == kNoGame || order[*last] < order[i]) *last = i;
        }
    }

    // 3. Both in the national tournament that year; a postseason loss ended
    // the loser's season when that season is closed and he never played
    // again that year.
    for (std::size_t i = 0; i < out.games.size(); ++i) {
        RivalryGame& g = out.games[i];
        g.in_field = reached_the_field(g.home_id, g.year) && reached_the_field(g.away_id, g.year);
        const std::int64_t loser = home_won(g.home_runs, g.away_runs) ? g.away_id : g.home_id;
        g.elimination = g.stage != Finish::None && *finishes.find(loser, g.year) != kNoSeason &&
                        *last_game.find(loser, g.year) == i;
    }

    // 4. First and second of each conference season. A season without a
    // conference of its own counts under the program's present one; two
    // programs ranked first make no pair, of several seconds the lowest id
    // is taken.
    std::map<ProgramYear, std::vector<std::pair<std::int64_t, std::int64_t>>> groups;
    {
        Stmt s = TP_TRY(prepare_for(db, kTopTwoRanks, kTopTwoRanksYear, only_year));
        while (TP_TRY(s.step())) {
            const auto year = TP_TRY(s.get<std::int64_t>(0));
            const auto conference = TP_TRY(s.get<std::int64_t>(1));
            const auto rank = TP_TRY(s.get<std::int64_t>(2));
            const auto program = TP_TRY(s.get<std::int64_t>(3));
            groups[{year, conference}].emplace_back(rank, program);
        }
    }
    for (auto& [key, members] : groups) {
        if (members.size() < 2) continue;
        std::sort(members.begin(), members.end());
        if (members[0].first == 1 && members[1].first == 2)
            out.top_two.push_back({key.first, members[0].second, members[1].second});
    }
    return out;
}

Result<void> store_rivalries(Tx& db, std::int64_t year, std::span<const RivalryPair> chosen) {
    // 1. Pairs no longer chosen lose their row; one that returns later
    // starts again from that year.
    std::set<ProgramYear> keep;
    for (const RivalryPair& p : chosen)
        keep.insert({p.program_a, p.program_b});
    const auto stored = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(kStoredPairs)));
    {
        Stmt drop = TP_TRY(db.prepare(kDeletePair));
        for (const auto& [a, b] : stored) {
            if (keep.contains({a, b})) continue;
            drop.reset();
            TP_TRY(drop.bind(a, b));
            TP_TRY(drop.run());
        }
    }

    // 2. The chosen pairs, keeping the year each became a rivalry.
    Stmt upsert = TP_TRY(db.prepare(kUpsertPair));
    for (const RivalryPair& p : chosen) {
        upsert.reset();
        TP_TRY(upsert.bind(p.program_a, p.program_b, year, p.heat));
        TP_TRY(upsert.run());
    }
    return {};
}

namespace {

Result<RivalryYear> store_share(Tx& db, std::int64_t year) {
    const RivalryInputs inputs = TP_TRY(load_rivalry_inputs(db, year));
    RivalryYear share = rivalry_year(inputs.games, inputs.top_two, year);
    TP_TRY(db.execute(kStoreYear, year, encode_year(share)));
    return share;
}

}  // namespace

Result<void> store_rivalry_year(Tx& db, std::int64_t year) {
    TP_TRY(store_share(db, year));
    return {};
}

Result<std::vector<RivalryYear>> load_rivalry_years(Sql& db, std::int64_t as_of) {
    std::vector<RivalryYear> out;
    TP_TRY(each_rivalry_year(db, as_of, [&](const RivalryYear& y) { out.push_back(y); }));
    return out;
}

Result<void> fill_rivalry_years(Tx& db, std::int64_t as_of) {
    for (const std::int64_t year : TP_TRY(db.all<std::int64_t>(kYearsWithoutShare, as_of)))
        TP_TRY(store_rivalry_year(db, year));
    return {};
}

Result<void> fill_missing_rivalry_years(Db& db) {
    constexpr std::int64_t kEveryYear = std::numeric_limits<std::int64_t>::max();
    if (TP_TRY(db.all<std::int64_t>(kYearsWithoutShare, kEveryYear)).empty()) return {};
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(fill_rivalry_years(tx.writes(), kEveryYear));
    return tx.commit();
}

Result<void> close_rivalries(Tx& db, std::int64_t year) {
    // The closing season is read afresh; earlier ones only when a save
    // lacks their share.
    RivalryYear share = TP_TRY(store_share(db, year));
    TP_TRY(fill_rivalry_years(db, year - 1));
    // Summed a season at a time: every season's share held at once cost
    // more in fresh memory than the sums themselves.
    RivalryHeat heat(year);
    TP_TRY(each_rivalry_year(db, year - 1, [&](const RivalryYear& y) { heat.add(y); }));
    heat.add(share);
    return store_rivalries(db, year, choose_rivalries(std::move(heat).finish()));
}

Result<void> backfill_rivalries(Db& db) {
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM rivalries)"))) return {};
    const auto years =
        TP_TRY(db.all<std::int64_t>("SELECT DISTINCT year FROM seasons ORDER BY year"));
    if (years.size() < 2) return {};

    // Each pass sees only the games and seasons up to its year, so the
    // table ends as the closes would have left it, the years it began
    // included.
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(fill_rivalry_years(tx.writes(), years.back()));
    const auto shares = TP_TRY(load_rivalry_years(tx.writes(), years.back()));
    for (const std::int64_t year : years)
        TP_TRY(store_rivalries(tx.writes(), year,
                               choose_rivalries(rivalries_from_years(shares, year))));
    return tx.commit();
}

}  // namespace tp
