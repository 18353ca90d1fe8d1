// Starting and completing facility projects.
#include "budget/projects.hpp"

#include <algorithm>
#include <string>

#include "budget/budget_view.hpp"
#include "engine/finance/booster_traits.hpp"
#include "lib/stored_range.hpp"
#include "store/game_row.hpp"
#include "world/facility_store.hpp"

namespace tp {
namespace {

// A project takes at most two seasons; the bound on its ready year keeps
// room past that.
constexpr std::int64_t kMostSeasonsAhead = 10;

// The phase check, the transaction and the answering view all come from budget_decision; this adds
// only the project itself. The lambda holds references to the arguments, which is fine because it
// runs before the call returns.
Result<json::Value> user_project(OpenSave& save, FacilityKind kind, ProjectChoice choice) {
    return budget_decision(save, [&](Tx& tx, std::int64_t program, std::int64_t year) {
        return start_facility_project(tx, program, year, kind, choice);
    });
}

}  // namespace

// Checks neither the phase nor whose program this is, since computer programs start projects this
// way too; for the user, budget_decision has done both.
Result<void> start_facility_project(Tx& db, std::int64_t program_id, std::int64_t year,
                                    FacilityKind kind, ProjectChoice choice) {
    // 1-3. Something to build on, and nothing under way.
    const auto levels = TP_TRY(load_facility_levels(db, program_id));
    // Indexed by the kind's enum value, so load_facility_levels must return its entries in the
    // order of FacilityKind.
    const std::uint8_t level = levels[static_cast<std::size_t>(kind)].second;
    const bool renovation = choice == ProjectChoice::Renovation;
    if (renovation && level == 0)
        return std::unexpected(Error::fixed("there's nothing to renovate"));
    if (!renovation && level >= kMaxFacilityLevel)
        return std::unexpected(Error::fixed("already at the top level"));
    const auto building = TP_TRY(projects_in_progress(db, program_id));
    // One open project per kind, whichever choice it was, so an upgrade and a renovation of the
    // same facility can't overlap.
    if (std::ranges::find(building, kind) != building.end())
        return std::unexpected(Error::fixed("already under construction"));

    // 4-5. Paid in full at the start.
    const std::uint8_t to_level = renovation ? level : static_cast<std::uint8_t>(level + 1);
    // An upgrade pays for the level it reaches: from level 2 it costs level_cost of 3, and from 0
    // it costs that of 1. A renovation is priced at the level it keeps.
    const std::int64_t cost =
        renovation ? renovation_cost(kind, level) : level_cost(kind, to_level);
    const std::int64_t seasons = renovation ? 1 : build_seasons(cost);
    const auto reserves =
        TP_TRY(db.one<std::int64_t>("SELECT reserves FROM programs WHERE id = ?1", program_id));
    // A cost equal to the reserves passes and leaves 0.
    if (cost > reserves) return std::unexpected(Error::fixed("not enough in reserves"));

    // 6-9. The project, the money, the books and the boosters who wanted it
    // (15 enthusiasm more, and now they hope for the postseason).
    TP_TRY(db.execute(
        "INSERT INTO projects (program_id, kind, to_level, cost, started_year, ready_year, "
        "renovation)\n         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        program_id, facility_word(kind), std::int64_t{to_level}, cost, year, year + seasons,
        renovation));
    TP_TRY(
        db.execute("UPDATE programs SET reserves = reserves - ?1 WHERE id = ?2", cost, program_id));
    // The year's books must be open by now, because an UPDATE that matches no row books nothing
    // and reports no error.
    TP_TRY(db.execute(
        "UPDATE budgets SET projects = projects + ?1 WHERE program_id = ?2 AND year = ?3", cost,
        program_id, year));
    // SQL reads the old row for each right-hand side, so met_wish receives the wish just met
    // although wish changes in the same statement. Enthusiasm stops at 100: 92 becomes 100, 60
    // becomes 75. A renovation meets the wish as well as an upgrade.
    return db.execute(
        "UPDATE boosters SET enthusiasm = MIN(100, enthusiasm + 15), wish = 'postseason', "
        "met_wish = wish, met_year = ?3\n         WHERE program_id = ?1 AND wish = ?2",
        program_id, wish_key(WishBuild{kind}), year);
}

// For 2030 the latest year accepted is 2040.
Result<std::int64_t> stored_ready_year(std::int64_t ready_year, std::int64_t year) {
    return stored_within("projects.ready_year", ready_year, std::int64_t{kFirstSeason},
                         year + kMostSeasonsAhead);
}

Result<std::uint8_t> stored_to_level(std::int64_t to_level) {
    return stored_within("projects.to_level", to_level, std::uint8_t{1}, kMaxFacilityLevel);
}

// A renovation takes the same path as an upgrade: its to_level equals the present level, so only
// opened_year moves and the facility's age starts again from 0.
Result<void> complete_projects(Tx& db, std::int64_t year) {
    // One query looks for an open project out of range, and stored_ready_year then words the
    // error. Both must keep the same bounds, since error() may be called only on a result that
    // failed.
    if (const auto odd = TP_TRY(db.maybe<std::int64_t>(
            "SELECT ready_year FROM projects WHERE done = 0 AND (ready_year < ?1 OR ready_year > "
            "?2) LIMIT 1",
            kFirstSeason, year + kMostSeasonsAhead)))
        return std::unexpected(stored_ready_year(*odd, year).error());
    TP_TRY(check_facility_rows(db));
    // Due projects are found by done = 0, so the facilities go first. The due
    // projects are gathered once, rather than looked for from every facility.
    TP_TRY(
        db.execute("UPDATE facilities SET opened_year = ?1, level = due.to_level\n"
                   "  FROM (SELECT program_id, kind, MAX(to_level) AS to_level FROM projects\n"
                   "        WHERE done = 0 AND ready_year <= ?1 GROUP BY program_id, kind) AS due\n"
                   " WHERE facilities.program_id = due.program_id AND facilities.kind = due.kind",
                   year));
    // Uses the same condition as the facilities update, so the projects closed are the ones just
    // applied.
    return db.execute("UPDATE projects SET done = 1 WHERE done = 0 AND ready_year <= ?1", year);
}

Result<json::Value> start_project_command(OpenSave& save, FacilityKind kind) {
    return user_project(save, kind, ProjectChoice::Upgrade);
}

Result<json::Value> renovate_command(OpenSave& save, FacilityKind kind) {
    return user_project(save, kind, ProjectChoice::Renovation);
}

}  // namespace tp

namespace tp::json {

// The type is checked first because as_string is meant for a string value; a number is refused by
// its type, an unknown word by the list of words.
Decoded<FacilityKind> Decode<FacilityKind>::read(const Value& v) {
    if (v.kind() != Kind::String) return std::unexpected(invalid_type(v, "string"));
    return variant_named<FacilityKind>(v.as_string(), kFacilityWords, v.end);
}

}  // namespace tp::json
