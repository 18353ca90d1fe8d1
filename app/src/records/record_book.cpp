// The record book built from the season lines of a span.
#include "records/record_book.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <compare>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/collation.hpp"
#include "engine/json_text.hpp"
#include "engine/unicode.hpp"
#include "lib/paging.hpp"
#include "records/record_tops.hpp"

namespace tp {
namespace {

using B = BattingTotals;
using P = PitchingTotals;
using W = WarLine;
using Value = std::optional<double>;

double d(std::uint32_t n) {
    return static_cast<double>(n);
}

// A count is listed only when it is positive.
Value count(std::uint32_t n) {
    if (n == 0) return std::nullopt;
    return d(n);
}

Value obp(const B& b) {
    const std::uint32_t den = b.ab + b.bb + b.hbp + b.sf;
    if (den == 0) return std::nullopt;
    return d(b.h + b.bb + b.hbp) / d(den);
}

Value slg(const B& b) {
    if (b.ab == 0) return std::nullopt;
    return d(b.h + b.doubles + 2 * b.triples + 3 * b.hr) / d(b.ab);
}

// A fielding figure of exactly 0 says nothing worth listing.
Value fielding_figure(const B& b, double figure) {
    if (b.pa == 0 || figure == 0.0) return std::nullopt;
    return figure;
}

// 27 times a count per out: a count per nine innings.
Value per_nine(const P& p, std::uint32_t n) {
    if (p.outs == 0) return std::nullopt;
    return 27.0 * d(n) / d(p.outs);
}

}  // namespace

const std::array<RecordStat, kRecordStatCount> RECORD_STATS = {{
    {"WAR", "Wins above replacement", StatFormat::Dec1,
     [](const B& b, const P&, const W& w) -> Value {
         if (b.pa == 0) return std::nullopt;
         return w.war;
     },
     false, false, false},
    {"AVG", "Batting average", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> Value {
         if (b.ab == 0) return std::nullopt;
         return d(b.h) / d(b.ab);
     },
     false, true, false},
    {"OBP", "On-base pct", StatFormat::Avg, [](const B& b, const P&, const W&) { return obp(b); },
     false, true, false},
    {"SLG", "Slugging pct", StatFormat::Avg, [](const B& b, const P&, const W&) { return slg(b); },
     false, true, false},
    {"OPS", "On-base plus slugging", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> Value {
         if (b.ab == 0) return std::nullopt;
         return *slg(b) + obp(b).value_or(0.0);
     },
     false, true, false},
    {"ISO", "Isolated power (SLG minus AVG)", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> Value {
         if (b.ab == 0) return std::nullopt;
         return d(b.doubles + 2 * b.triples + 3 * b.hr) / d(b.ab);
     },
     false, true, false},
    {"BABIP", "Batting average on balls in play", StatFormat::Avg,
     [](const B& b, const P&, const W&) -> Value {
         // Summed wide: a damaged count must not wrap the divisor.
         const std::int64_t in_play = std::int64_t{b.ab} + b.sf - b.so - b.hr;
         if (in_play <= 0) return std::nullopt;
         const double hits = b.h > b.hr ? d(b.h - b.hr) : 0.0;
         return hits / static_cast<double>(in_play);
     },
     false, true, false},
    {"BB%", "Walks / plate appearances", StatFormat::Pct,
     [](const B& b, const P&, const W&) -> Value {
         if (b.pa == 0) return std::nullopt;
         return d(b.bb) / d(b.pa);
     },
     false, true, false},
    {"K%", "Strikeouts / plate appearances (lower is better)", StatFormat::Pct,
     [](const B& b, const P&, const W&) -> Value {
         if (b.pa == 0) return std::nullopt;
         return d(b.so) / d(b.pa);
     },
     false, true, true},
    {"HR", "Home runs", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count(b.hr); }, false, false, false},
    {"RBI", "Runs batted in", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count(b.rbi); }, false, false, false},
    {"H", "Hits", StatFormat::Count, [](const B& b, const P&, const W&) { return count(b.h); },
     false, false, false},
    {"R", "Runs", StatFormat::Count, [](const B& b, const P&, const W&) { return count(b.r); },
     false, false, false},
    {"2B", "Doubles", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count(b.doubles); }, false, false, false},
    {"SB", "Stolen bases", StatFormat::Count,
     [](const B& b, const P&, const W&) { return count(b.sb); }, false, false, false},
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
     [](const B&, const P& p, const W& w) -> Value {
         if (p.outs == 0) return std::nullopt;
         return w.war;
     },
     true, false, false},
    {"ERA", "Earned run average", StatFormat::Era,
     [](const B&, const P& p, const W&) { return per_nine(p, p.er); }, true, true, true},
    {"FIP", "Fielding independent pitching", StatFormat::Era,
     [](const B&, const P& p, const W&) -> Value {
         if (p.outs == 0) return std::nullopt;
         const double raw = 13.0 * d(p.hr) + 3.0 * (d(p.bb) + d(p.hbp)) - 2.0 * d(p.so);
         return (raw + p.fip_base) * 3.0 / d(p.outs);
     },
     true, true, true},
    {"WHIP", "Walks plus hits per inning", StatFormat::Era,
     [](const B&, const P& p, const W&) -> Value {
         if (p.outs == 0) return std::nullopt;
         return (d(p.h) + d(p.bb)) * 3.0 / d(p.outs);
     },
     true, true, true},
    {"K/9", "Strikeouts per nine", StatFormat::Dec1,
     [](const B&, const P& p, const W&) { return per_nine(p, p.so); }, true, true, false},
    {"BB/9", "Walks per nine", StatFormat::Dec1,
     [](const B&, const P& p, const W&) { return per_nine(p, p.bb); }, true, true, true},
    {"HR/9", "Home runs allowed per nine innings", StatFormat::Era,
     [](const B&, const P& p, const W&) { return per_nine(p, p.hr); }, true, true, true},
    {"K/BB", "Strikeouts / walks (zero walks excluded)", StatFormat::Era,
     [](const B&, const P& p, const W&) -> Value {
         if (p.outs == 0 || p.bb == 0) return std::nullopt;
         return d(p.so) / d(p.bb);
     },
     true, true, false},
    {"SO", "Strikeouts", StatFormat::Count,
     [](const B&, const P& p, const W&) { return count(p.so); }, true, false, false},
    {"W", "Wins", StatFormat::Count, [](const B&, const P& p, const W&) { return count(p.w); },
     true, false, false},
    {"SV", "Saves", StatFormat::Count, [](const B&, const P& p, const W&) { return count(p.sv); },
     true, false, false},
    {"IP", "Innings pitched", StatFormat::Ip,
     [](const B&, const P& p, const W&) { return count(p.outs); }, true, false, false},
}};

bool stat_matches(const RecordStat& stat, std::string_view code, bool pitching) {
    return stat.code == code && stat.pitching == pitching;
}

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

std::vector<StatValueAt> stat_values(std::span<const RecordLine> lines, const RecordStat& stat) {
    std::array<bool, kRecordStatCount> wanted{};
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        wanted[s] = &RECORD_STATS[s] == &stat;
    EveryStatValues all = every_stat_values(lines, wanted);
    for (std::size_t s = 0; s < kRecordStatCount; ++s)
        if (wanted[s]) return std::move(all[s]);
    return {};
}

namespace {

bool qualifies(const RecordLine& line, const RecordStat& stat) {
    if (!stat.rate) return true;
    return stat.pitching ? d(line.pitching.outs) >= line.outs_needed
                         : d(line.batting.pa) >= line.pa_needed;
}

}  // namespace

