-- The box lines without declared types or NOT NULL but on their key. Only
-- the day simulator writes them, binding a whole number to every count and
-- a fixed word or NULL to each text, so the checks proved nothing it does
-- not already guarantee; checking every column of every line was a tenth of
-- storing a season. The key's columns keep INTEGER: a lookup by a game's or
-- player's id uses the key only when the column compares as a number. Same
-- columns in the same order, the same defaults, the same key and the
-- decision's check; every row copied as it is.
CREATE TABLE batting_lines_new (
  game_id INTEGER,
  player_id INTEGER,
  program_id,
  slot,
  position,
  pa,
  ab,
  r,
  h,
  doubles,
  triples,
  hr,
  rbi,
  bb,
  so,
  hbp,
  sb,
  cs,
  sf,
  entered,
  fo DEFAULT 0,
  po DEFAULT 0,
  a DEFAULT 0,
  e DEFAULT 0,
  oaa DEFAULT 0,
  fld DEFAULT 0,
  rng DEFAULT 0,
  arm DEFAULT 0,
  frm DEFAULT 0,
  PRIMARY KEY (game_id, player_id)
) WITHOUT ROWID;
INSERT INTO batting_lines_new
SELECT game_id, player_id, program_id, slot, position, pa, ab, r, h, doubles, triples, hr, rbi,
       bb, so, hbp, sb, cs, sf, entered, fo, po, a, e, oaa, fld, rng, arm, frm
FROM batting_lines ORDER BY game_id, player_id;
DROP TABLE batting_lines;
ALTER TABLE batting_lines_new RENAME TO batting_lines;

CREATE TABLE pitching_lines_new (
  game_id INTEGER,
  player_id INTEGER,
  program_id,
  seq,
  outs,
  bf,
  pitches,
  h,
  r,
  er,
  bb,
  so,
  hbp,
  hr,
  decision CHECK (decision IS NULL OR decision = 'W' OR decision = 'L' OR decision = 'S'),
  def DEFAULT 0,
  PRIMARY KEY (game_id, player_id)
) WITHOUT ROWID;
INSERT INTO pitching_lines_new
SELECT game_id, player_id, program_id, seq, outs, bf, pitches, h, r, er, bb, so, hbp, hr,
       decision, def
FROM pitching_lines ORDER BY game_id, player_id;
DROP TABLE pitching_lines;
ALTER TABLE pitching_lines_new RENAME TO pitching_lines;
