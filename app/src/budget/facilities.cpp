/*
 * Turns the stored facilities of all programs into per-program lists for a given year, replacing
 * each opening year with the facility's age.
 */
#include "budget/facilities.hpp"

#include <string>

namespace tp {

Result<std::map<std::int64_t, std::vector<FacilityState>>> load_facilities_by_program(
    Sql& db, std::int64_t year) {
    std::map<std::int64_t, std::vector<FacilityState>> by_program;
    Stmt s = TP_TRY(db.prepare(
        "SELECT program_id, kind, level, opened_year FROM facilities ORDER BY program_id, kind"));
    while (TP_TRY(s.step())) {
        const auto kind = parse_facility_kind(TP_TRY(s.get<std::string>(1)));
        if (!kind) continue;
        const auto level = static_cast<std::uint8_t>(TP_TRY(s.get<std::int64_t>(2)) & 0xff);
        const auto opened = TP_TRY(s.get<std::int64_t>(3));
        // The last field is an age: opened in 2027 and read for 2030, it is 3.
        by_program[TP_TRY(s.get<std::int64_t>(0))].push_back({*kind, level, year - opened});
    }
    return by_program;
}

}  // namespace tp
