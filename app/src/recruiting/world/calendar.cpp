// The recruiting calendar's stages, checks and moves.
#include "recruiting/world/calendar.hpp"

namespace tp {

// The stages' week ranges don't overlap, so the first match is the only one. A week outside them
// all, such as a negative one, falls through to Closed, which allows no act.
RecruitingStage recruiting_stage(std::int32_t week) {
    for (const CalendarStage& s : kRecruitingCalendar)
        if (week >= s.first_week && week <= s.last_week) return s.stage;
    return RecruitingStage::Closed;
}

// The stage's value is used as the row index, so kRecruitingCalendar must keep its rows in enum
// order. Pitch is bit 1 and EndWeek bit 2, so the Pitching row allows 3; asking for Sign there
// tests 3 & 4, which is 0, and is refused.
bool calendar_allows(Phase phase, std::int32_t week, RecruitingAct act) {
    if (phase != Phase::Recruiting) return false;
    const auto stage = static_cast<std::size_t>(recruiting_stage(week));
    return (kRecruitingCalendar[stage].allows & act_bit(act)) != 0;
}

// Needs a week no later than kLastPitchingWeek: that week gives 0, and a later one would turn a
// negative difference into a huge unsigned count.
std::uint32_t pitching_weeks_left(std::int32_t week) {
    return static_cast<std::uint32_t>(kLastPitchingWeek - week);
}

std::string_view act_refusal(RecruitingAct act) {
    switch (act) {
        case RecruitingAct::Pitch:
        case RecruitingAct::EndWeek:
            return kWeeksOver;
        case RecruitingAct::Sign:
            return kSigningNotOpen;
        case RecruitingAct::LeavePhase:
            return {};
    }
    return {};
}

Result<CalendarNow> calendar_for(Sql& db, RecruitingAct act) {
    CalendarNow now{TP_TRY(load_game_row(db)), 0};
    now.week = TP_TRY(load_recruiting_week(db));
    if (!calendar_allows(now.game.phase, now.week, act))
        return std::unexpected(Error::fixed(act_refusal(act)));
    return now;
}

Result<void> open_pitching_weeks(Tx& db) {
    return db.execute("UPDATE game SET recruiting_week = ?1, signing_wave = 0 WHERE id = 1",
                      kFirstPitchingWeek);
}

// Adds one to whatever week is stored without looking at the stage, so the caller must have asked
// calendar_for first.
Result<void> move_to_next_week(Tx& db) {
    return db.execute("UPDATE game SET recruiting_week = recruiting_week + 1 WHERE id = 1");
}

Result<void> count_signing_wave(Tx& db) {
    return db.execute("UPDATE game SET signing_wave = signing_wave + 1 WHERE id = 1");
}

Result<void> close_signing(Tx& db) {
    return db.execute("UPDATE game SET recruiting_week = ?1 WHERE id = 1", kRecruitingDoneWeek);
}

Result<void> clear_recruiting_calendar(Tx& db) {
    return db.execute("UPDATE game SET recruiting_week = 0, signing_wave = 0 WHERE id = 1");
}

}  // namespace tp
