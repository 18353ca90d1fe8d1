-- The programs a player has box lines under in a year, in place of the
-- player indexes on the lines themselves. A season inserts a quarter of a
-- million lines, and each one's index entry cost about as much as a tenth of
-- the season; this table takes a row a player and year. A player's lines of
-- a year are found through it: his programs, their games of the year (the
-- games' home and away indexes), then each game's line by its key.
CREATE TABLE player_box_years (
  player_id INTEGER NOT NULL,
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  PRIMARY KEY (player_id, year, program_id)
) STRICT, WITHOUT ROWID;
INSERT INTO player_box_years
SELECT b.player_id, g.year, b.program_id FROM batting_lines b JOIN games g ON g.id = b.game_id
UNION
SELECT l.player_id, g.year, l.program_id FROM pitching_lines l JOIN games g ON g.id = l.game_id
ORDER BY 1, 2, 3;
DROP INDEX batting_lines_player;
DROP INDEX pitching_lines_player;
