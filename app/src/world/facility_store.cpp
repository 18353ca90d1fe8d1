// Facility and project readers.
#include "world/facility_store.hpp"

#include <string>
#include <tuple>

namespace tp {

Result<FacilitiesByProgram> load_facilities_by_program(Sql& db, std::int64_t year) {
    Stmt s = TP_TRY(db.prepare(
        "SELECT program_id, kind, level, opened_year FROM facilities ORDER BY program_id, kind"));
    FacilitiesByProgram out;
    while (TP_TRY(s.step())) {
        const auto kind = parse_facility_kind(TP_TRY(s.get<std::string>(1)));
        if (!kind) continue;
        const auto level = static_cast<std::uint8_t>(TP_TRY(s.get<std::int64_t>(2)));
        const std::int64_t age = year - TP_TRY(s.get<std::int64_t>(3));
        out[TP_TRY(s.get<std::int64_t>(0))].push_back({*kind, level, age});
    }
    return out;
}

Result<std::array<FacilityState, kFacilityKindCount>> load_facilities(Sql& db,
                                                                      std::int64_t program_id,
                                                                      std::int64_t year) {
    std::array<FacilityState, kFacilityKindCount> out;
    std::array<bool, kFacilityKindCount> seen{};
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        out[i] = {kFacilityKinds[i], 0, 0};
    using Row = std::tuple<std::string, std::int64_t, std::int64_t>;
    for (const auto& [word, level, opened_year] :
         TP_TRY(db.all<Row>("SELECT kind, level, opened_year FROM facilities WHERE program_id = ?1",
                            program_id))) {
        const auto kind = parse_facility_kind(word);
        if (!kind) continue;
        const auto i = static_cast<std::size_t>(*kind);
        if (seen[i]) continue;  // the first row of a kind counts
        seen[i] = true;
        out[i] = {*kind, static_cast<std::uint8_t>(level), year - opened_year};
    }
    return out;
}

Result<std::array<std::pair<FacilityKind, std::uint8_t>, kFacilityKindCount>> load_facility_levels(
    Sql& db, std::int64_t program_id) {
    std::array<std::pair<FacilityKind, std::uint8_t>, kFacilityKindCount> out;
    std::array<bool, kFacilityKindCount> seen{};
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        out[i] = {kFacilityKinds[i], 0};
    using Row = std::tuple<std::string, std::int64_t>;
    for (const auto& [word, level] : TP_TRY(
             db.all<Row>("SELECT kind, level FROM facilities WHERE program_id = ?1", program_id))) {
        const auto kind = parse_facility_kind(word);
        if (!kind) continue;
        const auto i = static_cast<std::size_t>(*kind);
        if (seen[i]) continue;
        seen[i] = true;
        out[i].second = static_cast<std::uint8_t>(level);
    }
    return out;
}

Result<std::vector<FacilityKind>> projects_in_progress(Sql& db, std::int64_t program_id) {
    std::vector<FacilityKind> out;
    for (const std::string& word : TP_TRY(db.all<std::string>(
             "SELECT kind FROM projects WHERE program_id = ?1 AND done = 0", program_id)))
        if (const auto kind = parse_facility_kind(word)) out.push_back(*kind);
    return out;
}

}  // namespace tp
