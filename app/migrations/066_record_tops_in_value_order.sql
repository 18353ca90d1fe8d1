-- The kept best held in the order of their values, with no index beside
-- them: the close finds a statistic's last kept lines at one end of its
-- rows, where an index of the values took a write to nearly every one of
-- its pages at each close. A value's order is its double's bits as a whole
-- number, a negative one's turned about, as the index had it. Copied
-- through a table of the connection's own, so a save whose version was set
-- back takes this step again.
CREATE TEMP TABLE record_tops_kept AS
SELECT span, stat, pitching, player_id, year, program_id, last_year, pa, outs, value_bits
FROM record_tops;
DROP TABLE record_tops;
-- The key's columns come first and in its order, as they are stored: this
-- SQLite's integrity check misreads a table whose key is declared otherwise.
CREATE TABLE record_tops (
  span TEXT NOT NULL CHECK (span IN ('career', 'best_seasons')),
  stat TEXT NOT NULL,
  pitching INTEGER NOT NULL,
  value_order INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  last_year INTEGER NOT NULL,
  pa INTEGER NOT NULL,
  outs INTEGER NOT NULL,
  value_bits INTEGER NOT NULL,
  PRIMARY KEY (span, stat, pitching, value_order, player_id, year, program_id)
) STRICT, WITHOUT ROWID;
INSERT INTO record_tops (span, stat, pitching, value_order, player_id, year, program_id,
  last_year, pa, outs, value_bits)
SELECT span, stat, pitching,
  CASE WHEN value_bits >= 0 THEN value_bits ELSE -9223372036854775807 - value_bits - 2 END,
  player_id, year, program_id, last_year, pa, outs, value_bits
FROM record_tops_kept;
DROP TABLE record_tops_kept;
