// The season's phase machine: `advance` moves the save from one phase to the
// next, and once a year into the next year. The phase left must allow it;
// then the game row and every step the move triggers in the other areas are
// written in one transaction, so a save never stands between two phases.
// What each step does belongs to its own area; this file owns the order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/legacy/rushmore.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"

namespace tp {

// What every step of a move is handed, read before the move and never
// changed by it. Steps of the phase left read `leaving`, the row as read;
// steps of the phase entered read `entering`, the same row with the new
// phase. Both keep the year as read, also on the move into a new year.
struct Move {
    GameRow leaving;
    GameRow entering;

    std::int64_t year() const { return leaving.year; }
};

// Mount Rushmore's ranking as of the season being closed, every scope's
// players best first: the one result a step hands on to a later step of the
// same move (the boosters').
using RushmoreChanges = RushmoreRanking;

// One step of a move. It writes inside the move's transaction through `Tx`,
// which cannot begin or commit one of its own. Steps talk to each other only
// through the rows they write, but for the one hand-on above: a step either
// runs, hands the changes on, or takes them.
struct MoveStep {
    std::string_view name;
    Result<void> (*run)(Tx& tx, const Move& move) = nullptr;
    Result<RushmoreChanges> (*hands_rushmore)(Tx& tx, const Move& move) = nullptr;
    Result<void> (*takes_rushmore)(Tx& tx, const Move& move,
                                   const RushmoreChanges& changes) = nullptr;
};

// The steps of the move out of `from`: first those of the phase left, then
// those of the phase entered.
struct PhaseMove {
    Phase from = Phase::Preseason;
    std::span<const MoveStep> leaving;
    std::span<const MoveStep> entering;
};

// The nine moves, in phase order.
std::span<const PhaseMove> phase_moves();

// Why the phase may not be left yet, as the player reads it; phases that can
// always be left have none.
std::optional<std::string_view> advance_refusal(Phase phase);

// Moves the save on by one phase. The new year's schedule is made after the
// move has committed; should that fail, the move stays, the failure is
// logged and the move answered as made. Leaving the preseason or the
// regular season makes a missing schedule first, and is refused when it
// cannot be made: no season starts or closes without its games.
Result<void> advance_phase(Db& db);
// The same with other moves, for tests.
Result<void> advance_phase(Db& db, std::span<const PhaseMove> moves);

// The move as a command. A new year whose schedule or rankings failed after
// the move is marked on the open save, for `make_unmade_year`.
Result<json::Value> advance_command(OpenSave& save);

// Runs before every command on the open save: a new year that `advance` left
// without its schedule or rankings gets them first, as opening the save would
// make them; when they still cannot be made, the answer says so and the
// command does not run.
Result<void> make_unmade_year(OpenSave& save);

// Signing day's last call: the staff signs the rest and the class closes.
Result<json::Value> finish_signing_command(OpenSave& save);

// The computer programs do their recruiting week and the calendar moves on.
Result<json::Value> end_recruiting_week_command(OpenSave& save);

// The user's signings of a signing-day wave: {"game": ..., "report": ...}.
Result<json::Value> sign_recruits_command(OpenSave& save, std::vector<std::int64_t> recruit_ids);

}  // namespace tp
