// Filing scouting reports for the user's program.
#include "recruiting/week/scouting.hpp"

#include <algorithm>
#include <tuple>

#include "engine/world/generation.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/game_row.hpp"

namespace tp {

std::uint32_t scouting_allowance(std::int64_t scouting, bool head_coach,
                                 std::int64_t recruiting_budget) {
    // Whole-number division puts the steps at 34 and 68: a rating of 33 gives 1 report, 67 gives
    // 2, and 68 up to the clamp at 100 gives 3.
    const std::int64_t base = 1 + std::clamp<std::int64_t>(scouting, 0, 100) / 34;
    // A head coach's budget of $400,000 adds 2, and from $900,000 the bonus stays at 6. A negative
    // budget counts as zero, so it can't eat into the base.
    const std::int64_t bonus =
        head_coach
            ? std::min<std::int64_t>(std::max<std::int64_t>(recruiting_budget, 0) / 150'000, 6)
            : 0;
    // The sum lies between 1 and 9, so the narrowing loses nothing.
    return static_cast<std::uint32_t>(base + bonus);
}

Result<std::vector<ScoutSlot>> staff_scouting(Sql& db, std::optional<std::int64_t> program_id,
                                              std::int64_t year, std::int32_t week) {
    const std::int64_t budget =
        program_id ? TP_TRY(load_budget_allocation(db, *program_id)).recruiting : 0;
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, CoachRole>;
    // Used reports are counted from the rows by coach, year and week, not by program, so every
    // report he filed this week uses up his allowance, whichever program it names.
    const auto rows = TP_TRY(db.all<Row>(
        "SELECT c.id, c.scouting, "
        "(SELECT COUNT(*) FROM scouting_reports s WHERE s.coach_id = c.id AND s.year = ?2 "
        "AND s.week = ?3), c.role "
        "FROM coaches c WHERE c.program_id = ?1 ORDER BY c.id",
        program_id, year, week));
    std::vector<ScoutSlot> slots;
    slots.reserve(rows.size());
    for (const auto& [coach, scouting, used, role] : rows)
        slots.push_back({coach, static_cast<std::uint32_t>(std::max<std::int64_t>(used, 0)),
                         scouting_allowance(scouting, role == CoachRole::Head, budget)});
    return slots;
}

std::optional<ScoutSlot> pick_scout(std::span<const ScoutSlot> slots) {
    std::optional<ScoutSlot> best;
    for (const ScoutSlot& slot : slots) {
        // Skipping used-up coaches also keeps the unsigned subtraction below from wrapping when
        // `used` is above `max`.
        if (slot.used >= slot.max) continue;
        // With 2, 3 and 3 reports left, `>=` lets the third slot replace the second; in the
        // staff's order that is the higher coach id.
        if (!best || slot.max - slot.used >= best->max - best->used) best = slot;
    }
    return best;
}

Result<void> scout_recruit(Sql& db, std::int64_t recruit_id) {
    // 1-3. Reports are filed in the pitching weeks, for the user's program.
    const auto [game, week] = TP_TRY(calendar_for(db, RecruitingAct::Pitch));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kChooseProgram));
    const std::int64_t program = *game.user_program_id;

    // 4. Only a recruit of the open class can be scouted, so no report is spent on anyone else.
    if (!TP_TRY(class_recruit_stars(db, recruit_id, game.year)))
        return std::unexpected(Error::fixed(kNotInClass));

    // 5. A recruit already scouted stays scouted.
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM scouting_reports WHERE recruit_id = ?1 "
                            "AND program_id = ?2)",
                            recruit_id, program)))
        return {};

    // 6. The coach with the most scouting left files it.
    const auto slots = TP_TRY(staff_scouting(db, program, game.year, week));
    // Reached only for an unscouted recruit, so asking again for a scouted one succeeds even when
    // the staff has no reports left.
    const auto scout = pick_scout(slots);
    if (!scout) return std::unexpected(Error::fixed(kNoScoutingLeft));
    // This row is itself the spent report: the next `staff_scouting` counts it under the same year
    // and week, with no separate tally to update.
    return db.execute(
        "INSERT INTO scouting_reports (recruit_id, program_id, coach_id, year, week) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        recruit_id, program, scout->coach_id, game.year, week);
}

// The answer is null both for a new report and for a recruit already scouted; a refusal comes back
// as the error.
Result<json::Value> scout_command(OpenSave& save, std::int64_t recruit_id) {
    TP_TRY(scout_recruit(save.conn, recruit_id));
    return json::Value(nullptr);
}

}  // namespace tp
