// The user's recruiting pitches, from the checks before a pitch to its row.
#include "recruiting/week/pitches.hpp"

#include <tuple>
#include <utility>

#include "recruiting/week/pitch_standing.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

json::Value range_json(PitchRange range) {
    json::Value out = json::Object{};
    out.add("min", range.min);
    out.add("max", range.max);
    return out;
}

json::Value pitch_card_json(const PitchCard& card) {
    json::Value out = json::Object{};
    out.add("cost", range_json(card.cost));
    out.add("effect", range_json(card.effect));
    return out;
}

// The user's program, for the commands that play a pitch on; a save without
// one has nothing to pitch for.
Result<std::int64_t> pitching_program(Sql& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::no_save());
    return *game.user_program_id;
}

// The pitch as the dialog draws it, with where the program stands in a world
// read before any write, so the answer cannot fail once the pitch has moved.
json::Value pitch_answer(const PitchState& pitch, RecruitingWorld world, std::int64_t program,
                         bool counted) {
    json::Value out = pitch_state_json(pitch);
    out.add("standing",
            pitch_standing_json(pitch_standing(std::move(world), pitch, program, counted)));
    return out;
}

}  // namespace

Result<std::uint32_t> coach_pitches_used(Sql& db, std::int64_t year, std::int32_t week,
                                         std::int64_t coach_id) {
    return db.one<std::uint32_t>(
        "SELECT COUNT(*) FROM recruit_pitches WHERE year = ?1 AND week = ?2 AND coach_id = ?3",
        year, week, coach_id);
}

Result<std::uint32_t> weekly_pitch_allowance(Sql& db, std::int64_t program_id,
                                             std::int64_t recruiting, CoachRole role) {
    const bool head = role == CoachRole::Head;
    const std::int64_t budget =
        head ? TP_TRY(load_budget_allocation(db, program_id)).recruiting : 0;
    return pitch_allowance(recruiting, head, budget);
}

Result<std::optional<std::int64_t>> class_recruit_stars(Sql& db, std::int64_t recruit_id,
                                                        std::int64_t class_year) {
    return db.maybe<std::int64_t>(
        "SELECT stars FROM players WHERE id = ?1 AND hs_class = ?2 AND stars IS NOT NULL",
        recruit_id, class_year);
}

Result<bool> already_pitched(Sql& db, std::int64_t year, std::int32_t week, std::int64_t recruit_id,
                             std::int64_t program_id) {
    return db.one<bool>(
        "SELECT EXISTS (SELECT 1 FROM recruit_pitches WHERE year = ?1 AND week = ?2 "
        "AND recruit_id = ?3 AND program_id = ?4)",
        year, week, recruit_id, program_id);
}

Result<PitchState> prepare_pitch(Sql& db, std::int64_t recruit_id, std::int64_t coach_id) {
    // 1-2. Where the season stands: pitches belong to the four pitching weeks.
    const auto [game, week] = TP_TRY(calendar_for(db, RecruitingAct::Pitch));

    // 3. Only the user's program pitches by hand.
    if (!game.user_program_id) return std::unexpected(Error::fixed(kChooseProgram));
    const std::int64_t program = *game.user_program_id;

    // 4. The coach: only a missing row is "no such coach"; a failing read is a fault.
    using CoachRow = std::tuple<std::optional<std::int64_t>, std::int64_t, CoachRole>;
    const auto coach = TP_TRY(db.maybe<CoachRow>(
        "SELECT program_id, recruiting, role FROM coaches WHERE id = ?1", coach_id));
    if (!coach) return std::unexpected(Error::fixed(kNoSuchCoach));
    const auto& [coach_program, recruiting, role] = *coach;

    // 5. A coach without a program, or of another one, is not the user's to send.
    if (coach_program != program) return std::unexpected(Error::fixed(kNotOnStaff));

    // 6. His pitches this week.
    const std::uint32_t used = TP_TRY(coach_pitches_used(db, game.year, week, coach_id));
    const std::uint32_t allowance = TP_TRY(weekly_pitch_allowance(db, program, recruiting, role));
    if (used >= allowance) return std::unexpected(Error::fixed(kNoPitchesLeft));

    // 7. The recruit must be of this year's class.
    const auto stars = TP_TRY(class_recruit_stars(db, recruit_id, game.year));
    if (!stars) return std::unexpected(Error::fixed(kNotInClass));

    // 8. The program's standing sets how open he is to it.
    const std::int64_t prestige =
        TP_TRY(db.one<std::int64_t>("SELECT prestige FROM programs WHERE id = ?1", program));

    // 9. One pitch a week per recruit and program.
    if (TP_TRY(already_pitched(db, game.year, week, recruit_id, program)))
        return std::unexpected(Error::fixed(kAlreadyPitched));

    // 10-13. The pitch, dealt from the recruit's seed of the week.
    return start_pitch(game.seed, game.year, week, recruit_id, coach_id, recruiting,
                       pitch_receptiveness(*stars, prestige));
}

