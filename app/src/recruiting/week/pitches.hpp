// The user's recruiting pitches: whether a coach may pitch a recruit this
// week, the set-up of the pitch, and its one row in `recruit_pitches` once it
// has ended. That row is the only lasting trace of a pitch: it raises the
// recruit's interest in the program and counts against the coach's weekly
// allowance. The pitch in progress lives only in the open save and goes with
// it; the card game itself belongs to the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/recruiting/pitch_state.hpp"
#include "engine/world/generation.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/game_row.hpp"

namespace tp {

// The refusals of a pitch, in the order they are checked; the first is the
// calendar's (kWeeksOver).
inline constexpr std::string_view kChooseProgram = "choose a program first";
inline constexpr std::string_view kNoSuchCoach = "no such coach";
inline constexpr std::string_view kNotOnStaff = "that coach isn't on your staff";
inline constexpr std::string_view kNoPitchesLeft = "that coach has no pitches left this week";
inline constexpr std::string_view kNotInClass = "not a recruit in this class";
inline constexpr std::string_view kAlreadyPitched = "already pitched this week";
// The refusals of the commands around a pitch.
inline constexpr std::string_view kFinishPitch = "finish the current pitch first";
inline constexpr std::string_view kNoPitch = "no pitch in progress";
inline constexpr std::string_view kPitchOver = "that pitch is over";

// A new open pitch of `coach_id` at `recruit_id` for the user's program, or
// the first refusal. Reads only.
Result<PitchState> prepare_pitch(Sql& db, std::int64_t recruit_id, std::int64_t coach_id);

// Writes an ended pitch's row once, for `program_id`, under the year and week
// it started in. An open or already recorded pitch writes nothing; a failed
// write leaves the pitch unrecorded.
Result<void> record_pitch(Sql& db, PitchState& pitch, std::int64_t program_id);

// The coach's pitches recorded in one week.
Result<std::uint32_t> coach_pitches_used(Sql& db, std::int64_t year, std::int32_t week,
                                         std::int64_t coach_id);

// A coach's pitches a week; only the head coach's counts the program's
// latest recruiting budget.
Result<std::uint32_t> weekly_pitch_allowance(Sql& db, std::int64_t program_id,
                                             std::int64_t recruiting, CoachRole role);

// A recruit's stars when he belongs to the class of `class_year`; none when
// he does not.
Result<std::optional<std::int64_t>> class_recruit_stars(Sql& db, std::int64_t recruit_id,
                                                        std::int64_t class_year);

Result<bool> already_pitched(Sql& db, std::int64_t year, std::int32_t week, std::int64_t recruit_id,
                             std::int64_t program_id);

json::Value pitch_state_json(const PitchState& pitch);

// Deletes the pitches of every class before `year`'s. A signed class's
// pitches are read by nothing; the open class's stay. Writes inside the
// caller's transaction.
Result<void> prune_closed_class_pitches(Tx& tx, std::int64_t year);

// Commands
Result<json::Value> pitch_start_command(OpenSave& save, std::int64_t recruit_id,
                                        std::int64_t coach_id);
Result<json::Value> pitch_play_command(OpenSave& save, std::optional<std::uint64_t> card);
Result<json::Value> pitch_auto_command(OpenSave& save, std::int64_t recruit_id,
                                       std::int64_t coach_id);

}  // namespace tp
