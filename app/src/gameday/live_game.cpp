/*
 * Keeps the user's game of the day as a record of actions rather than a stored position: a
 * live_games row holds the two sides and the actions, and each request replays them with the
 * save's seed to reach the current state. Starting a game inserts that row, each later action or
 * simulated stretch rewrites its actions, and a final result is stored in the same transaction
 * that deletes the row. Looking at the day writes nothing, whether or not the game has started.
 */
#include "gameday/live_game.hpp"

#include <fmt/format.h>

#include <tuple>
#include <utility>

#include "gameday/view_json.hpp"
#include "results/game_result.hpp"
#include "results/play_days.hpp"
#include "season/postseason.hpp"
#include "stats/open_year_sums.hpp"
#include "store/action_json.hpp"
#include "store/side_json.hpp"

namespace tp {

namespace {

constexpr std::string_view kNoGameToday = "no game today";
constexpr std::string_view kNotStarted = "the game hasn't started";
constexpr std::string_view kUnderWay = "the game is under way";
constexpr std::string_view kNoProgramToPlay = "choose a program first";
constexpr std::string_view kCoachNotOnStaff = "he isn't on your staff";

Error refusal(std::string_view text) {
    return Error::fixed(text);
}

// The result indexes the sides array, where 0 is away and 1 is home. It is 0 for every case but a
// home user, including a save without a program, so callers that need a program must check for one
// themselves.
std::uint8_t users_side(const GameRow& row, const ScheduledGame& game) {
    return row.user_program_id && game.home_id == *row.user_program_id ? 1 : 0;
}

// The game as it stands before its first pitch, at the user's first decision.
Result<LiveState> first_pitch(const GameRow& row, const ScheduledGame& game,
                              const std::array<Side, 2>& sides, std::uint8_t user_side) {
    // An empty action list makes the replay begin at the first pitch, and passing no new action
    // lets it run only as far as RunMode::Pause allows.
    LiveGame fresh{user_side, sides, {}};
    auto step =
        replay_live_game(row.seed, game.id, game.stage, fresh, std::nullopt, RunMode::Pause);
    if (!step) return std::unexpected(std::move(step.error()));
    return std::move(step->state);
}

// Today's game before it starts, with the user's pick on his side. A picked
// starter that the side does not start was not one of his pitchers.
Result<std::array<Side, 2>> picked_sides(Sql& db, const GameRow& row, const ScheduledGame& game,
                                         const Pregame& pick) {
    // Checked first because the pick below dereferences the user's program.
    if (!row.user_program_id) return std::unexpected(refusal(kNoProgramToPlay));
    auto sides =
        TP_TRY(build_game_sides(db, game, game.day, SidePick{*row.user_program_id, &pick}));
    if (pick.starter && sides[users_side(row, game)].starter.id != *pick.starter)
        return std::unexpected(refusal(kCoachNotOnStaff));
    return sides;
}

// Runs inside the caller's transaction, so a failure in any step leaves the live game as it was.
// The postseason is advanced last, when the result it may depend on is already stored.
Result<void> finish_live_game(Tx& w, const GameRow& row, const ScheduledGame& game,
                              const GameResult& result) {
    TP_TRY(store_game_result(w, game, result, KeepPlays::Yes));
    TP_TRY(w.execute("DELETE FROM live_games WHERE game_id = ?1", game.id));
    return advance_postseason(w, row);
}

}  // namespace

// Refuses with the same text whether the day has no slot for the user or the slot's game is not
// found in the current year. The started flag comes from the slot and decides which path the
// callers take.
Result<TodaysGame> todays_game(Sql& db, const GameRow& row) {
    const auto slot = TP_TRY(load_game_day(db, row));
    if (!slot) return std::unexpected(refusal(kNoGameToday));
    const auto game = TP_TRY(find_game(db, "id = ?1 AND year = ?2", slot->game_id, row.year));
    if (!game) return std::unexpected(refusal(kNoGameToday));
    return TodaysGame{slot->game_id, slot->started, *game};
}

// Both callers check that today's game has started before asking for its row.
Result<LiveGame> load_live_game(Sql& db, std::int64_t game_id) {
    using Row = std::tuple<std::int64_t, std::string, std::string>;
    const auto [user_side, sides, actions] = TP_TRY(db.one<Row>(
        "SELECT user_side, sides, actions FROM live_games WHERE game_id = ?1", game_id));
    return read_live_game(user_side, sides, actions);
}

// Takes one user action, or none when the game is only to be run on to the given stopping point.
Result<GameDayView> advance_live_game(Db& db, std::optional<Action> action, RunMode until) {
    const GameRow row = TP_TRY(load_game_row(db));
    const TodaysGame today = TP_TRY(todays_game(db, row));
    if (!today.started) return std::unexpected(refusal(kNotStarted));
    const LiveGame live = TP_TRY(load_live_game(db, today.game_id));

    // Replayed before the transaction opens, so an action the replay refuses returns with nothing
    // written.
    auto step = replay_live_game(row.seed, today.game_id, today.game.stage, live, action, until);
    if (!step) return std::unexpected(std::move(step.error()));

    // The view is read before the commit: an answer that fails to build
    // undoes the action instead of reporting an error for a stored one.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    // No result means the game goes on. The whole action list from the replay replaces the stored
    // one, so nothing is appended to the old text.
    if (!step->result) {
        TP_TRY(w.execute("UPDATE live_games SET actions = ?2 WHERE game_id = ?1", today.game_id,
                         actions_json(step->actions)));
    } else {
        TP_TRY(finish_live_game(w, row, today.game, *step->result));
    }
    // Read through the transaction, so after the last play it sees the result just stored. The
    // sides and the state come from memory, which matters because the live_games row may already
    // be deleted.
    GameDayView view =
        TP_TRY(build_game_day_view(w, row, today.game, live.sides, step->state, Started::Yes));
    TP_TRY(tx.commit());
    return view;
}

Result<GameDayView> game_day(Sql& db, const Pregame& pick) {
    const GameRow row = TP_TRY(load_game_row(db));
    const TodaysGame today = TP_TRY(todays_game(db, row));
    if (today.started) {
        // The pick means nothing once the game is under way.
        const LiveGame live = TP_TRY(load_live_game(db, today.game_id));
        // Replaying the stored actions with no new one rebuilds the current state; the resulting
        // action list is not written back.
        auto step = replay_live_game(row.seed, today.game_id, today.game.stage, live, std::nullopt,
                                     RunMode::Pause);
        if (!step) return std::unexpected(std::move(step.error()));
        return build_game_day_view(db, row, today.game, live.sides, step->state, Started::Yes);
    }
    // Before the start the sides are built afresh from the pick on every call, so trying another
    // starter or order leaves no trace in the save.
    const auto sides = TP_TRY(picked_sides(db, row, today.game, pick));
    const LiveState state =
        TP_TRY(first_pitch(row, today.game, sides, users_side(row, today.game)));
    return build_game_day_view(db, row, today.game, sides, state, Started::No);
}

Result<GameDayView> start_game(Db& db, const Pregame& pick) {
    const GameRow row = TP_TRY(load_game_row(db));
    const TodaysGame today = TP_TRY(todays_game(db, row));
    if (today.started) return std::unexpected(refusal(kUnderWay));

    // The pick is judged before anything is written: a refused pick leaves
    // the day unplayed. The day's other games never involve either side.
    TP_TRY(picked_sides(db, row, today.game, pick));

    // The rest of the day, the live game and its first view are one write.
    return in_playing_transaction(db, [&](Tx& w) -> Result<GameDayView> {
        TP_TRY(play_days(w, today.game.day));
        // Built a second time, now through the transaction and after the day's other games are
        // written. These are the sides that get stored and replayed from; the earlier ones served
        // only to judge the pick.
        const auto sides = TP_TRY(picked_sides(w, row, today.game, pick));
        const std::uint8_t user_side = users_side(row, today.game);
        // The sides are frozen here: later replays read them from this row instead of building
        // them from the rosters again. The empty list matches the state first_pitch computes
        // below.
        TP_TRY(w.execute(
            "INSERT INTO live_games (game_id, user_side, sides, actions) VALUES (?1, ?2, ?3, '[]')",
            today.game_id, std::int64_t{user_side}, sides_json(sides)));
        const LiveState state = TP_TRY(first_pitch(row, today.game, sides, user_side));
        return build_game_day_view(w, row, today.game, sides, state, Started::Yes);
    });
}

// Checks run from the program to the game to its owner, and the flag is written only when all
// pass.
Result<void> set_game_managed(Sql& db, const GameRow& row, std::int64_t game_id, bool on) {
    if (!row.user_program_id) return std::unexpected(refusal(kNoProgramToPlay));
    // Only unplayed games of the current year match, so a played game and an id from another year
    // both end in the refusal below.
    const auto game =
        TP_TRY(find_game(db, "id = ?1 AND year = ?2 AND home_runs IS NULL", game_id, row.year));
    if (!game) return std::unexpected(refusal("that game has been played"));
    if (game->home_id != *row.user_program_id && game->away_id != *row.user_program_id)
        return std::unexpected(refusal("that isn't your game"));
    // Only switching off is blocked, and only for the game now under way; when switching on, the
    // live game is not even looked up.
    if (!on && TP_TRY(live_game_id(db)) == game_id) return std::unexpected(refusal(kUnderWay));
    return db.execute("UPDATE games SET managed = ?2 WHERE id = ?1", game_id, on);
}

Result<json::Value> game_day_command(OpenSave& save, Pregame pick) {
    return game_day_view_to_json(TP_TRY(game_day(save.conn, pick)));
}

Result<json::Value> start_game_command(OpenSave& save, Pregame pick) {
    return game_day_view_to_json(TP_TRY(start_game(save.conn, pick)));
}

// Applies the action and then runs under the same mode as the opening replay, handing control back
// at a pause.
Result<json::Value> game_action_command(OpenSave& save, Action action) {
    const GameDayView view = TP_TRY(advance_live_game(save.conn, action, RunMode::Pause));
    return game_day_view_to_json(view);
}

// Sends no action of the user's; the caller's mode alone decides how far the game runs, and a run
// that reaches the end finishes the game as an action would.
Result<json::Value> game_sim_command(OpenSave& save, RunMode until) {
    const GameDayView view = TP_TRY(advance_live_game(save.conn, std::nullopt, until));
    return game_day_view_to_json(view);
}

}  // namespace tp
