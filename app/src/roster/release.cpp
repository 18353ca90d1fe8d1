// Releasing players.
#include "roster/release.hpp"

#include "store/game_row.hpp"
#include "world/people.hpp"

namespace tp {

Result<void> release_player(Db& db, std::int64_t player_id) {
    // The phase is read in the same transaction as the update it allows.
    auto tx = TP_TRY(Transaction::begin(db));
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::RosterAttrition)
        return std::unexpected(Error::fixed("players can only be released during roster turnover"));
    // Without a chosen program the NULL matches nobody.
    TP_TRY(db.execute(
        "UPDATE players SET status = ?3 WHERE id = ?1 AND program_id = ?2 "
        "AND status = ?4",
        player_id, game.user_program_id, PlayerStatus::Departed, PlayerStatus::Rostered));
    if (db.changes() == 0) return std::unexpected(Error::fixed("that player isn't on your roster"));
    return tx.commit();
}

Result<json::Value> release_player_command(OpenSave& save, std::int64_t player_id) {
    TP_TRY(release_player(save.conn, player_id));
    return json::Value(nullptr);
}

}  // namespace tp
