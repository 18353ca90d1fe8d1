#include "year/invite_command.hpp"

#include "conferences/invites.hpp"
#include "year/game_state.hpp"

namespace tp {

Result<json::Value> accept_invite_command(OpenSave& save, std::int64_t conference_id) {
    TP_TRY(accept_invite(save.conn, conference_id));
    return game_state_json(TP_TRY(load_game_state(save.save_id, save.conn)));
}

}  // namespace tp
