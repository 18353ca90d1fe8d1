/*
 * Passes accept_invite what read_game_state_into makes for a local state, and returns that state
 * only when the call succeeds.
 */
#include "year/invite_command.hpp"

#include "conferences/invites.hpp"
#include "year/answer_state.hpp"
#include "year/game_state.hpp"

namespace tp {

Result<json::Value> accept_invite_command(OpenSave& save, std::int64_t conference_id) {
    json::Value state;
    TP_TRY(accept_invite(save.conn, conference_id, read_game_state_into(save, state)));
    return state;
}

}  // namespace tp