EveryStatValues every_stat_values(std::span<const RecordLine> lines,
                                  const std::array<bool, kRecordStatCount>& wanted) {
    EveryStatValues out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecordLine& line = lines[i];
        for (std::size_t s = 0; s < kRecordStatCount; ++s) {
            const RecordStat& stat = RECORD_STATS[s];
            if (!wanted[s] || !qualifies(line, stat)) continue;
            if (const Value v = stat.value(line.batting, line.pitching, line.war))
                out[s].push_back({i, *v});
        }
    }
    return out;
}

std::vector<StatValueAt> sort_stat_values(std::span<const StatValueAt> values,
                                          std::span<const RecordLine> lines, const RecordStat& stat,
                                          std::size_t keep) {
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
        const std::strong_ordering by_value =
            lower ? std::strong_order(a.value, b.value) : std::strong_order(b.value, a.value);
        if (by_value != 0) return by_value < 0;
        return std::tie(a.player_id, a.first_year, a.line) <
               std::tie(b.player_id, b.first_year, b.line);
    };
    auto key_of = [&](const StatValueAt& v) {
        const RecordLine& l = lines[v.line];
        return Key{v.value, l.player_id, l.first_year, v.line};
    };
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

std::vector<std::uint64_t> shared_ranks(std::span<const StatValueAt> sorted) {
    std::vector<std::uint64_t> ranks(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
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

void append_years_text(std::string& out, std::int64_t first_year, std::int64_t last_year) {
    // Digits straight into the text: a whole ranking writes a span a row.
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, first_year).ptr);
    if (first_year == last_year) return;
    const auto tail = static_cast<char>(((last_year % 100) + 100) % 100);
    out += "–";
    out += static_cast<char>('0' + tail / 10);
    out += static_cast<char>('0' + tail % 10);
}

namespace {

struct Identity {
    std::string name;
    Position position = Position::DH;
    std::string school;
};

// Who a line shows, borrowed from what the request has read.
struct IdentityView {
    std::string_view name;
    Position position = Position::DH;
    std::string_view school;
};

Result<Position> parsed_position(std::string_view text) {
    auto p = parse_position(text);
    if (!p) return std::unexpected(Error::damaged(p.error()));
    return *p;
}

// What a save's answers are remembered against: the connection, its own
// changes and every other connection's, and the year asked about.
struct Stamp {
    SaveStamp save;
    std::int64_t current_year = 0;
    bool operator==(const Stamp&) const = default;
};

Result<Stamp> stamp_of(Sql& db, std::int64_t current_year) {
    return Stamp{TP_TRY(save_stamp(db)), current_year};
}

// Where each id's entry stands: a table over the span of ids when they lie
// close together, as a save's do, else a hash. A long ranking looks up two
// ids a row in no order, and the table reaches its entry in one step.
class IdSlots {
  public:
    // The ids of the entries, in entry order; each once.
    explicit IdSlots(std::span<const std::int64_t> ids) {
        if (ids.empty()) return;
        const auto [low, high] = std::ranges::minmax(ids);
        const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
        if (span < 4 * static_cast<std::uint64_t>(ids.size()) + 1024) {
            base_ = low;
            dense_.assign(static_cast<std::size_t>(span) + 1, kNone);
            for (std::size_t i = 0; i < ids.size(); ++i)
                dense_[static_cast<std::size_t>(static_cast<std::uint64_t>(ids[i]) -
                                                static_cast<std::uint64_t>(low))] =
                    static_cast<std::uint32_t>(i);
            return;
        }
        sparse_.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            sparse_.emplace(ids[i], static_cast<std::uint32_t>(i));
    }

    std::optional<std::size_t> find(std::int64_t id) const {
        if (!dense_.empty()) {
            const auto at = static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(base_);
            if (id < base_ || at >= dense_.size()) return {};
            const std::uint32_t slot = dense_[static_cast<std::size_t>(at)];
            if (slot == kNone) return {};
            return slot;
        }
        const auto it = sparse_.find(id);
        if (it == sparse_.end()) return {};
        return it->second;
    }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::int64_t base_ = 0;
    std::vector<std::uint32_t> dense_;
    std::unordered_map<std::int64_t, std::uint32_t> sparse_;
};

// Every player's name and listed position and every program's school, for
// a long ranking; remembered like the valued lines, so flipping between
// statistics does not read the whole register again.
struct People {
    struct Person {
        std::string name;
        std::optional<Position> parsed;  // none for a damaged one, refused when shown
    };
    std::vector<Person> players;
    std::unordered_map<std::int64_t, std::string> damaged;  // the position texts refused
    std::vector<std::string> schools;
    IdSlots player_slots{{}};
    IdSlots school_slots{{}};

    const Person* player(std::int64_t id) const {
        const auto slot = player_slots.find(id);
        return slot ? &players[*slot] : nullptr;
    }
    const std::string* school(std::int64_t id) const {
        const auto slot = school_slots.find(id);
        return slot ? &schools[*slot] : nullptr;
    }
};

// The players' rows (every one, or those of `players`) and every school.
// Each row's texts go straight into its entry: the whole register runs to
// a couple of hundred thousand players.
Result<std::shared_ptr<const People>> read_people(
    Sql& db, std::optional<std::span<const std::int64_t>> players) {
    auto people = std::make_shared<People>();
    Stmt s =
        TP_TRY(db.prepare(players ? "SELECT id, first_name, last_name, position FROM players "
                                    "WHERE id IN (SELECT value FROM json_each(?1))"
                                  : "SELECT id, first_name, last_name, position FROM players"));
    if (players) TP_TRY(s.bind(fmt::format("[{}]", fmt::join(*players, ","))));
    sqlite3_stmt* row = s.handle();
    // A text column as it stands in the row; anything else is refused as
    // reading it into a string refuses it.
    auto text = [&](int column) -> Result<std::string_view> {
        if (sqlite3_column_type(row, column) != SQLITE_TEXT)
            return std::unexpected(s.get<std::string>(column).error());
        return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                                static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    };
    std::vector<std::int64_t> ids;
    while (TP_TRY(s.step())) {
        const std::int64_t id = TP_TRY(s.get<std::int64_t>(0));
        People::Person& who = people->players.emplace_back();
        const std::string_view first = TP_TRY(text(1));
        const std::string_view last = TP_TRY(text(2));
        who.name.reserve(first.size() + 1 + last.size());
        who.name.append(first).append(" ").append(last);
        const std::string_view position = TP_TRY(text(3));
        if (auto parsed = parse_position(position)) {
            who.parsed = *parsed;
        } else {
            people->damaged.try_emplace(id, position);
        }
        ids.push_back(id);
    }
    people->players.shrink_to_fit();
    people->player_slots = IdSlots(ids);
    ids.clear();
    for (auto& [id, school] : TP_TRY(
             (db.all<std::tuple<std::int64_t, std::string>>("SELECT id, school FROM programs")))) {
        people->schools.push_back(std::move(school));
        ids.push_back(id);
    }
    people->school_slots = IdSlots(ids);
    return std::shared_ptr<const People>(std::move(people));
}

// Only the listed players, with every school: a scope's long ranking names
// a few thousand of them, not the whole register.
Result<std::shared_ptr<const People>> listed_people(Sql& db,
                                                    std::span<const std::int64_t> players) {
    return read_people(db, players);
}

// listed_people, remembered for the last list asked while nothing in the
// save changes: paging through a scope's ranking names the same players.
Result<std::shared_ptr<const People>> remembered_listed_people(Sql& db,
                                                               std::vector<std::int64_t> players) {
    if (db.in_transaction()) return listed_people(db, players);
    static std::mutex mutex;
    static Stamp remembered_at;
    static std::vector<std::int64_t> remembered_players;
    static std::shared_ptr<const People> remembered;
    const Stamp stamp = TP_TRY(stamp_of(db, 0));
    {
        std::lock_guard lock(mutex);
        if (remembered && remembered_at == stamp && remembered_players == players)
            return remembered;
    }
    std::shared_ptr<const People> people = TP_TRY(listed_people(db, players));
    std::lock_guard lock(mutex);
    remembered_at = stamp;
    remembered_players = std::move(players);
    remembered = people;
    return people;
}

Result<std::shared_ptr<const People>> remembered_people(Sql& db) {
    if (db.in_transaction()) return read_people(db, std::nullopt);
    static std::mutex mutex;
    static Stamp remembered_at;
    static std::shared_ptr<const People> remembered;
    const Stamp stamp = TP_TRY(stamp_of(db, 0));
    {
        std::lock_guard lock(mutex);
        if (remembered && remembered_at == stamp) return remembered;
    }
    std::shared_ptr<const People> people = TP_TRY(read_people(db, std::nullopt));
    std::lock_guard lock(mutex);
    remembered_at = stamp;
    remembered = people;
    return people;
}

// Who a ranked line shows, asked once per (player, program) in a request.
// A long ranking reads every player and program at once instead: the same
// answers, and the same failures, for a fraction of the statements.
class Identities {
  public:
    explicit Identities(Sql& db) : db_(db) {}

