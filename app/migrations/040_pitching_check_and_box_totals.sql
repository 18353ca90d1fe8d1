-- The pitching lines' decision check, written as plain comparisons: an IN
-- list makes every insert build a temporary table of the allowed values, and
-- a season inserts tens of thousands of lines. It allows the same values.
CREATE TABLE pitching_lines_new (
  game_id INTEGER NOT NULL REFERENCES games(id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  program_id INTEGER NOT NULL REFERENCES programs(id),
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
FROM pitching_lines;
DROP TABLE pitching_lines;
ALTER TABLE pitching_lines_new RENAME TO pitching_lines;
CREATE INDEX pitching_lines_player ON pitching_lines (player_id);

-- Each program's box lines of a year summed, and the league's fielding lines
-- of a year by position. They are written with the lines of every game, so
-- the standings, team ranks and league baselines read a few hundred rows
-- instead of a season of lines. `games` counts the games with batting lines.
CREATE TABLE team_box_totals (
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL REFERENCES programs(id),
  games INTEGER NOT NULL DEFAULT 0,
  pa INTEGER NOT NULL DEFAULT 0,
  ab INTEGER NOT NULL DEFAULT 0,
  r INTEGER NOT NULL DEFAULT 0,
  h INTEGER NOT NULL DEFAULT 0,
  doubles INTEGER NOT NULL DEFAULT 0,
  triples INTEGER NOT NULL DEFAULT 0,
  hr INTEGER NOT NULL DEFAULT 0,
  bb INTEGER NOT NULL DEFAULT 0,
  hbp INTEGER NOT NULL DEFAULT 0,
  sb INTEGER NOT NULL DEFAULT 0,
  cs INTEGER NOT NULL DEFAULT 0,
  sf INTEGER NOT NULL DEFAULT 0,
  po INTEGER NOT NULL DEFAULT 0,
  a INTEGER NOT NULL DEFAULT 0,
  e INTEGER NOT NULL DEFAULT 0,
  p_lines INTEGER NOT NULL DEFAULT 0,
  p_starts INTEGER NOT NULL DEFAULT 0,
  p_outs INTEGER NOT NULL DEFAULT 0,
  p_h INTEGER NOT NULL DEFAULT 0,
  p_r INTEGER NOT NULL DEFAULT 0,
  p_er INTEGER NOT NULL DEFAULT 0,
  p_bb INTEGER NOT NULL DEFAULT 0,
  p_so INTEGER NOT NULL DEFAULT 0,
  p_hr INTEGER NOT NULL DEFAULT 0,
  p_hbp INTEGER NOT NULL DEFAULT 0,
  p_def INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (year, program_id)
) STRICT, WITHOUT ROWID;

CREATE TABLE position_box_totals (
  year INTEGER NOT NULL,
  position TEXT NOT NULL,
  pa INTEGER NOT NULL DEFAULT 0,
  fo INTEGER NOT NULL DEFAULT 0,
  oaa INTEGER NOT NULL DEFAULT 0,
  fld INTEGER NOT NULL DEFAULT 0,
  rng INTEGER NOT NULL DEFAULT 0,
  arm INTEGER NOT NULL DEFAULT 0,
  frm INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (year, position)
) STRICT, WITHOUT ROWID;

-- The lines already played.
INSERT INTO team_box_totals (year, program_id, games, pa, ab, r, h, doubles, triples, hr, bb,
                             hbp, sb, cs, sf, po, a, e)
SELECT g.year, b.program_id, COUNT(DISTINCT b.game_id), SUM(b.pa), SUM(b.ab), SUM(b.r), SUM(b.h),
       SUM(b.doubles), SUM(b.triples), SUM(b.hr), SUM(b.bb), SUM(b.hbp), SUM(b.sb), SUM(b.cs),
       SUM(b.sf), SUM(b.po), SUM(b.a), SUM(b.e)
FROM batting_lines b JOIN games g ON g.id = b.game_id
GROUP BY g.year, b.program_id;

INSERT INTO team_box_totals (year, program_id, p_lines, p_starts, p_outs, p_h, p_r, p_er, p_bb,
                             p_so, p_hr, p_hbp, p_def)
SELECT g.year, l.program_id, COUNT(*), SUM(l.seq = 0), SUM(l.outs), SUM(l.h), SUM(l.r),
       SUM(l.er), SUM(l.bb), SUM(l.so), SUM(l.hr), SUM(l.hbp), SUM(l.def)
FROM pitching_lines l JOIN games g ON g.id = l.game_id
WHERE true
GROUP BY g.year, l.program_id
ON CONFLICT (year, program_id) DO UPDATE SET
  p_lines = excluded.p_lines, p_starts = excluded.p_starts, p_outs = excluded.p_outs,
  p_h = excluded.p_h, p_r = excluded.p_r, p_er = excluded.p_er, p_bb = excluded.p_bb,
  p_so = excluded.p_so, p_hr = excluded.p_hr, p_hbp = excluded.p_hbp, p_def = excluded.p_def;

INSERT INTO position_box_totals (year, position, pa, fo, oaa, fld, rng, arm, frm)
SELECT g.year, b.position, SUM(b.pa), SUM(b.fo), SUM(b.oaa), SUM(b.fld), SUM(b.rng), SUM(b.arm),
       SUM(b.frm)
FROM batting_lines b JOIN games g ON g.id = b.game_id
GROUP BY g.year, b.position;