Result<void> record_pitch(Sql& db, PitchState& pitch, std::int64_t program_id) {
    if (pitch.pitch.status == PitchStatus::Open || pitch.recorded) return {};
    const bool busted = pitch.pitch.status == PitchStatus::Busted;
    TP_TRY(db.execute(
        "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        pitch.year, pitch.week, pitch.recruit_id, program_id, pitch.coach_id,
        pitch_result(pitch.pitch), busted));
    pitch.recorded = true;
    return {};
}

json::Value pitch_state_json(const PitchState& state) {
    const Pitch& pitch = state.pitch;
    const bool open = pitch.status == PitchStatus::Open;
    json::Value out = json::Object{};
    out.add("recruit_id", state.recruit_id);
    out.add("coach_id", state.coach_id);
    out.add("budget", pitch.budget);
    out.add("remaining", pitch.remaining);
    out.add("gained", pitch.gained);
    out.add("status", pitch_status_text(pitch.status));
    if (open) {
        json::Array hand;
        for (const PitchCard& card : pitch.hand) {
            json::Value c = pitch_card_json(card);
            c.add("bust", pitch_bust_chance(card, pitch.remaining));
            hand.push_back(std::move(c));
        }
        out.add("hand", std::move(hand));
    } else {
        out.add("hand", nullptr);
    }
    json::Array plays;
    for (const PitchPlay& play : pitch.plays) {
        json::Value p = json::Object{};
        p.add("card", pitch_card_json(play.card));
        p.add("cost", play.cost);
        p.add("effect", play.effect);
        plays.push_back(std::move(p));
    }
    out.add("plays", std::move(plays));
    out.add("result", open ? json::Value(nullptr) : json::Value(pitch_result(pitch)));
    return out;
}

Result<json::Value> pitch_start_command(OpenSave& save, std::int64_t recruit_id,
                                        std::int64_t coach_id) {
    std::optional<PitchState>& kept = user_pitch(save);
    // An open pitch is finished before another starts; asking for it again shows it.
    const bool again = kept && kept->pitch.status == PitchStatus::Open;
    if (again && kept->recruit_id != recruit_id) return std::unexpected(Error::fixed(kFinishPitch));
    PitchState pitch = again ? *kept : TP_TRY(prepare_pitch(save.conn, recruit_id, coach_id));
    const std::int64_t program = TP_TRY(pitching_program(save.conn));
    RecruitingWorld world = TP_TRY(load_recruiting_world(save.conn));
    kept = std::move(pitch);
    return pitch_answer(*kept, std::move(world), program, false);
}

Result<json::Value> pitch_play_command(OpenSave& save, std::optional<std::uint64_t> card) {
    const std::int64_t program = TP_TRY(pitching_program(save.conn));
    std::optional<PitchState>& kept = user_pitch(save);
    if (!kept) return std::unexpected(Error::fixed(kNoPitch));

    // The move is made on a copy: the kept pitch changes only once its row,
    // if it has just ended, is written, so a failed write can be retried.
    PitchState next = *kept;
    if (card) {
        if (!play_card(next.pitch, *card, next.generator))
            return std::unexpected(Error::fixed(kPitchOver));
    } else {
        if (next.pitch.status != PitchStatus::Open)
            return std::unexpected(Error::fixed(kPitchOver));
        next.pitch.status = PitchStatus::Banked;
    }
    RecruitingWorld world = TP_TRY(load_recruiting_world(save.conn));
    const bool counted = next.recorded;
    TP_TRY(record_pitch(save.conn, next, program));
    kept = std::move(next);
    return pitch_answer(*kept, std::move(world), program, counted);
}

Result<json::Value> pitch_auto_command(OpenSave& save, std::int64_t recruit_id,
                                       std::int64_t coach_id) {
    std::optional<PitchState>& kept = user_pitch(save);
    if (kept && kept->pitch.status == PitchStatus::Open)
        return std::unexpected(Error::fixed(kFinishPitch));
    const std::int64_t program = TP_TRY(pitching_program(save.conn));
    PitchState pitch = TP_TRY(prepare_pitch(save.conn, recruit_id, coach_id));
    auto_play(pitch.pitch, pitch.generator);
    RecruitingWorld world = TP_TRY(load_recruiting_world(save.conn));
    TP_TRY(record_pitch(save.conn, pitch, program));
    kept = std::move(pitch);
    return pitch_answer(*kept, std::move(world), program, false);
}

Result<void> prune_closed_class_pitches(Tx& tx, std::int64_t year) {
    return tx.execute("DELETE FROM recruit_pitches WHERE year < ?1", year);
}

}  // namespace tp
