// The postseason's bracket rows: writing a bracket with its seeds, the
// brackets of a national round, where a round's games are hosted, and the
// readers the bracket progress needs. Everything here writes inside the
// caller's transaction. When brackets are created and moved on is the
// postseason's (postseason.hpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/postseason/bracket.hpp"
#include "engine/postseason/field.hpp"
#include "engine/stage.hpp"
#include "lib/db.hpp"

namespace tp {

// The only writer of bracket and bracket-team rows: seeds 1, 2, ... in list
// order; the champion stays empty.
Result<void> create_bracket(Sql& db, std::int64_t year, Stage stage, std::int64_t number,
                            BracketFormat format, std::int32_t first_day,
                            const std::vector<std::int64_t>& teams);

// The latest day of the year that has a game.
Result<std::int32_t> last_scheduled_day(Sql& db, std::int64_t year);

// One row of "SELECT slot, home_id, away_id, home_runs, away_runs" over a
// bracket's games: played when both scores are stored, a tie going to the
// away side.
Result<BracketGame<std::int64_t>> read_bracket_game(const Stmt& row);

// The round's brackets, numbered 1, 2, ... in draw order, all starting on
// `first_day`. With `hosting` on, each regional and super regional puts a
// program that meets the standard at home where its seeds allow.
Result<void> create_round_brackets(Sql& db, std::int64_t year, NationalRound round,
                                   const std::vector<std::int64_t>& seeds, std::int32_t first_day,
                                   bool hosting);

// Seed 1 hosts when it meets the standard; otherwise seed 2 takes its place
// when it does; otherwise seed 1 hosts all the same.
Result<std::vector<std::int64_t>> seat_host(Sql& db, std::vector<std::int64_t> teams,
                                            NationalRound round);

// Whether the program's stadium and field meet the round's standard this year.
Result<bool> can_host(Sql& db, std::int64_t program_id, NationalRound round);

}  // namespace tp
