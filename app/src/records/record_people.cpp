// Who a ranked line shows: each player's name and listed position and his
// program's school, looked up one by one for a short ranking or read for
// the whole register (or a scope's players) for a long one, and remembered
// while nothing in the save changes. For a long ranking's filter, the whole
// register also gives each name's place in name order and the names a
// search finds, each worked out once and remembered the same way.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/collation.hpp"
#include "engine/unicode.hpp"
#include "records/record_book_detail.hpp"

namespace tp::record_book_detail {

void append_lowered(std::string& out, std::string_view text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const std::size_t at = out.size();
        out.append(text);
        for (char& c : std::span(out).subspan(at))
            c = ascii_lower(c);
        return;
    }
    out += unicode_lower(text);
}

Result<Position> parsed_position(std::string_view text) {
    auto p = parse_position(text);
    if (!p) return std::unexpected(Error::damaged(p.error()));
    return *p;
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
    // The players' names laid end to end, entry i's from name_at[i] to
    // name_at[i + 1]: a couple of hundred thousand short strings cost more
    // to hold one by one than their text does.
    std::string names;
    std::vector<std::size_t> name_at{0};
    // Each player's position, packed: a long ranking lists every line's.
    std::vector<std::uint8_t> positions;
    static constexpr std::uint8_t kDamaged = 0xFF;
    std::unordered_map<std::int64_t, std::string> damaged;  // the position texts refused
    std::vector<std::string> schools;
    IdSlots player_slots{{}};
    IdSlots school_slots{{}};

    std::size_t player_count() const { return positions.size(); }
    std::string_view name(std::size_t slot) const {
        return std::string_view(names).substr(name_at[slot], name_at[slot + 1] - name_at[slot]);
    }
    const std::string* school(std::int64_t id) const {
        const auto slot = school_slots.find(id);
        return slot ? &schools[*slot] : nullptr;
    }
};

// The players' rows (every one, or those of `players`) and every school.
// Each row's texts go straight into the joined names, copied from the row
// once: the whole register runs to a couple of hundred thousand players.

