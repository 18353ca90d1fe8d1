// Reading staff rows.
#include "world/staff.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace tp {

// Reads coaches, adds the counts worked out from their ratings and turns them into JSON.
// load_coaches puts the filter text straight into the query, with value bound as ?1 and the
// assistant role as ?2, so a filter may use both numbers. The order tests role = ?2, which is 1
// for assistants and 0 otherwise, so assistants come last, by id.
Result<std::vector<StaffRow>> load_coaches(Sql& db, std::string_view filter,
                                           std::optional<std::int64_t> value) {
    using Row = std::tuple<std::int64_t, std::string, CoachRole, std::int32_t, std::int32_t,
                           std::int32_t, std::int64_t>;
    const auto rows = TP_TRY(db.all<Row>(
        fmt::format("SELECT id, first_name || ' ' || last_name, role, recruiting, scouting, "
                    "development, salary FROM coaches WHERE {} ORDER BY role = ?2, id",
                    filter),
        value, CoachRole::Assistant));
    std::vector<StaffRow> out;
    out.reserve(rows.size());
    for (const auto& [id, name, role, recruiting, scouting, development, salary] : rows) {
        StaffRow r{id, name, role, recruiting, scouting, development, salary, 0, 0, 0, 0};
        // Whole division makes steps: recruiting 0 to 24 gives 2 pitches, 60 gives 4 and 100 gives
        // 6.
        r.pitches = std::clamp(recruiting, 0, 100) / 25 + 2;
        r.scouts = std::clamp(scouting, 0, 100) / 34 + 1;
        // This count has no upper limit, unlike the two above: development 60 gives 3 picks, 125
        // gives 6.
        r.picks = std::max(development, 0) / 25 + 1;
        out.push_back(std::move(r));
    }
    return out;
}

json::Value staff_row_json(const StaffRow& r) {
    json::Value v = json::Object{};
    v.add("id", r.id);
    v.add("name", r.name);
    v.add("role", coach_role_text(r.role));
    v.add("recruiting", r.recruiting);
    v.add("scouting", r.scouting);
    v.add("development", r.development);
    v.add("salary", r.salary);
    v.add("pitches", r.pitches);
    v.add("scouts", r.scouts);
    v.add("picks", r.picks);
    v.add("dev_change", r.dev_change);
    return v;
}

// Empty when no row matches; choose_program answers that as a damaged save.
Result<std::optional<std::int64_t>> head_coach_id(Sql& db, std::int64_t program_id) {
    return db.maybe<std::int64_t>("SELECT id FROM coaches WHERE program_id = ?1 AND role = ?2",
                                  program_id, CoachRole::Head);
}

}  // namespace tp
