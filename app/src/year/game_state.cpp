// Computing the game-state record, step by step, from the save's tables.
#include "year/game_state.hpp"

#include <fmt/format.h>

#include <tuple>

#include "career/evaluations.hpp"
#include "engine/career/evaluation.hpp"
#include "engine/stage.hpp"
#include "recruiting/world/calendar.hpp"
#include "season/season_state.hpp"
#include "store/rules.hpp"
#include "store/universe_json.hpp"
#include "world/programs.hpp"
#include "world/staff.hpp"
#include "year/answer_state.hpp"

namespace tp {

// Works out whether the save may leave its current phase, gathers the game-state record from the
// tables, and turns it into JSON for the commands that answer with it. Loading reads the game row
// first, then fills the record from the other areas' readers, asking the same phase check that the
// move itself uses. Writing commands get the record through a callback that runs on their open
// transaction, so the answer includes changes not yet committed. Any failed read ends the load
// with its error, so no partly filled record is returned.
Result<bool> phase_can_advance(Sql& db, const GameRow& row) {
    switch (row.phase) {
        case Phase::Preseason:
            return row.user_program_id.has_value();
        case Phase::RegularSeason:
            // A regular game counts as unplayed while its home_runs is NULL, so one such row holds
            // the phase. With no regular games at all the test also passes; move_on makes sure the
            // games exist before asking.
            return !TP_TRY(
                db.one<bool>("SELECT EXISTS (SELECT 1 FROM games WHERE year = ?1 AND stage = ?2 "
                             "AND home_runs IS NULL)",
                             row.year, Stage::Regular));
        case Phase::Postseason:
            return TP_TRY(final_champion(db, row.year)).has_value();
        case Phase::PostseasonWrap: {
            if (!row.user_program_id) return true;
            const auto coach = TP_TRY(head_coach_id(db, *row.user_program_id));
            if (!coach) return true;
            // A coach may have no evaluation for the year, which is no error: the empty result
            // leaves the phase free to end.
            const auto evaluation = TP_TRY((db.maybe<std::tuple<std::int64_t, EvaluationOutcome>>(
                "SELECT program_id, outcome FROM evaluations WHERE coach_id = ?1 AND year = ?2",
                *coach, row.year)));
            if (!evaluation) return true;
            const auto& [program, outcome] = *evaluation;
            // Only a firing by the program the user still holds blocks the move. Fired by program
            // 12 while user_program_id is 12 gives false; once user_program_id is 30, the same
            // evaluation gives true.
            return !(outcome == EvaluationOutcome::Fired && program == *row.user_program_id);
        }
        case Phase::Recruiting:
            return calendar_allows(row.phase, TP_TRY(load_recruiting_week(db)),
                                   RecruitingAct::LeavePhase);
        case Phase::ProgramInvestment:
        case Phase::RosterAttrition:
        case Phase::ClassRankings:
        case Phase::Development:
            return true;
    }
    return true;
}

Result<GameState> load_game_state(std::string_view save_id, Sql& db) {
    using Head =
        std::tuple<std::string, std::int64_t, std::string, std::optional<std::int64_t>, bool>;
    const auto head = TP_TRY(db.maybe<Head>(
        "SELECT name, year, phase, user_program_id, transfers_enabled FROM game WHERE id = 1"));
    if (!head) return std::unexpected(Error::damaged("missing game row"));
    const auto& [name, year, phase_name, user_program_id, transfers_enabled] = *head;

    const GameRow row = TP_TRY(load_game_row(db));
    GameState s;
    // Without an open day the week stays empty as well. Days 0 to 6 give week 1, and day 13 gives
    // 13 / 7 + 1 = 2.
    s.next_day = TP_TRY(next_open_day(db, year));
    s.naming = TP_TRY(load_naming(db));
    s.save_id = std::string(save_id);
    s.name = name;
    s.year = year;
    s.phase = row.phase;
    s.user_program_id = user_program_id;
    s.transfers_enabled = transfers_enabled;
    // Day numbers are never negative, so the quotient rounds down.
    if (s.next_day) s.week = *s.next_day / 7 + 1;
    s.can_advance = TP_TRY(phase_can_advance(db, row));
    s.recruiting_week = TP_TRY(load_recruiting_week(db));
    // Derived from the week just loaded, so it must come after that read; the stage would
    // otherwise be named from the default week 0.
    s.recruiting_stage = recruiting_stage(s.recruiting_week);
    s.signing_wave = TP_TRY(load_signing_wave(db));
    s.game_day = TP_TRY(load_game_day(db, row));
    s.standing = TP_TRY(postseason_standing(db, row));
    s.promotion = TP_TRY(load_rules(db)).promotion;
    return s;
}

json::Value game_state_json(const GameState& s) {
    json::Value v = json::Object{};
    v.add("naming", serialize_naming(s.naming));
    v.add("save_id", s.save_id);
    v.add("name", s.name);
    v.add("year", s.year);
    v.add("phase", phase_text(s.phase));
    v.add("user_program_id", s.user_program_id);
    v.add("transfers_enabled", s.transfers_enabled);
    v.add("next_day", s.next_day);
    v.add("week", s.week);
    v.add("can_advance", s.can_advance);
    v.add("recruiting_week", s.recruiting_week);
    v.add("recruiting_stage", std::string(recruiting_stage_text(s.recruiting_stage)));
    v.add("signing_wave", s.signing_wave);
    if (s.game_day) {
        json::Value slot = json::Object{};
        slot.add("game_id", s.game_day->game_id);
        slot.add("started", s.game_day->started);
        v.add("game_day", std::move(slot));
    } else {
        // The key is written as null rather than left out, so readers find game_day in every
        // answer.
        v.add("game_day", nullptr);
    }
    if (s.standing)
        v.add("standing", standing_text(*s.standing));
    else
        v.add("standing", nullptr);
    // std::uint8_t is a character type on the usual platforms; widening it makes the value go in
    // as a plain number.
    v.add("promotion", unsigned{s.promotion});
    return v;
}

Result<json::Value> game_state_command(OpenSave& save) {
    return game_state_json(TP_TRY(load_game_state(save.save_id, save.conn)));
}

// The callback holds references, not copies: both the save and the state must outlive it. The
// commands here keep the state as a local and run the callback within the same call.
BeforeCommit read_game_state_into(const OpenSave& save, json::Value& state) {
    return [&save, &state](Tx& tx) -> Result<void> {
        state = game_state_json(TP_TRY(load_game_state(save.save_id, tx)));
        return {};
    };
}

Result<json::Value> choose_program_command(OpenSave& save, std::int64_t program_id,
                                           std::string first_name, std::string last_name,
                                           std::int32_t recruiting, std::int32_t scouting,
                                           std::int32_t development) {
    json::Value state;
    // The state is filled only when the callback runs, so it is returned only after choose_program
    // has succeeded; an error leaves through TP_TRY first.
    TP_TRY(choose_program(save.conn,
                          {program_id, std::move(first_name), std::move(last_name), recruiting,
                           scouting, development},
                          read_game_state_into(save, state)));
    return state;
}

}  // namespace tp
