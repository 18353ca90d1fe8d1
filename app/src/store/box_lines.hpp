// Where a player's box lines of a year are found. `player_box_years` names
// the programs he has lines under that year; their games come through the
// games' home and away indexes, and each game's line by its key. A statement
// reads them as
//   FROM player_box_years y CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES ")
//   CROSS JOIN batting_lines b ON b.game_id = g.id AND b.player_id = y.player_id
//     AND b.program_id = y.program_id
// the CROSS JOINs keeping that order, which the planner would not choose.
#pragma once

#define TP_PLAYER_YEAR_GAMES                                               \
    "SELECT id FROM games WHERE home_id = y.program_id AND year = y.year " \
    "UNION ALL SELECT id FROM games WHERE away_id = y.program_id AND year = y.year"
