// The coaching carousel around Season Review: a coach's reputation, the
// programs standing without a head coach, the job offers made to the user at
// the season close, and the generated coaches every vacant program hires
// when Season Review is left. Which jobs a reputation reaches and who is
// generated is the engine's; this file reads and writes the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "base/error.hpp"
#include "engine/career/carousel.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// From his last five scores, wherever he coached; 0 for a coach never graded.
Result<double> coach_reputation(Sql& db, std::int64_t coach_id);

// Programs without a head coach with their current prestige, by program id.
Result<std::vector<OpenJob>> open_head_jobs(Sql& db);

// The year's offers to the head coach of the user's program; a program
// without a head coach is offered nothing. Writes inside the caller's
// transaction.
Result<void> job_offers_for_user(Tx& tx, const GameRow& game, std::int64_t user_program,
                                 OfferPass pass);

// Leaving Season Review of `game.year`: offers and invites not taken lapse,
// then every program without a head coach hires a generated one. Writes
// inside the caller's transaction.
Result<void> fill_head_vacancies(Tx& tx, const GameRow& game);

}  // namespace tp