    Result<void> expect_rows(std::size_t rows) {
        if (rows < kReadAllFrom || people_) return {};
        people_ = TP_TRY(remembered_people(db_));
        return {};
    }

    // The same for a scope's ranking, whose rows are a small part of the
    // register: only the players of its rows from `first` on are read, for
    // this ranking alone.
    Result<void> expect_scoped_rows(std::span<const StatValueAt> values, std::size_t first,
                                    std::span<const RecordLine> lines) {
        people_.reset();
        if (values.size() - first < kReadAllFrom) return {};
        std::vector<std::int64_t> players;
        players.reserve(values.size() - first);
        for (std::size_t i = first; i < values.size(); ++i)
            players.push_back(lines[values[i].line].player_id);
        std::ranges::sort(players);
        players.erase(std::ranges::unique(players).begin(), players.end());
        people_ = TP_TRY(remembered_listed_people(db_, std::move(players)));
        return {};
    }

    // A line whose player or program the save no longer holds.
    static Error missing(std::int64_t player_id, std::int64_t program_id) {
        return Error::damaged(fmt::format("no player {} of program {}", player_id, program_id));
    }

    Result<IdentityView> view(std::int64_t player_id, std::int64_t program_id) {
        if (people_) {
            const People::Person* who = people_->player(player_id);
            const std::string* school = people_->school(program_id);
            if (!who || !school) return std::unexpected(missing(player_id, program_id));
            return IdentityView{who->name,
                                who->parsed
                                    ? *who->parsed
                                    : TP_TRY(parsed_position(people_->damaged.at(player_id))),
                                *school};
        }
        const Identity* who = TP_TRY(looked_up(player_id, program_id));
        return IdentityView{who->name, who->position, who->school};
    }

    Result<Identity> of(std::int64_t player_id, std::int64_t program_id) {
        const IdentityView who = TP_TRY(view(player_id, program_id));
        return Identity{std::string(who.name), who.position, std::string(who.school)};
    }

  private:
    // One statement per (player, program) a request meets, remembered.
    Result<const Identity*> looked_up(std::int64_t player_id, std::int64_t program_id) {
        const auto key = std::pair(player_id, program_id);
        if (auto it = known_.find(key); it != known_.end()) return &it->second;
        const auto row =
            TP_TRY((db_.maybe<std::tuple<std::string, std::string, std::string, std::string>>(
                "SELECT p.first_name, p.last_name, p.position, g.school "
                "FROM players p, programs g WHERE p.id = ?1 AND g.id = ?2",
                player_id, program_id)));
        if (!row) return std::unexpected(missing(player_id, program_id));
        const auto& [first, last, position, school] = *row;
        Identity identity{fmt::format("{} {}", first, last), TP_TRY(parsed_position(position)),
                          school};
        return &known_.emplace(key, std::move(identity)).first->second;
    }

    static constexpr std::size_t kReadAllFrom = 2000;

    Sql& db_;
    std::map<std::pair<std::int64_t, std::int64_t>, Identity> known_;
    std::shared_ptr<const People> people_;
};

bool in_scope(const Scope& scope, std::int64_t program_id,
              const std::map<std::int64_t, std::int64_t>& conference_of) {
    switch (scope.kind) {
        case ScopeKind::National:
            return true;
        case ScopeKind::Program:
            return program_id == scope.id;
        case ScopeKind::Conference: {
            // The program's conference now, whichever it played in that season.
            const auto it = conference_of.find(program_id);
            return it != conference_of.end() && it->second == scope.id;
        }
    }
    return false;
}

// Every season line of the span's years, each valued once, before any
// scope is applied, with each program's present conference.
struct ValuedLines {
    std::vector<RecordLine> seasons;
    std::map<std::int64_t, std::int64_t> conference_of;
};

// Every listed position of the players, or of every player.
Result<std::map<std::int64_t, std::string>> listed_positions(
    Sql& db, std::optional<std::span<const std::int64_t>> players) {
    std::map<std::int64_t, std::string> listed;
    using Row = std::tuple<std::int64_t, std::string>;
    std::vector<Row> rows;
    if (!players) {
        rows = TP_TRY(db.all<Row>("SELECT id, position FROM players"));
    } else if (!players->empty()) {
        rows = TP_TRY(db.all<Row>(
            "SELECT id, position FROM players WHERE id IN (SELECT value FROM json_each(?1))",
            fmt::format("[{}]", fmt::join(*players, ","))));
    }
    for (auto& [id, position] : rows)
        listed.emplace(id, std::move(position));
    return listed;
}

// The programs a program or conference scope keeps, by their present
// conference; none for the nation, which keeps them all.
std::optional<std::vector<std::int64_t>> scope_programs(
    const Scope& scope, const std::map<std::int64_t, std::int64_t>& conference_of) {
    if (scope.kind == ScopeKind::National) return std::nullopt;
    std::vector<std::int64_t> programs;
    if (scope.kind == ScopeKind::Program) {
        programs.push_back(scope.id);
        return programs;
    }
    for (const auto& [program, conference] : conference_of)
        if (in_scope(scope, program, conference_of)) programs.push_back(program);
    return programs;
}

// record_team_games of a list of programs only, through the home and away
// indexes: the same counts for each of them.
Result<TeamGames> programs_team_games(Sql& db, std::optional<std::int64_t> year,
                                      std::span<const std::int64_t> programs) {
    TeamGames out;
    if (programs.empty()) return out;
    const std::string_view sql =
        "SELECT t, year, COUNT(*) FROM ("
        "SELECT home_id AS t, year FROM games WHERE home_id IN (SELECT value FROM json_each(?1)) "
        "AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL "
        "UNION ALL SELECT away_id, year FROM games WHERE away_id IN (SELECT value FROM "
        "json_each(?1)) AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL) "
        "GROUP BY t, year";
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    for (const auto& [program, y, games] :
         TP_TRY(db.all<Row>(sql, fmt::format("[{}]", fmt::join(programs, ",")), year)))
        out.emplace(std::pair(program, y), games);
    return out;
}

// programs_team_games from what the season close keeps: each closed year's
// counts as kept, and only the years after them counted from the games.
// The kept counts are used only while they reach the last closed year.
Result<TeamGames> scope_team_games(Sql& db, std::optional<std::int64_t> year,
                                   std::span<const std::int64_t> programs) {
    const auto through =
        TP_TRY(db.maybe<std::int64_t>("SELECT through_year FROM record_tops_state WHERE id = 1"));
    const std::int64_t latest =
        TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MAX(year), 0) FROM player_seasons"));
    if (!through || *through != latest) return programs_team_games(db, year, programs);
    TeamGames out;
    if (programs.empty()) return out;
    const std::string ids = fmt::format("[{}]", fmt::join(programs, ","));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    for (const auto& [program, y, games] :
         TP_TRY(db.all<Row>("SELECT program_id, year, games FROM record_team_games "
                            "WHERE program_id IN (SELECT value FROM json_each(?1)) "
                            "AND (?2 IS NULL OR year = ?2) AND year <= ?3",
                            ids, year, *through)))
        out.emplace(std::pair(program, y), games);
    if (year && *year <= *through) return out;
    for (const auto& [program, y, games] : TP_TRY(db.all<Row>(
             "SELECT t, year, COUNT(*) FROM ("
             "SELECT home_id AS t, year FROM games WHERE home_id IN (SELECT value FROM "
             "json_each(?1)) AND year > ?3 AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL "
             "UNION ALL SELECT away_id, year FROM games WHERE away_id IN (SELECT value FROM "
             "json_each(?1)) AND year > ?3 AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT "
             "NULL) GROUP BY t, year",
             ids, year, *through)))
        out.emplace(std::pair(program, y), games);
    return out;
}

