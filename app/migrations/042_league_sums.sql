-- Each closed year's league sums, kept once its totals are frozen: the
-- league baselines read a row a year instead of summing every season line
-- of the whole history again. Closed seasons are summed as they stand.
CREATE TABLE league_year_sums (
  year INTEGER PRIMARY KEY,
  pa INTEGER NOT NULL,
  ab INTEGER NOT NULL,
  h INTEGER NOT NULL,
  doubles INTEGER NOT NULL,
  triples INTEGER NOT NULL,
  hr INTEGER NOT NULL,
  bb INTEGER NOT NULL,
  hbp INTEGER NOT NULL,
  sb INTEGER NOT NULL,
  cs INTEGER NOT NULL,
  p_g INTEGER NOT NULL,
  p_gs INTEGER NOT NULL,
  p_outs INTEGER NOT NULL,
  p_r INTEGER NOT NULL,
  p_er INTEGER NOT NULL,
  p_hr INTEGER NOT NULL,
  p_bb INTEGER NOT NULL,
  p_hbp INTEGER NOT NULL,
  p_so INTEGER NOT NULL,
  p_def INTEGER NOT NULL
) STRICT;

CREATE TABLE league_fielding_sums (
  year INTEGER NOT NULL,
  position TEXT NOT NULL,
  pa INTEGER NOT NULL,
  outs INTEGER NOT NULL,
  oaa INTEGER NOT NULL,
  fld INTEGER NOT NULL,
  rng INTEGER NOT NULL,
  arm INTEGER NOT NULL,
  frm INTEGER NOT NULL,
  PRIMARY KEY (year, position)
) STRICT, WITHOUT ROWID;

INSERT INTO league_year_sums
SELECT year, SUM(pa), SUM(ab), SUM(h), SUM(doubles), SUM(triples), SUM(hr), SUM(bb), SUM(hbp),
       SUM(sb), SUM(cs), SUM(p_g), SUM(p_gs), SUM(p_outs), SUM(p_r), SUM(p_er), SUM(p_hr),
       SUM(p_bb), SUM(p_hbp), SUM(p_so), SUM(p_def)
FROM player_seasons GROUP BY year;

INSERT INTO league_fielding_sums
SELECT year, position, SUM(pa), SUM(outs), SUM(oaa), SUM(fld), SUM(rng), SUM(arm), SUM(frm)
FROM player_fielding GROUP BY year, position;
