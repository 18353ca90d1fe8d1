-- The box lines without their references to games, players and programs.
-- Only the day simulator writes them, from the schedule's game row it has
-- just updated and the sides it read from the rosters; the three lookups a
-- line, and the statement journal the references force on every multi-row
-- insert, were most of the cost of storing a season. Same columns, same
-- order, same checks.
CREATE TABLE batting_lines_new (
  game_id INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  position TEXT NOT NULL,
  pa INTEGER NOT NULL,
  ab INTEGER NOT NULL,
  r INTEGER NOT NULL,
  h INTEGER NOT NULL,
  doubles INTEGER NOT NULL,
  triples INTEGER NOT NULL,
  hr INTEGER NOT NULL,
  rbi INTEGER NOT NULL,
  bb INTEGER NOT NULL,
  so INTEGER NOT NULL,
  hbp INTEGER NOT NULL,
  sb INTEGER NOT NULL,
  cs INTEGER NOT NULL,
  sf INTEGER NOT NULL,
  entered TEXT,
  fo INTEGER NOT NULL DEFAULT 0,
  po INTEGER NOT NULL DEFAULT 0,
  a INTEGER NOT NULL DEFAULT 0,
  e INTEGER NOT NULL DEFAULT 0,
  oaa INTEGER NOT NULL DEFAULT 0,
  fld INTEGER NOT NULL DEFAULT 0,
  rng INTEGER NOT NULL DEFAULT 0,
  arm INTEGER NOT NULL DEFAULT 0,
  frm INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (game_id, player_id)
) STRICT, WITHOUT ROWID;
INSERT INTO batting_lines_new
SELECT game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles, triples, hr, rbi,
       bb, so, hbp, sb, cs, sf, entered, fo, po, a, e, oaa, fld, rng, arm, frm
FROM batting_lines ORDER BY game_id, player_id;
DROP TABLE batting_lines;
ALTER TABLE batting_lines_new RENAME TO batting_lines;

CREATE TABLE pitching_lines_new (
  game_id INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  outs INTEGER NOT NULL,
  bf INTEGER NOT NULL,
  pitches INTEGER NOT NULL,
  h INTEGER NOT NULL,
  r INTEGER NOT NULL,
  er INTEGER NOT NULL,
  bb INTEGER NOT NULL,
  so INTEGER NOT NULL,
  hbp INTEGER NOT NULL,
  hr INTEGER NOT NULL,
  decision TEXT CHECK (decision IS NULL OR decision = 'W' OR decision = 'L' OR decision = 'S'),
  def INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (game_id, player_id)
) STRICT, WITHOUT ROWID;
INSERT INTO pitching_lines_new
SELECT game_id, player_id, program_id, seq, outs, bf, pitches, h, r, er, bb, so, hbp, hr,
       decision, def
FROM pitching_lines ORDER BY game_id, player_id;
DROP TABLE pitching_lines;
ALTER TABLE pitching_lines_new RENAME TO pitching_lines;

-- A player's lines: his profile's season lines, game log and positions
-- played, and the game preview's hitting line.
CREATE INDEX batting_lines_player ON batting_lines (player_id);
-- A pitcher's lines: his profile's season lines, game log and roles.
CREATE INDEX pitching_lines_player ON pitching_lines (player_id);