// The season lines of a span valued, of every program or only of those a
// scope keeps: a scope reads and values its own programs' lines alone, the
// whole read's lines of those programs, in its order.
Result<ValuedLines> read_valued_lines(Sql& db, std::optional<std::int64_t> year,
                                      std::int64_t current_year, const Scope& scope) {
    ValuedLines out;

    // 1. Every program's present conference.
    for (const auto& [id, conference] : TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
             "SELECT id, conference_id FROM programs"))))
        out.conference_of.emplace(id, conference);
    const auto programs = scope_programs(scope, out.conference_of);
    if (programs) {
        const std::vector<SeasonLine> lines =
            TP_TRY(programs_season_lines(db, year, current_year, *programs));
        std::vector<std::int64_t> players;
        for (const SeasonLine& line : lines)
            players.push_back(line.player_id);
        std::ranges::sort(players);
        players.erase(std::ranges::unique(players).begin(), players.end());
        const TeamGames team_games = TP_TRY(scope_team_games(db, year, *programs));
        const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
        const FieldingByPlayer fielding =
            TP_TRY(programs_fielding_lines(db, players, *programs, current_year, contexts));
        const auto listed = TP_TRY(listed_positions(db, players));
        out.seasons = TP_TRY(value_record_lines(lines, contexts, fielding, listed, team_games));
        return out;
    }

    // 2. Each program's finished games of each year, the postseason's too.
    const TeamGames team_games = TP_TRY(record_team_games(db, year));

    // 3-4. The baselines and every fielding line of the span.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
    const FieldingByPlayer fielding = TP_TRY(fielding_lines(
        db, year ? FieldingFilter::of_year(*year) : FieldingFilter::all(), current_year, contexts));

    // 5-7. Each line valued once for every statistic, with the listed
    // positions of a season's players or of everyone.
    const std::vector<SeasonLine> lines = TP_TRY(season_lines(db, year, current_year));
    std::optional<std::vector<std::int64_t>> players;
    if (year) {
        players.emplace();
        for (const SeasonLine& line : lines)
            players->push_back(line.player_id);
        std::ranges::sort(*players);
        players->erase(std::ranges::unique(*players).begin(), players->end());
    }
    const auto listed = TP_TRY(listed_positions(db, players));
    out.seasons = TP_TRY(value_record_lines(lines, contexts, fielding, listed, team_games));
    return out;
}

}  // namespace

Result<TeamGames> record_team_games(Sql& db, std::optional<std::int64_t> year) {
    TeamGames out;
    // The year's own games through its index, not every game of the save.
    const std::string_view sql =
        year ? "SELECT t, year, COUNT(*) FROM ("
               "SELECT home_id AS t, year FROM games WHERE year = ?1 AND home_runs IS NOT NULL "
               "UNION ALL SELECT away_id, year FROM games WHERE year = ?1 AND home_runs IS NOT "
               "NULL) GROUP BY t, year"
             : "SELECT t, year, COUNT(*) FROM ("
               "SELECT home_id AS t, year FROM games WHERE home_runs IS NOT NULL "
               "UNION ALL SELECT away_id, year FROM games WHERE home_runs IS NOT NULL) "
               "GROUP BY t, year";
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const std::vector<Row> rows = year ? TP_TRY(db.all<Row>(sql, *year)) : TP_TRY(db.all<Row>(sql));
    for (const auto& [program, y, games] : rows)
        out.emplace(std::pair(program, y), games);
    return out;
}

Result<std::vector<RecordLine>> value_record_lines(
    std::span<const SeasonLine> lines, const LeagueContexts& contexts,
    const FieldingByPlayer& fielding, const std::map<std::int64_t, std::string>& listed,
    const TeamGames& team_games) {
    const std::vector<FieldingLine> no_fielding;
    std::vector<RecordLine> out;
    out.reserve(lines.size());
    for (const SeasonLine& line : lines) {
        const auto listed_it = listed.find(line.player_id);
        const Position position =
            listed_it == listed.end() ? Position::DH : TP_TRY(parsed_position(listed_it->second));
        const auto context_it = contexts.find(line.year);
        const LeagueContext* context = context_it == contexts.end() ? nullptr : &context_it->second;
        const auto fielding_it = fielding.find(line.player_id);

        RecordLine r;
        r.war =
            war_inputs(context, line.year, line.program_id, position, line.batting, line.pitching,
                       fielding_it == fielding.end() ? no_fielding : fielding_it->second);
        r.player_id = line.player_id;
        r.program_id = line.program_id;
        r.first_year = r.last_year = line.year;
        r.batting = line.batting;
        r.pitching = line.pitching;
        r.pitching.fip_base = context ? d(line.pitching.outs) * context->fip_constant / 3.0 : 0.0;
        // A program that has finished no game yet still asks one game's worth.
        const auto games_it = team_games.find(std::pair(line.program_id, line.year));
        const double n = games_it == team_games.end()
                             ? 1.0
                             : static_cast<double>(std::max<std::int64_t>(games_it->second, 1));
        r.pa_needed = 2.0 * n;
        r.outs_needed = 3.0 * n;
        r.listed = position;
        out.push_back(r);
    }
    return out;
}

Result<std::vector<SeasonLine>> closed_season_lines(Sql& db,
                                                    std::span<const std::int64_t> players) {
    std::vector<SeasonLine> lines;
    if (players.empty()) return lines;
    Stmt s = TP_TRY(db.prepare(
        "SELECT s.player_id, s.program_id, s.year, s.g, s.pa, s.ab, s.r, s.h, s.doubles, "
        "s.triples, s.hr, s.rbi, s.bb, s.so, s.hbp, s.sb, s.cs, s.sf, s.p_g, s.p_gs, s.p_w, "
        "s.p_l, s.p_sv, s.p_outs, s.p_h, s.p_r, s.p_er, s.p_bb, s.p_so, s.p_hr, s.p_hbp, "
        "s.p_def FROM player_seasons s WHERE s.player_id IN (SELECT value FROM json_each(?1)) "
        "ORDER BY s.player_id, s.year, s.program_id"));
    TP_TRY(s.bind(fmt::format("[{}]", fmt::join(players, ","))));
    while (TP_TRY(s.step()))
        lines.push_back(SeasonLine{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                                   TP_TRY(s.get<std::int64_t>(2)),
                                   TP_TRY(read_batting_totals(s, 3)),
                                   TP_TRY(read_pitching_totals(s, 18))});
    return lines;
}

