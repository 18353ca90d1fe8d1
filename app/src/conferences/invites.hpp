// Conference invites to the user's program: made at a season close when the
// program won its conference (the last act of its coach's evaluation, for a
// coach who kept his job), and taken in Season Review. Which conferences
// invite and whom they send back is the engine's choice; the exit fee is
// the present conference's payout to the nearest 5,000 and is charged later
// by the budget, in instalments.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.hpp"
#include "engine/invites/conference_invites.hpp"
#include "lib/before_commit.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// Whether the program finished first in its conference in `year`; no
// season row reads as no title.
Result<bool> won_conference(Sql& db, std::int64_t program_id, std::int64_t year);

// The last season after which the program changed conference: `year` itself
// when it already sits elsewhere than where it played `year`; none when it
// never moved.
Result<std::optional<std::int64_t>> last_conference_move(Sql& db, std::int64_t program_id,
                                                         std::int64_t year);

// Every program as the invite choice sees it, by id.
Result<std::vector<InviteProgram>> load_invite_programs(Sql& db);

// The year's invites to `user_program`, all carrying the same exit fee.
Result<void> make_conference_invites(Tx& tx, const GameRow& game, std::int64_t user_program);

// Takes the open invite of this year from `conference_id`: the program and
// the invite's swap member trade conferences, the invite is accepted and the
// year's others declined. Refusals first, each writing nothing.
Result<void> accept_invite(Db& db, std::int64_t conference_id, const BeforeCommit& last = {});

}  // namespace tp
