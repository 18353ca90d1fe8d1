/*
 * Returns the game state that read_game_state_into is given to fill, or the error when
 * accept_offer fails.
 */
#include "year/job_offer_command.hpp"

#include "career/accept_offer.hpp"
#include "year/answer_state.hpp"
#include "year/game_state.hpp"

namespace tp {

Result<json::Value> accept_offer_command(OpenSave& save, std::int64_t program_id) {
    json::Value state;
    TP_TRY(accept_offer(save.conn, program_id, read_game_state_into(save, state)));
    return state;
}

}  // namespace tp