Result<std::vector<RecordLine>> closed_record_lines(Sql& db, std::span<const std::int64_t> players,
                                                    std::int64_t open_year,
                                                    const TeamGames& team_games) {
    const std::vector<SeasonLine> lines = TP_TRY(closed_season_lines(db, players));
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, open_year));
    const FieldingByPlayer fielding = TP_TRY(players_stored_fielding(db, players, contexts));
    const auto listed = TP_TRY(listed_positions(db, players));
    return value_record_lines(lines, contexts, fielding, listed, team_games);
}

namespace {

// The valued lines, remembered while nothing in the save changes: reading
// and valuing every season of a grown save is the dearest part of the
// record book, and a coach flips between spans, scopes and statistics over
// the same seasons. Inside a transaction they are always read afresh.
Result<std::shared_ptr<const ValuedLines>> valued_lines(Sql& db, std::optional<std::int64_t> year,
                                                        std::int64_t current_year,
                                                        const Scope& scope) {
    auto read = [&]() -> Result<std::shared_ptr<const ValuedLines>> {
        return std::make_shared<const ValuedLines>(
            TP_TRY(read_valued_lines(db, year, current_year, scope)));
    };
    if (db.in_transaction()) return read();

    static std::mutex mutex;
    static Stamp remembered_at;
    // A few spans and scopes at most: every year, and the seasons looked at
    // one by one, of the nation and of the programs or conferences asked.
    using Key = std::tuple<std::optional<std::int64_t>, int, std::int64_t>;
    static std::map<Key, std::shared_ptr<const ValuedLines>> remembered;
    constexpr std::size_t kRememberedSpans = 8;
    const Key key{year, static_cast<int>(scope.kind),
                  scope.kind == ScopeKind::National ? 0 : scope.id};

    const Stamp stamp = TP_TRY(stamp_of(db, current_year));
    {
        std::lock_guard lock(mutex);
        if (remembered_at == stamp)
            if (auto it = remembered.find(key); it != remembered.end()) return it->second;
    }
    std::shared_ptr<const ValuedLines> lines = TP_TRY(read());
    std::lock_guard lock(mutex);
    if (!(remembered_at == stamp) || remembered.size() >= kRememberedSpans) remembered.clear();
    remembered_at = stamp;
    remembered[key] = lines;
    return lines;
}

// The lines a request ranks: the remembered season lines themselves when
// the whole nation's seasons are wanted, else its own scoped or summed copy.
struct SpanLines {
    std::shared_ptr<const ValuedLines> valued;
    std::vector<RecordLine> own;
    std::shared_ptr<const std::vector<RecordLine>> careers;
    std::span<const RecordLine> lines;
};

// 8. A career sums a player's seasons in scope; its program is his latest.
std::vector<RecordLine> career_lines(std::span<const RecordLine> seasons, const Scope& scope,
                                     const std::map<std::int64_t, std::int64_t>& conference_of) {
    std::map<std::int64_t, RecordLine> careers;
    for (const RecordLine& s : seasons) {
        if (!in_scope(scope, s.program_id, conference_of)) continue;
        auto [it, fresh] = careers.try_emplace(s.player_id, s);
        if (fresh) continue;
        RecordLine& c = it->second;
        add_batting_totals(c.batting, s.batting);
        add_pitching_totals(c.pitching, s.pitching);
        c.war.batting += s.war.batting;
        c.war.fielding += s.war.fielding;
        c.war.positional += s.war.positional;
        c.war.pitching += s.war.pitching;
        c.war.replacement += s.war.replacement;
        c.war.war += s.war.war;
        c.war.arm += s.war.arm;
        c.war.framing += s.war.framing;
        c.first_year = std::min(c.first_year, s.first_year);
        if (s.last_year >= c.last_year) {
            c.last_year = s.last_year;
            c.program_id = s.program_id;
        }
    }
    std::vector<RecordLine> out;
    out.reserve(careers.size());
    for (auto& [player, c] : careers) {
        c.pa_needed = kCareerPaNeeded;
        c.outs_needed = kCareerOutsNeeded;
        out.push_back(c);
    }
    return out;
}

}  // namespace

Result<std::vector<RecordLine>> scope_season_lines(Sql& db, std::optional<std::int64_t> year,
                                                   std::int64_t current_year, const Scope& scope) {
    return TP_TRY(read_valued_lines(db, year, current_year, scope)).seasons;
}

std::vector<RecordLine> national_career_lines(std::span<const RecordLine> seasons) {
    return career_lines(seasons, Scope::national(), {});
}

namespace {

// The careers of the last scope asked, remembered while the season lines they
// were summed from are: paging through a career ranking, or flipping between its
// statistics, sums a grown save's careers once.
std::shared_ptr<const std::vector<RecordLine>> remembered_careers(
    const std::shared_ptr<const ValuedLines>& valued, const Scope& scope) {
    static std::mutex mutex;
    // Weak: the careers never keep season lines alive that the save has left.
    static std::weak_ptr<const ValuedLines> summed_from;
    static Scope summed_scope;
    static std::shared_ptr<const std::vector<RecordLine>> remembered;
    {
        std::lock_guard lock(mutex);
        if (remembered && summed_from.lock() == valued && summed_scope == scope) return remembered;
    }
    auto careers = std::make_shared<const std::vector<RecordLine>>(
        career_lines(valued->seasons, scope, valued->conference_of));
    std::lock_guard lock(mutex);
    summed_from = valued;
    summed_scope = scope;
    remembered = careers;
    return careers;
}

Result<SpanLines> span_lines(Sql& db, const Span& span, const Scope& scope,
                             std::int64_t current_year) {
    SpanLines out;
    out.valued = TP_TRY(
        valued_lines(db, span.kind == SpanKind::Season ? std::optional(span.year) : std::nullopt,
                     current_year, scope));
    const std::vector<RecordLine>& seasons = out.valued->seasons;
    if (span.kind != SpanKind::Career && scope.kind == ScopeKind::National) {
        out.lines = seasons;
        return out;
    }

    // 7. The scope: the line's program, or its program's conference now.
    auto kept = [&](const RecordLine& s) {
        return in_scope(scope, s.program_id, out.valued->conference_of);
    };
    if (span.kind != SpanKind::Career) {
        for (const RecordLine& s : seasons)
            if (kept(s)) out.own.push_back(s);
        out.lines = out.own;
        return out;
    }

    // Inside a transaction the season lines are the request's own: so are
    // its careers.
    if (db.in_transaction()) {
        out.own = career_lines(out.valued->seasons, scope, out.valued->conference_of);
        out.lines = out.own;
        return out;
    }
    out.careers = remembered_careers(out.valued, scope);
    out.lines = *out.careers;
    return out;
}

}  // namespace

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

    const SpanLines ranked = TP_TRY(span_lines(db, span, scope, current_year));
    const std::span<const RecordLine> lines = ranked.lines;
    Identities identities(db);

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

// The nation's seasons or careers ready to rank: the lines of everyone but
// the departed, valued now, and each statistic's kept best of the departed.
// Ranked together they give the head of every ranking as ranking every line
// does, from a few thousand lines instead of every season of the save.
struct KeptRanking {
    bool careers = false;
    std::vector<RecordLine> joined;  // the live lines, then each statistic's kept ones
    std::size_t live = 0;            // how many of them are live
    std::array<std::size_t, kRecordStatCount> kept_from{};
    EveryStatValues every;  // the live lines' values
    KeptSpan kept;

