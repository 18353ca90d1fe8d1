// The preseason position board: every rostered player of a program with his
// overall at each position of his group (hitters or pitchers), where he is
// listed now, where he stood when the preseason opened and whether he has
// been trained this preseason; and moving one player of the user's program
// to another position of his group.
//
// `position_changes` remembers a moved player's opening position for the
// year. Its row is written by the first move away, kept through later moves
// and deleted by the move back, so a player who ends where he started leaves
// no trace. Training picks belong to the training area; here they only lock
// a player's position for the rest of the preseason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct BoardRow {
    std::int64_t id = 0;
    std::string name;  // first and last name
    std::string class_label;
    std::string potential;
    Position listed = Position::C;
    Position original = Position::C;   // where he stood when the preseason opened
    std::vector<std::int32_t> ovr_at;  // C to DH for hitters, SP and RP for pitchers
    bool trained = false;
};

// The board in roster order: position C to RP, then overall at it.
Result<std::vector<BoardRow>> build_position_board(Sql& db, std::int64_t program_id,
                                                   std::int64_t year);

json::Value position_board_json(const std::vector<BoardRow>& board);

// Lists a player of the user's program at `position` in one transaction and
// answers the board afterwards. A refusal changes nothing.
Result<std::vector<BoardRow>> relist_player(Db& db, std::int64_t player_id,
                                            std::string_view position);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> position_board_command(OpenSave& save);
Result<json::Value> relist_player_command(OpenSave& save, std::int64_t player_id,
                                          std::string position);

}  // namespace tp
