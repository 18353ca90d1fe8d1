// Reading roster rows.
#include "world/roster.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/ratings.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"

namespace tp {

// Turns player rows into roster rows and those into JSON. load_roster_rows finds the program,
// checks the stored statuses, then passes each selected row to read_roster_row, which derives the
// class label and the overall from the stored columns; the sort comes last because it needs the
// overall. Two writers give the same player members, one as a finished value and one into an open
// stream.
std::string_view class_label(std::int64_t year, std::int64_t hs_class) {
    // A signee of this year's class is on the roster but has not played yet.
    if (hs_class == year) return "IN";
    return college_class(year, hs_class);
}

std::string_view college_class(std::int64_t year, std::int64_t hs_class) {
    static constexpr std::array<std::string_view, 4> kClasses = {"FR", "SO", "JR", "SR"};
    std::int64_t seasons = 0;
    // A damaged class year far from the current one is simply no class.
    if (__builtin_sub_overflow(year, hs_class, &seasons)) return "--";
    // With year 2030, a class of 2029 gives 1 and FR, 2026 gives 4 and SR, and 2025 gives 5 and no
    // class. A class of 2030 gives 0, also no class here, though class_label answers IN for it.
    if (seasons < 1 || seasons > 4) return "--";
    return kClasses[static_cast<std::size_t>(seasons - 1)];
}

// Columns are read by number, so the numbers here must change together with kRosterColumns.
Result<RosterRow> read_roster_row(const Stmt& s, std::int64_t year) {
    RosterRow r;
    r.id = TP_TRY(s.get<std::int64_t>(0));
    r.first_name = TP_TRY(s.get<std::string>(1));
    r.last_name = TP_TRY(s.get<std::string>(2));
    const auto position = parse_position(TP_TRY(s.get<std::string>(3)));
    if (!position) return std::unexpected(Error::damaged(position.error()));
    r.position = *position;
    r.class_label = std::string(class_label(year, TP_TRY(s.get<std::int64_t>(4))));
    r.bats = TP_TRY(s.get<std::string>(5));
    r.throws = TP_TRY(s.get<std::string>(6));
    r.hometown = TP_TRY(s.get<std::string>(7));
    r.home_state = TP_TRY(s.get<std::string>(8));
    r.potential = TP_TRY(s.get<std::string>(9));
    // The position has to be parsed by now: it decides which rating set is read, and the overall
    // is worked out from both.
    r.ratings = TP_TRY(read_ratings(s, kRosterRatingColumn, r.position));
    r.ovr = overall_rating(r.position, r.ratings);
    return r;
}

Result<ProgramRoster> load_roster_rows(Sql& db, std::int64_t program_id, std::int64_t year) {
    ProgramRoster out;
    {
        auto entry = TP_TRY(directory_entry(db, program_id));
        if (!entry)
            return std::unexpected(Error::damaged(fmt::format("no program {}", program_id)));
        out.program = std::move(*entry);
    }
    TP_TRY(check_player_statuses(db, program_id));
    Stmt s = TP_TRY(db.prepare(
        fmt::format("SELECT {} FROM players WHERE program_id = ?1 AND status = ?2 ORDER BY id",
                    kRosterColumns)));
    TP_TRY(s.bind(program_id, PlayerStatus::Rostered));
    while (TP_TRY(s.step()))
        out.rows.push_back(TP_TRY(read_roster_row(s, year)));
    // The query delivers the rows in id order, and the stable sort keeps that order for players
    // equal in position and overall.
    std::ranges::stable_sort(out.rows, [](const RosterRow& a, const RosterRow& b) {
        if (a.position != b.position) return a.position < b.position;
        return a.ovr > b.ovr;
    });
    return out;
}

void ratings_json(json::Value& object, std::string key, std::span<const std::int32_t> values) {
    json::Array list;
    list.reserve(values.size());
    for (std::int32_t x : values)
        list.emplace_back(x);
    object.add(std::move(key), json::Value(std::move(list)));
}

// The key is added even without a position, so a reader finds null and not a gap.
void position_field_json(json::Value& object, std::string key, std::optional<Position> value) {
    object.add(std::move(key), value ? json::Value(position_text(*value)) : json::Value());
}

// Keep the members in step with write_roster_row_members, which writes the same object to a
// stream.
json::Value roster_row_json(const RosterRow& r) {
    json::Value v = json::Object{};
    v.add("id", r.id);
    v.add("first_name", r.first_name);
    v.add("last_name", r.last_name);
    v.add("position", position_text(r.position));
    v.add("class", r.class_label);
    v.add("bats", r.bats);
    v.add("throws", r.throws);
    v.add("hometown", r.hometown);
    v.add("home_state", r.home_state);
    v.add("potential", r.potential);
    v.add("ovr", r.ovr);
    ratings_json(v, "ratings", r.ratings);
    return v;
}

// Expects an object already open in the writer and leaves it open.
void write_roster_row_members(json::Writer& out, const RosterRow& r) {
    out.member("id", r.id);
    out.member("first_name", r.first_name);
    out.member("last_name", r.last_name);
    out.member("position", position_text(r.position));
    out.member("class", r.class_label);
    out.member("bats", r.bats);
    out.member("throws", r.throws);
    out.member("hometown", r.hometown);
    out.member("home_state", r.home_state);
    out.member("potential", r.potential);
    out.member("ovr", r.ovr);
    out.key("ratings").begin_array();
    for (std::int32_t x : r.ratings)
        out.value(x);
    out.end_array();
}

}  // namespace tp
