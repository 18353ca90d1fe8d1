// Reading roster rows.
#include "world/roster.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ratings.hpp"
#include "saves/game_row.hpp"
#include "types.hpp"

namespace tp {

std::string_view class_label(std::int64_t year, std::int64_t hs_class) {
    if (hs_class == year) return "IN";
    switch (year - hs_class - 1) {
        case 0:
            return "FR";
        case 1:
            return "SO";
        case 2:
            return "JR";
        case 3:
            return "SR";
        default:
            return "--";
    }
}

Result<std::vector<RosterRow>> load_roster_rows(Db& db, std::int64_t program_id,
                                                std::int64_t year) {
    if (!TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM programs WHERE id = ?1)", program_id)))
        return std::unexpected(Error::message(fmt::format("no program {}", program_id)));
    struct Sorted {
        int position;
        RosterRow row;
    };
    std::vector<Sorted> rows;
    Stmt s = TP_TRY(db.prepare(
        "SELECT id, first_name, last_name, position, hs_class, bats, throws, hometown, "
        "home_state, potential, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, "
        "stamina, fastball, offspeed, control, iq FROM players "
        "WHERE program_id = ?1 AND status = 'rostered' ORDER BY id"));
    TP_TRY(s.bind(program_id));
    while (TP_TRY(s.step())) {
        RosterRow r;
        r.id = TP_TRY(s.get<std::int64_t>(0));
        r.first_name = TP_TRY(s.get<std::string>(1));
        r.last_name = TP_TRY(s.get<std::string>(2));
        r.position = TP_TRY(s.get<std::string>(3));
        const auto position = parse_position(r.position);
        if (!position) return std::unexpected(Error::damaged(position.error()));
        r.class_label = std::string(class_label(year, TP_TRY(s.get<std::int64_t>(4))));
        r.bats = TP_TRY(s.get<std::string>(5));
        r.throws = TP_TRY(s.get<std::string>(6));
        r.hometown = TP_TRY(s.get<std::string>(7));
        r.home_state = TP_TRY(s.get<std::string>(8));
        r.potential = TP_TRY(s.get<std::string>(9));
        r.ratings = TP_TRY(read_ratings(s, 10, *position));
        r.ovr = overall_rating(*position, r.ratings);
        rows.push_back({static_cast<int>(*position), std::move(r)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Sorted& a, const Sorted& b) {
        if (a.position != b.position) return a.position < b.position;
        return a.row.ovr > b.row.ovr;
    });
    std::vector<RosterRow> out;
    out.reserve(rows.size());
    for (Sorted& r : rows)
        out.push_back(std::move(r.row));
    return out;
}

json::Value roster_row_json(const RosterRow& r) {
    json::Value v = json::Object{};
    v.add("id", r.id);
    v.add("first_name", r.first_name);
    v.add("last_name", r.last_name);
    v.add("position", r.position);
    v.add("class", r.class_label);
    v.add("bats", r.bats);
    v.add("throws", r.throws);
    v.add("hometown", r.hometown);
    v.add("home_state", r.home_state);
    v.add("potential", r.potential);
    v.add("ovr", r.ovr);
    json::Array ratings;
    for (std::int32_t x : r.ratings)
        ratings.emplace_back(x);
    v.add("ratings", json::Value(std::move(ratings)));
    return v;
}

}  // namespace tp