    // The first `keep` values of the statistic, best first, and their ranks.
    std::vector<StatValueAt> head(std::size_t s, std::size_t keep) const {
        std::vector<StatValueAt> values = every[s];
        for (std::size_t k = 0; k < kept.tops[s].size(); ++k)
            values.push_back({kept_from[s] + k, kept.tops[s][k].value});
        return sort_stat_values(values, joined, RECORD_STATS[s], keep);
    }
    std::uint64_t total(std::size_t s) const { return kept.counts[s].lines + every[s].size(); }
    std::uint32_t positions(std::size_t s) const {
        std::uint32_t out = kept.counts[s].positions;
        for (const StatValueAt& v : every[s])
            out |= 1u << static_cast<unsigned>(joined[v.line].listed);
        return out;
    }
};

// None while the kept best lags behind the save.
Result<std::optional<KeptRanking>> read_kept_ranking(Sql& db, const Span& span,
                                                     std::int64_t current_year) {
    std::optional<KeptTops> kept = TP_TRY(kept_record_tops(db));
    if (!kept) return std::optional<KeptRanking>{};
    const bool careers = span.kind == SpanKind::Career;

    // 1. The live players' closed seasons, then the open year's lines.
    std::vector<SeasonLine> lines = TP_TRY(closed_season_lines(db, kept->live));
    std::vector<std::int64_t> players = kept->live;
    const bool open = !TP_TRY(season_closed(db, current_year));
    if (open) {
        std::vector<std::int64_t> newcomers;
        for (const SeasonLine& line : TP_TRY(season_lines(db, current_year, current_year))) {
            if (!std::ranges::binary_search(kept->live, line.player_id))
                newcomers.push_back(line.player_id);
            lines.push_back(line);
        }
        // A folded player with a line this year would count twice: rank
        // every line instead.
        if (!newcomers.empty() &&
            TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM player_seasons WHERE player_id IN "
                                "(SELECT value FROM json_each(?1)))",
                                fmt::format("[{}]", fmt::join(newcomers, ",")))))
            return std::optional<KeptRanking>{};
        players.insert(players.end(), newcomers.begin(), newcomers.end());
        std::ranges::sort(players);
        players.erase(std::ranges::unique(players).begin(), players.end());
    }

    // 2. Valued as every line is; a career asks no games of its programs.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
    const FieldingByPlayer fielding =
        TP_TRY(players_fielding_lines(db, players, current_year, contexts));
    const auto listed = TP_TRY(listed_positions(db, players));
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
        if (open) team_games.merge(TP_TRY(record_team_games(db, current_year)));
    }
    KeptRanking out;
    out.careers = careers;
    out.joined = TP_TRY(value_record_lines(lines, contexts, fielding, listed, team_games));
    if (careers) out.joined = national_career_lines(out.joined);
    out.live = out.joined.size();

    // 3. A player is never both kept and live, so only the kept lines' order
    // among themselves matters to a tie.
    std::array<bool, kRecordStatCount> all{};
    all.fill(true);
    out.every = every_stat_values(out.joined, all);
    out.kept = std::move(careers ? kept->careers : kept->seasons);
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        out.kept_from[s] = out.joined.size();
        for (const KeptTop& top : out.kept.tops[s])
            out.joined.push_back(top.line);
    }
    return std::optional(std::move(out));
}

// The kept ranking, remembered while nothing in the save changes: the
// Record Book opens on the leaders, and a ranking's first page follows.
Result<std::shared_ptr<const KeptRanking>> kept_ranking(Sql& db, const Span& span,
                                                        std::int64_t current_year) {
    auto read = [&]() -> Result<std::shared_ptr<const KeptRanking>> {
        std::optional<KeptRanking> ranking = TP_TRY(read_kept_ranking(db, span, current_year));
        if (!ranking) return std::shared_ptr<const KeptRanking>{};
        return std::make_shared<const KeptRanking>(std::move(*ranking));
    };
    if (db.in_transaction()) return read();
    static std::mutex mutex;
    static Stamp remembered_at;
    static std::map<SpanKind, std::shared_ptr<const KeptRanking>> remembered;
    const Stamp stamp = TP_TRY(stamp_of(db, current_year));
    {
        std::lock_guard lock(mutex);
        if (remembered_at == stamp)
            if (auto it = remembered.find(span.kind); it != remembered.end()) return it->second;
    }
    std::shared_ptr<const KeptRanking> ranking = TP_TRY(read());
    std::lock_guard lock(mutex);
    if (!(remembered_at == stamp)) remembered.clear();
    remembered_at = stamp;
    remembered[span.kind] = ranking;
    return ranking;
}

// One line of a whole ranking, as little of it as its row shows.
struct CareerValue {
    double value = 0.0;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
};

// The folded careers with what valuing them needs, by player.
struct KeptCareer {
    BattingTotals batting;
    PitchingTotals pitching;
    double war = 0.0, fielding = 0.0, arm = 0.0, framing = 0.0;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
};

Result<std::shared_ptr<const std::vector<KeptCareer>>> read_kept_careers(Sql& db) {
    auto out = std::make_shared<std::vector<KeptCareer>>();
    TP_TRY(each_kept_career(db, [&](const RecordLine& c) -> Result<void> {
        out->push_back({c.batting, c.pitching, c.war.war, c.war.fielding, c.war.arm, c.war.framing,
                        c.player_id, c.program_id, c.first_year, c.last_year});
        return {};
    }));
    out->shrink_to_fit();
    return std::shared_ptr<const std::vector<KeptCareer>>(std::move(out));
}

// The folded careers, remembered while nothing in the save changes: a coach
// flips between a ranking's statistics.
Result<std::shared_ptr<const std::vector<KeptCareer>>> remembered_kept_careers(Sql& db) {
    if (db.in_transaction()) return read_kept_careers(db);
    static std::mutex mutex;
    static Stamp remembered_at;
    static std::shared_ptr<const std::vector<KeptCareer>> remembered;
    const Stamp stamp = TP_TRY(stamp_of(db, 0));
    {
        std::lock_guard lock(mutex);
        if (remembered && remembered_at == stamp) return remembered;
    }
    std::shared_ptr<const std::vector<KeptCareer>> careers = TP_TRY(read_kept_careers(db));
    std::lock_guard lock(mutex);
    remembered_at = stamp;
    remembered = careers;
    return careers;
}

