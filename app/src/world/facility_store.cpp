// Facility and project readers.
#include "world/facility_store.hpp"

#include <string>
#include <tuple>

#include "lib/stored_range.hpp"

namespace tp {
namespace {

// Only a damaged row is ever found (?1..?5 the kinds' words, ?6 the top level).
constexpr std::string_view kOddFacility =
    "SELECT kind, level FROM facilities WHERE kind NOT IN (?1, ?2, ?3, ?4, ?5) "
    "OR level NOT BETWEEN 0 AND ?6 LIMIT 1";
// The markers in the query are numbered by hand. A sixth kind would need ?6 for its word and would
// push the level to ?7, both in the text and in the bind below.
static_assert(kFacilityKindCount == 5, "a kind added is one more word to look past");

}  // namespace

// The range is tested on the full 64-bit value, before it narrows. Cast first, a stored 257 would
// turn into 1 and pass.
Result<std::uint8_t> stored_facility_level(std::int64_t level) {
    return stored_within("facilities.level", level, std::uint8_t{0}, kMaxFacilityLevel);
}

Result<void> check_facility_rows(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kOddFacility));
    TP_TRY(s.bind(facility_word(FacilityKind::Stadium), facility_word(FacilityKind::Clubhouse),
                  facility_word(FacilityKind::Indoor), facility_word(FacilityKind::DevCenter),
                  facility_word(FacilityKind::Field), std::int64_t{kMaxFacilityLevel}));
    // No row means that all facilities are in order. A row that is found goes through the same
    // readers as the loads below, so its damage is reported in the same words: the kind first,
    // then the level.
    if (TP_TRY(s.step())) {
        TP_TRY(s.get<FacilityKind>(0));
        TP_TRY(stored_facility_level(TP_TRY(s.get<std::int64_t>(1))));
    }
    return {};
}

// Rows are sorted by the kind's stored word, not by its enum value. A position in one of these
// lists therefore says nothing about the kind, unlike in `load_facilities`.
Result<FacilitiesByProgram> load_facilities_by_program(Sql& db, std::int64_t year) {
    Stmt s = TP_TRY(db.prepare(
        "SELECT program_id, kind, level, opened_year FROM facilities ORDER BY program_id, kind"));
    FacilitiesByProgram out;
    while (TP_TRY(s.step())) {
        const auto kind = TP_TRY(s.get<FacilityKind>(1));
        const auto level = TP_TRY(stored_facility_level(TP_TRY(s.get<std::int64_t>(2))));
        // Opened in 2020 and read for 2024 gives age 4. Nothing is clamped, so a year before the
        // opening gives a negative age.
        const std::int64_t age = year - TP_TRY(s.get<std::int64_t>(3));
        out[TP_TRY(s.get<std::int64_t>(0))].push_back({kind, level, age});
    }
    return out;
}

Result<std::array<FacilityState, kFacilityKindCount>> load_facilities(Sql& db,
                                                                      std::int64_t program_id,
                                                                      std::int64_t year) {
    std::array<FacilityState, kFacilityKindCount> out;
    // Defaults go in first, so a kind without a row still carries its own name. Entries are later
    // overwritten by enum value, which needs `kFacilityKinds[i]` to be the kind with value i.
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        out[i] = {kFacilityKinds[i], 0, 0};
    // One row a kind: the kind is the key's.
    using Row = std::tuple<FacilityKind, std::int64_t, std::int64_t>;
    for (const auto& [kind, level, opened_year] : TP_TRY(db.all<Row>(
             "SELECT kind, level, opened_year FROM facilities WHERE program_id = ?1", program_id)))
        out[static_cast<std::size_t>(kind)] = {kind, TP_TRY(stored_facility_level(level)),
                                               year - opened_year};
    return out;
}

Result<std::array<std::pair<FacilityKind, std::uint8_t>, kFacilityKindCount>> load_facility_levels(
    Sql& db, std::int64_t program_id) {
    std::array<std::pair<FacilityKind, std::uint8_t>, kFacilityKindCount> out;
    for (std::size_t i = 0; i < kFacilityKindCount; ++i)
        out[i] = {kFacilityKinds[i], 0};
    // Going through `load_facilities` brings its damage checks along. The year 0 only affects the
    // ages, which are dropped here.
    for (const FacilityState& f : TP_TRY(load_facilities(db, program_id, 0)))
        out[static_cast<std::size_t>(f.kind)].second = f.level;
    return out;
}

Result<std::vector<FacilityKind>> projects_in_progress(Sql& db, std::int64_t program_id) {
    std::vector<FacilityKind> out;
    // The words are read as plain text, so a project of an unknown kind is skipped, where a
    // facility row of an unknown kind would fail the read.
    for (const std::string& word : TP_TRY(db.all<std::string>(
             "SELECT kind FROM projects WHERE program_id = ?1 AND done = 0", program_id)))
        if (const auto kind = parse_facility_kind(word)) out.push_back(*kind);
    return out;
}

}  // namespace tp