namespace {

Result<std::shared_ptr<const People>> read_people(
    Sql& db, std::optional<std::span<const std::int64_t>> players) {
    auto people = std::make_shared<People>();
    // Sized once: grown by doubling, the register's entries would be held
    // twice over at the last step.
    const auto expected = players ? static_cast<std::int64_t>(players->size())
                                  : TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM players"));
    const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(expected, 0));
    people->positions.reserve(rows);
    people->name_at.reserve(rows + 1);
    people->names.reserve(rows * 16);
    Stmt s =
        TP_TRY(db.prepare(players ? "SELECT id, first_name, last_name, position FROM players "
                                    "WHERE id IN (SELECT value FROM json_each(?1))"
                                  : "SELECT id, first_name, last_name, position FROM players"));
    if (players) TP_TRY(s.bind(fmt::format("[{}]", fmt::join(*players, ","))));
    std::vector<std::int64_t> ids;
    ids.reserve(rows);
    while (TP_TRY(s.step())) {
        const std::int64_t id = TP_TRY(s.get<std::int64_t>(0));
        const std::string_view first = TP_TRY(s.get<std::string_view>(1));
        const std::string_view last = TP_TRY(s.get<std::string_view>(2));
        people->names.append(first).append(" ").append(last);
        people->name_at.push_back(people->names.size());
        const std::string_view position = TP_TRY(s.get<std::string_view>(3));
        if (auto parsed = parse_position(position)) {
            people->positions.push_back(static_cast<std::uint8_t>(*parsed));
        } else {
            people->positions.push_back(People::kDamaged);
            people->damaged.try_emplace(id, position);
        }
        ids.push_back(id);
    }
    people->names.shrink_to_fit();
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
struct ListedPeopleSlot {
    using Key = std::vector<std::int64_t>;
    using Value = People;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const People>> remembered_listed_people(Sql& db,
                                                               std::vector<std::int64_t> players) {
    return save_cache(db).remembered<ListedPeopleSlot>(db, players,
                                                       [&] { return listed_people(db, players); });
}

struct PeopleSlot {
    using Key = NoKey;
    using Value = People;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const People>> remembered_people(Sql& db) {
    return save_cache(db).remembered<PeopleSlot>(db, NoKey{},
                                                 [&] { return read_people(db, std::nullopt); });
}

}  // namespace

struct NamePlaces {
    std::shared_ptr<const People> people;  // the entries the places follow
    bool players = true;
    std::vector<std::uint32_t> place;  // by entry
};

namespace {

// Each name weighed once and the register put in order; equal keys take
// the first place of their run, as the ranking's names compare equal.
Result<std::shared_ptr<const NamePlaces>> read_name_places(Sql& db, bool players) {
    auto out = std::make_shared<NamePlaces>();
    out->people = TP_TRY(remembered_people(db));
    out->players = players;
    const People& people = *out->people;
    const std::size_t n = players ? people.player_count() : people.schools.size();
    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = collation_key(players ? people.name(i) : std::string_view(people.schools[i]));
    // Put in order by each key's first sixteen bytes as two numbers, the
    // rest compared only where those agree: most names part within them.
    struct Head {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::uint32_t entry = 0;
    };
    std::vector<Head> by_name(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view key = keys[i];
        Head& head = by_name[i];
        // Past its end a key reads as zeros; keys equal so far go to the whole comparison.
        for (std::size_t b = 0; b < 16; ++b) {
            const std::uint64_t byte = b < key.size() ? static_cast<unsigned char>(key[b]) : 0;
            (b < 8 ? head.high : head.low) |= byte << (8 * (7 - b % 8));
        }
        head.entry = static_cast<std::uint32_t>(i);
    }
    std::ranges::sort(by_name, [&](const Head& a, const Head& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return keys[a.entry] < keys[b.entry];
    });
    out->place.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out->place[by_name[i].entry] = i > 0 && keys[by_name[i].entry] == keys[by_name[i - 1].entry]
                                           ? out->place[by_name[i - 1].entry]
                                           : static_cast<std::uint32_t>(i);
    return std::shared_ptr<const NamePlaces>(std::move(out));
}

// Players' names or schools.
struct NamePlacesSlot {
    using Key = bool;
    using Value = NamePlaces;
    static constexpr std::size_t kKeys = 2;
};

}  // namespace

struct LoweredNames {
    std::shared_ptr<const People> people;  // the entries the texts follow
    // Each entry's text from its offset on, a line break after it: a text
    // without one is found in one entry, never across two.
    std::string names;
    std::vector<std::uint32_t> name_at;
    std::string schools;
    std::vector<std::uint32_t> school_at;
};

namespace {

// Laid end to end: a couple of hundred thousand short strings cost more
// to hold one by one than their text does.
Result<std::shared_ptr<const LoweredNames>> read_lowered_names(Sql& db) {
    auto out = std::make_shared<LoweredNames>();
    out->people = TP_TRY(remembered_people(db));
    const People& people = *out->people;
    out->name_at.reserve(people.player_count() + 1);
    out->names.reserve(people.names.size() + people.player_count());
    for (std::size_t i = 0; i < people.player_count(); ++i) {
        out->name_at.push_back(static_cast<std::uint32_t>(out->names.size()));
        append_lowered(out->names, people.name(i));
        out->names += '\n';
    }
    out->name_at.push_back(static_cast<std::uint32_t>(out->names.size()));
    out->school_at.reserve(people.schools.size() + 1);
    for (const std::string& school : people.schools) {
        out->school_at.push_back(static_cast<std::uint32_t>(out->schools.size()));
        append_lowered(out->schools, school);
        out->schools += '\n';
    }
    out->school_at.push_back(static_cast<std::uint32_t>(out->schools.size()));
    out->names.shrink_to_fit();
    return std::shared_ptr<const LoweredNames>(std::move(out));
}

struct LoweredNamesSlot {
    using Key = NoKey;
    using Value = LoweredNames;
    static constexpr std::size_t kKeys = 1;
};

// The entries whose text holds the needle: the joined texts searched once.
std::vector<bool> entries_holding(const std::string& all, const std::vector<std::uint32_t>& at,
                                  std::string_view needle) {
    std::vector<bool> out(at.size() - 1, false);
    const std::string_view text(all);
    for (std::size_t pos = text.find(needle); pos != std::string_view::npos;) {
        const auto entry =
            static_cast<std::size_t>(std::ranges::upper_bound(at, pos) - at.begin()) - 1;
        out[entry] = true;
        pos = text.find(needle, at[entry + 1]);
    }
    return out;
}

// Who a ranked line shows, asked once per (player, program) in a request.

}  // namespace

Result<void> Identities::expect_rows(std::size_t rows) {
    if (rows < kReadAllFrom || people_) return {};
    people_ = TP_TRY(remembered_people(db_));
    whole_register_ = true;
    return {};
}

Result<std::shared_ptr<const NamePlaces>> Identities::name_places(bool players) {
    if (!whole_register_) return std::shared_ptr<const NamePlaces>{};
    return save_cache(db_).remembered<NamePlacesSlot>(
        db_, players, [&] { return read_name_places(db_, players); });
}

Result<std::optional<NameMatches>> Identities::name_matches(std::string_view needle) {
    if (!whole_register_ || needle.empty() || needle.contains('\n'))
        return std::optional<NameMatches>{};
    NameMatches out;
    const auto names = TP_TRY(save_cache(db_).remembered<LoweredNamesSlot>(
        db_, NoKey{}, [&] { return read_lowered_names(db_); }));
    out.people = names->people;
    out.players = entries_holding(names->names, names->name_at, needle);
    out.schools = entries_holding(names->schools, names->school_at, needle);
    return std::optional(std::move(out));
}

Result<bool> Identities::holds(const NameMatches& matches, std::int64_t player_id,
                               std::int64_t program_id) {
    const auto player = matches.people->player_slots.find(player_id);
    const auto school = matches.people->school_slots.find(program_id);
    if (!player || !school) return std::unexpected(missing(player_id, program_id));
    return matches.players[*player] || matches.schools[*school];
}

Result<std::uint32_t> Identities::name_place(const NamePlaces& places, std::int64_t id) {
    const auto slot = places.players ? places.people->player_slots.find(id)
                                     : places.people->school_slots.find(id);
    if (!slot)
        return std::unexpected(
            Error::damaged(fmt::format("no {} {}", places.players ? "player" : "program", id)));
    return places.place[*slot];
}

Result<void> Identities::expect_scoped_rows(std::span<const StatValueAt> values, std::size_t first,
                                            std::span<const RecordLine> lines) {
    people_.reset();
    whole_register_ = false;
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

Error Identities::missing(std::int64_t player_id, std::int64_t program_id) {
    return Error::damaged(fmt::format("no player {} of program {}", player_id, program_id));
}

Result<IdentityView> Identities::view(std::int64_t player_id, std::int64_t program_id) {
    if (people_) {
        const auto slot = people_->player_slots.find(player_id);
        const std::string* school = people_->school(program_id);
        if (!slot || !school) return std::unexpected(missing(player_id, program_id));
        return IdentityView{people_->name(*slot), TP_TRY(position(player_id, program_id)), *school};
    }
    const Identity* who = TP_TRY(looked_up(player_id, program_id));
    return IdentityView{who->name, who->position, who->school};
}

Result<Position> Identities::position(std::int64_t player_id, std::int64_t program_id) {
    if (!people_) return TP_TRY(view(player_id, program_id)).position;
    const auto slot = people_->player_slots.find(player_id);
    if (!slot || !people_->school_slots.find(program_id))
        return std::unexpected(missing(player_id, program_id));
    const std::uint8_t p = people_->positions[*slot];
    if (p == People::kDamaged) return parsed_position(people_->damaged.at(player_id));
    return static_cast<Position>(p);
}

Result<Identity> Identities::of(std::int64_t player_id, std::int64_t program_id) {
    const IdentityView who = TP_TRY(view(player_id, program_id));
    return Identity{std::string(who.name), who.position, std::string(who.school)};
}

Result<const Identity*> Identities::looked_up(std::int64_t player_id, std::int64_t program_id) {
    const auto key = std::pair(player_id, program_id);
    if (auto it = known_.find(key); it != known_.end()) return &it->second;
    const auto row =
        TP_TRY((db_.maybe<std::tuple<std::string, std::string, std::string, std::string>>(
            "SELECT p.first_name, p.last_name, p.position, g.school "
            "FROM players p, programs g WHERE p.id = ?1 AND g.id = ?2",
            player_id, program_id)));
    if (!row) return std::unexpected(missing(player_id, program_id));
    const auto& [first, last, position, school] = *row;
    Identity identity{fmt::format("{} {}", first, last), TP_TRY(parsed_position(position)), school};
    return &known_.emplace(key, std::move(identity)).first->second;
}
}  // namespace tp::record_book_detail