// Every line the statistic ranks, best first: the live ones of the kept
// ranking and every folded one, a folded career kept whole rather than
// summed from its seasons and a folded season valued from its kept parts.
// Ties go by player, year and program, the order of the seasons read.
Result<std::vector<CareerValue>> ranked_whole(Sql& db, const KeptRanking& ranking, std::size_t s,
                                              std::int64_t current_year) {
    const RecordStat& stat = RECORD_STATS[s];
    std::vector<CareerValue> out;
    out.reserve(ranking.total(s));
    auto take = [&](const RecordLine& line, double value) {
        out.push_back({value, line.player_id, line.program_id, line.first_year, line.last_year,
                       line.batting.pa, line.pitching.outs});
    };
    for (const StatValueAt& v : ranking.every[s])
        take(ranking.joined[v.line], v.value);
    if (!ranking.careers)
        TP_TRY(each_kept_season(db, current_year, [&](const RecordLine& line) -> Result<void> {
            if (!qualifies(line, stat)) return {};
            if (const Value v = stat.value(line.batting, line.pitching, line.war)) take(line, *v);
            return {};
        }));
    const auto kept = ranking.careers ? TP_TRY(remembered_kept_careers(db))
                                      : std::make_shared<const std::vector<KeptCareer>>();
    RecordLine line;
    line.pa_needed = kCareerPaNeeded;
    line.outs_needed = kCareerOutsNeeded;
    for (const KeptCareer& c : *kept) {
        line.batting = c.batting;
        line.pitching = c.pitching;
        line.war.war = c.war;
        line.war.fielding = c.fielding;
        line.war.arm = c.arm;
        line.war.framing = c.framing;
        line.player_id = c.player_id;
        line.program_id = c.program_id;
        line.first_year = c.first_year;
        line.last_year = c.last_year;
        if (!qualifies(line, stat)) continue;
        if (const Value v = stat.value(line.batting, line.pitching, line.war)) take(line, *v);
    }
    std::ranges::sort(
        out, [lower = stat.lower_is_better](const CareerValue& a, const CareerValue& b) {
            const std::strong_ordering by_value =
                lower ? std::strong_order(a.value, b.value) : std::strong_order(b.value, a.value);
            if (by_value != 0) return by_value < 0;
            return std::tie(a.player_id, a.first_year, a.program_id) <
                   std::tie(b.player_id, b.first_year, b.program_id);
        });
    return out;
}

// The last whole ranking, remembered while nothing in the save changes:
// paging through a statistic's ranking ranks every line once.
Result<std::shared_ptr<const std::vector<CareerValue>>> remembered_whole(
    Sql& db, const KeptRanking& ranking, std::size_t s, std::int64_t current_year) {
    auto read = [&]() -> Result<std::shared_ptr<const std::vector<CareerValue>>> {
        return std::make_shared<const std::vector<CareerValue>>(
            TP_TRY(ranked_whole(db, ranking, s, current_year)));
    };
    if (db.in_transaction()) return read();
    static std::mutex mutex;
    static Stamp remembered_at;
    static std::pair<bool, std::size_t> remembered_for;
    static std::shared_ptr<const std::vector<CareerValue>> remembered;
    const Stamp stamp = TP_TRY(stamp_of(db, current_year));
    const std::pair key(ranking.careers, s);
    {
        std::lock_guard lock(mutex);
        if (remembered && remembered_at == stamp && remembered_for == key) return remembered;
    }
    // The old list goes before the new one is ranked: only one is ever held.
    {
        std::lock_guard lock(mutex);
        remembered.reset();
    }
    std::shared_ptr<const std::vector<CareerValue>> ranked = TP_TRY(read());
    std::lock_guard lock(mutex);
    remembered_at = stamp;
    remembered_for = key;
    remembered = ranked;
    return ranked;
}

