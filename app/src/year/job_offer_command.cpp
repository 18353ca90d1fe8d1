#include "year/job_offer_command.hpp"

#include "career/accept_offer.hpp"
#include "year/game_state.hpp"

namespace tp {

Result<json::Value> accept_offer_command(OpenSave& save, std::int64_t program_id) {
    TP_TRY(accept_offer(save.conn, program_id));
    return game_state_json(TP_TRY(load_game_state(save.save_id, save.conn)));
}

}  // namespace tp
