// The recruiting calendar as one declared machine: the stages of a
// recruiting year as the game row's week holds them, the command that moves
// each stage on, what each stage allows and the refusal of what it does
// not. The commands ask here before they act, and every write of the week
// and the wave goes through here; the weeks' numbers are the engine's
// (engine/recruiting/calendar.hpp). What a pitch or a wave does is not the
// calendar's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/recruiting/calendar.hpp"
#include "engine/words.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// The stages in calendar order.
enum class RecruitingStage : std::uint8_t {
    Closed,    // no class open
    Pitching,  // the four pitching weeks
    Signing,   // signing day and its waves
    Done,      // the class closed; the phase may be left
};

// The stages' words, as the game state names them to the interface.
inline constexpr std::array<std::string_view, 4> kRecruitingStageTexts = {"closed", "pitching",
                                                                          "signing", "done"};
static_assert(words_fit<RecruitingStage>(kRecruitingStageTexts));

constexpr std::string_view recruiting_stage_text(RecruitingStage stage) {
    return kRecruitingStageTexts[static_cast<std::size_t>(stage)];
}

// What the recruiting commands ask to do.
enum class RecruitingAct : std::uint8_t {
    Pitch,       // pitches, scouting reports and the automatic week
    EndWeek,     // the computer programs' week
    Sign,        // a wave of signings, or signing run to the close
    LeavePhase,  // the move out of the recruiting phase
};

inline constexpr std::string_view kWeeksOver = "recruiting weeks are over";
inline constexpr std::string_view kSigningNotOpen = "signing isn't open";

// One stage: the weeks it spans, the command that moves it on to the next
// stage, and the acts it allows (a bit an act).
struct CalendarStage {
    RecruitingStage stage;
    std::int32_t first_week;
    std::int32_t last_week;
    std::string_view moved_on_by;
    RecruitingStage next;
    std::uint8_t allows;
};

constexpr std::uint8_t act_bit(RecruitingAct act) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(act));
}

// Entering the phase opens week one; each week's end moves to the next and
// the end of the last opens signing day; the waves run until the user must
// choose, and the last closes the class; entering development clears the
// calendar for the next year.
inline constexpr std::array<CalendarStage, 4> kRecruitingCalendar = {{
    {RecruitingStage::Closed, 0, 0, "advance", RecruitingStage::Pitching, 0},
    {RecruitingStage::Pitching, kFirstPitchingWeek, kLastPitchingWeek, "end_recruiting_week",
     RecruitingStage::Signing, act_bit(RecruitingAct::Pitch) | act_bit(RecruitingAct::EndWeek)},
    {RecruitingStage::Signing, kSigningWeek, kSigningWeek, "sign_recruits, finish_signing",
     RecruitingStage::Done, act_bit(RecruitingAct::Sign)},
    {RecruitingStage::Done, kRecruitingDoneWeek, kRecruitingDoneWeek, "advance",
     RecruitingStage::Closed, act_bit(RecruitingAct::LeavePhase)},
}};

// The stage of a stored week; a week the calendar never writes reads as
// closed.
RecruitingStage recruiting_stage(std::int32_t week);

// Whether the stage allows the act, in the recruiting phase only.
bool calendar_allows(Phase phase, std::int32_t week, RecruitingAct act);

// The pitching weeks after `week`, one of them.
std::uint32_t pitching_weeks_left(std::int32_t week);

// The refusal of an act its stage does not allow; none for leaving the
// phase, whose refusal is the phase machine's.
std::string_view act_refusal(RecruitingAct act);

// The game row and the week, once the calendar allows the act; its refusal
// otherwise.
struct CalendarNow {
    GameRow game;
    std::int32_t week = 0;
};
Result<CalendarNow> calendar_for(Sql& db, RecruitingAct act);

// ---- The moves, each one statement in the caller's transaction ---------------

// The first pitching week of a newly opened class, no wave resolved.
Result<void> open_pitching_weeks(Tx& db);
// The end of a pitching week: the next one, or signing day after the last.
Result<void> move_to_next_week(Tx& db);
// One more signing wave resolved.
Result<void> count_signing_wave(Tx& db);
// The last wave closed the class.
Result<void> close_signing(Tx& db);
// Outside recruiting again, for next year's class.
Result<void> clear_recruiting_calendar(Tx& db);

}  // namespace tp