// Lower case as the interface lowers a text to match it: ASCII at once,
// anything else by the full Unicode mapping.
void append_lowered(std::string& out, std::string_view text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (const char c : text)
            out += ascii_lower(c);
        return;
    }
    out += unicode_lower(text);
}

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
Result<RecordBook> kept_leaders(Sql& db, const KeptRanking& ranking) {
    Identities identities(db);
    RecordBook book;
    for (std::size_t s = 0; s < kRecordStatCount; ++s) {
        const RecordStat& stat = RECORD_STATS[s];
        const std::vector<StatValueAt> ranked = ranking.head(s, kLeadersPerStat);
        const std::vector<std::uint64_t> ranks = shared_ranks(ranked);
        StatTable table{std::string(stat.code), std::string(stat.description), stat.format, {}};
        table.rows.reserve(ranked.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            const RecordLine& line = ranking.joined[ranked[i].line];
            Identity who = TP_TRY(identities.of(line.player_id, line.program_id));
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
        if (const auto ranking = TP_TRY(kept_ranking(db, span, current_year)))
            return kept_leaders(db, *ranking);
    TP_TRY(rank_stats(
        db, span, scope, current_year, filter, std::nullopt,
        [&](const RankedStat& r, std::span<const RecordLine> lines,
            Identities& identities) -> Result<void> {
            const RecordStat& stat = *r.stat;
            StatTable table{std::string(stat.code), std::string(stat.description), stat.format, {}};
            table.rows.reserve(r.values.size());
            for (std::size_t i = 0; i < r.values.size(); ++i) {
                const RecordLine& line = lines[r.values[i].line];
                Identity who = TP_TRY(identities.of(line.player_id, line.program_id));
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

Result<std::string> leaderboard_text(Sql& db, const Span& span, const Scope& scope,
                                     std::int64_t current_year, const StatFilter& filter,
                                     const std::optional<RankingPage>& page,
                                     const std::optional<RankingFilter>& shown) {
    // One statistic at most, on the side the filter names; the other list
    // stays empty. Each row goes straight into the text.
    // The answer is written straight through, the table in its side's list:
    // a whole ranking runs to tens of megabytes, held once.
    std::string text;
    json::Writer out(text);
    out.begin_object();
    out.key("batting").begin_array();
    if (filter.pitching) {
        out.end_array();
        out.key("pitching").begin_array();
    }
    std::size_t total = 0;
    std::size_t first = 0;
    std::array<bool, kPositionCount> listed{};
    // The rows from `from` to `to`, `row_at(i)` giving each one's WrittenRow.
    auto write_rows = [&](const RecordStat& stat, std::size_t from, std::size_t to,
                          Identities& identities, auto row_at) -> Result<void> {
        out.begin_object();
        out.member("stat", stat.code);
        out.member("title", stat.description);
        out.member("format", stat_format_word(stat.format));
        out.key("rows").begin_array();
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
            const IdentityView who = TP_TRY(identities.view(row.player_id, row.program_id));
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
        out.end_array().end_object();
        return {};
    };
    auto write_table = [&](const RankedStat& r, std::span<const RecordLine> lines,
                           Identities& identities) -> Result<void> {
        return write_rows(*r.stat, r.first, r.values.size(), identities, [&](std::size_t i) {
            const RecordLine& line = lines[r.values[i].line];
            return WrittenRow{r.ranks[i],     line.batting.pa,  line.pitching.outs,
                              line.player_id, line.program_id,  line.first_year,
                              line.last_year, r.values[i].value};
        });
    };
    // A searched, filtered or re-sorted ranking: every line of the whole
    // list is looked at here, and only the page shown is written.
    std::size_t all = 0;
    auto write_shown = [&](const RecordStat& stat, std::size_t count, Identities& identities,
                           auto row_at) -> Result<void> {
        all = count;
        const RankingFilter& f = *shown;
        std::string needle;
        append_lowered(needle, trim_white_space(f.search));
        std::vector<std::size_t> kept;
        std::string haystack;
        std::string years;
        for (std::size_t i = 0; i < count; ++i) {
            const WrittenRow row = row_at(i);
            const IdentityView who = TP_TRY(identities.view(row.player_id, row.program_id));
            listed[static_cast<std::size_t>(who.position)] = true;
            if (f.position && who.position != *f.position) continue;
            if (f.program_id && row.program_id != *f.program_id) continue;
            if (!needle.empty()) {
                years.clear();
                append_years_text(years, row.first_year, row.last_year);
                haystack.clear();
                append_lowered(haystack, who.name);
                haystack += '\n';
                append_lowered(haystack, who.school);
                haystack += '\n';
                append_lowered(haystack, years);
                if (haystack.find(needle) == std::string::npos) continue;
            }
            kept.push_back(i);
        }
        if (f.sort != RankingSort::Rank) {
            // Names compared as the interface's lists compare them, equal
            // ones by rank; the lines arrive in rank order. Each player or
            // school is weighed once and the lines sort by its place.
            const bool by_player = f.sort == RankingSort::Player;
            std::unordered_map<std::int64_t, std::string> keys;
            for (const std::size_t i : kept) {
                const WrittenRow row = row_at(i);
                const std::int64_t id = by_player ? row.player_id : row.program_id;
                if (keys.contains(id)) continue;
                const IdentityView who = TP_TRY(identities.view(row.player_id, row.program_id));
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
            std::vector<std::pair<std::size_t, std::uint64_t>> order(kept.size());
            for (std::size_t k = 0; k < kept.size(); ++k) {
                const WrittenRow row = row_at(kept[k]);
                order[k] = {place.at(by_player ? row.player_id : row.program_id), row.rank};
            }
            std::vector<std::size_t> index(kept.size());
            for (std::size_t k = 0; k < index.size(); ++k)
                index[k] = k;
            std::ranges::stable_sort(
                index, [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
            std::vector<std::size_t> sorted(index.size());
            for (std::size_t k = 0; k < index.size(); ++k)
                sorted[k] = kept[index[k]];
            kept = std::move(sorted);
        }
        total = kept.size();
        const PageBounds bounds =
            page ? page_bounds(page->offset, page->limit, total) : PageBounds{0, total};
        first = bounds.first;
        const std::size_t end = bounds.end;
        return write_rows(stat, 0, end - first, identities,
                          [&](std::size_t i) { return row_at(kept[first + i]); });
    };
    const bool filtered = shown && shows_less(*shown);

    // A nation's first page from the kept ranking, when its rows are all
    // among the kept best or every folded line is kept.
    bool written = false;
    const std::size_t s =
        std::ranges::find_if(RECORD_STATS,
                             [&](const RecordStat& stat) {
                                 return stat_matches(stat, filter.code, filter.pitching);
                             }) -
        RECORD_STATS.begin();
    if (filtered && s < kRecordStatCount && kept_span(span, scope))
        if (const auto ranking = TP_TRY(kept_ranking(db, span, current_year)))
            if (const auto whole = TP_TRY(remembered_whole(db, *ranking, s, current_year));
                whole->size() == ranking->total(s)) {
                const std::vector<CareerValue>& ranked = *whole;
                std::vector<std::uint64_t> ranks(ranked.size());
                for (std::size_t i = 0; i < ranked.size(); ++i)
                    ranks[i] = i > 0 && std::strong_order(ranked[i].value, ranked[i - 1].value) == 0
                                   ? ranks[i - 1]
                                   : i + 1;
                Identities identities(db);
                TP_TRY(identities.expect_rows(ranked.size()));
                TP_TRY(write_shown(RECORD_STATS[s], ranked.size(), identities, [&](std::size_t i) {
                    const CareerValue& c = ranked[i];
                    return WrittenRow{ranks[i],     c.pa,         c.outs,      c.player_id,
                                      c.program_id, c.first_year, c.last_year, c.value};
                }));
                written = true;
            }
    if (!written && filtered)
        TP_TRY(rank_stats(
            db, span, scope, current_year, filter, std::nullopt,
            [&](const RankedStat& r, std::span<const RecordLine> lines,
                Identities& identities) -> Result<void> {
                return write_shown(*r.stat, r.values.size(), identities, [&](std::size_t i) {
                    const RecordLine& line = lines[r.values[i].line];
                    return WrittenRow{r.ranks[i],     line.batting.pa,  line.pitching.outs,
                                      line.player_id, line.program_id,  line.first_year,
                                      line.last_year, r.values[i].value};
                });
            }));
    if (filtered) written = true;
    if (page && !written && s < kRecordStatCount && kept_span(span, scope))
        if (const auto ranking = TP_TRY(kept_ranking(db, span, current_year))) {
            total = ranking->total(s);
            const PageBounds bounds = page_bounds(page->offset, page->limit, total);
            first = bounds.first;
            const std::size_t end = bounds.end;
            if (end <= kKeptPerStat ||
                ranking->kept.tops[s].size() == ranking->kept.counts[s].lines) {
                RankedStat r;
                r.stat = &RECORD_STATS[s];
                r.values = ranking->head(s, end);
                r.ranks = shared_ranks(r.values);
                r.first = first;
                const std::uint32_t positions = ranking->positions(s);
                for (std::size_t p = 0; p < listed.size(); ++p)
                    listed[p] = (positions >> p & 1u) != 0;
                Identities identities(db);
                TP_TRY(identities.expect_rows(r.values.size() - r.first));
                TP_TRY(write_table(r, ranking->joined, identities));
                written = true;
            } else if (const auto whole = TP_TRY(remembered_whole(db, *ranking, s, current_year));
                       whole->size() == total) {
                const std::vector<CareerValue>& ranked = *whole;
                // A page past the kept best: every line ranked, the page cut out.
                const std::uint32_t positions = ranking->positions(s);
                for (std::size_t p = 0; p < listed.size(); ++p)
                    listed[p] = (positions >> p & 1u) != 0;
                std::vector<std::uint64_t> ranks(end);
                for (std::size_t i = 0; i < end; ++i)
                    ranks[i] = i > 0 && std::strong_order(ranked[i].value, ranked[i - 1].value) == 0
                                   ? ranks[i - 1]
                                   : i + 1;
                Identities identities(db);
                TP_TRY(identities.expect_rows(end - first));
                TP_TRY(write_rows(RECORD_STATS[s], first, end, identities, [&](std::size_t i) {
                    const CareerValue& c = ranked[i];
                    return WrittenRow{ranks[i],     c.pa,         c.outs,      c.player_id,
                                      c.program_id, c.first_year, c.last_year, c.value};
                }));
                written = true;
            }
        }
    // A nation's whole ranking of careers or best seasons: the folded
    // players' kept lines and the live ones, each valued for the one
    // statistic as it is read.
    if (!page && !written && s < kRecordStatCount && kept_span(span, scope))
        if (const auto ranking = TP_TRY(kept_ranking(db, span, current_year))) {
            const RecordStat& stat = RECORD_STATS[s];
            const auto whole = TP_TRY(remembered_whole(db, *ranking, s, current_year));
            const std::vector<CareerValue>& ranked = *whole;
            Identities identities(db);
            TP_TRY(identities.expect_rows(ranked.size()));
            std::uint64_t rank = 0;
            TP_TRY(write_rows(stat, 0, ranked.size(), identities, [&](std::size_t i) {
                const CareerValue& c = ranked[i];
                if (i == 0 || std::strong_order(c.value, ranked[i - 1].value) != 0) rank = i + 1;
                return WrittenRow{rank,         c.pa,         c.outs,      c.player_id,
                                  c.program_id, c.first_year, c.last_year, c.value};
            }));
            written = true;
        }
    if (!written)
        TP_TRY(rank_stats(db, span, scope, current_year, filter, page,
                          [&](const RankedStat& r, std::span<const RecordLine> lines,
                              Identities& identities) -> Result<void> {
                              total = r.qualified.size();
                              first = r.first;
                              if (page)
                                  for (const StatValueAt& v : r.qualified)
                                      listed[static_cast<std::size_t>(lines[v.line].listed)] = true;
                              return write_table(r, lines, identities);
                          }));
    json::Writer& answer = out;
    answer.end_array();
    if (!filter.pitching) answer.key("pitching").begin_array().end_array();
    if (page) {
        answer.member("total", std::uint64_t{total});
        if (filtered) answer.member("all", std::uint64_t{all});
        answer.member("offset", std::uint64_t{first});
        answer.key("positions").begin_array();
        for (int p = 0; p < kPositionCount; ++p)
            if (listed[static_cast<std::size_t>(p)])
                answer.value(position_text(static_cast<Position>(p)));
        answer.end_array();
    }
    answer.end_object();
    return text;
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
