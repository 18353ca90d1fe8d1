-- The kept live lines and the open year's sums name the stored form of
-- their bytes, as the packs do: a row of a form this program does not write
-- is passed over, and what it kept is made again from the rows it came
-- from. The rows kept so far are of the first form. Each table is made anew
-- with the column and its row copied back as it is, so a save whose version
-- was set back takes this step again; copied through a table of the
-- connection's own rather than renamed, as other tables' triggers name both.
CREATE TEMP TABLE record_live_lines_kept AS
SELECT id, through_year, lines FROM record_live_lines;
DROP TABLE record_live_lines;
CREATE TABLE record_live_lines (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  through_year INTEGER NOT NULL,
  lines BLOB NOT NULL,
  format INTEGER NOT NULL
) STRICT;
INSERT INTO record_live_lines (id, through_year, lines, format)
SELECT id, through_year, lines, 1 FROM record_live_lines_kept;
DROP TABLE record_live_lines_kept;

CREATE TEMP TABLE open_year_sums_kept AS
SELECT id, year, games, sums, lines FROM open_year_sums;
DROP TABLE open_year_sums;
CREATE TABLE open_year_sums (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  year INTEGER NOT NULL,
  games INTEGER NOT NULL,
  sums BLOB NOT NULL,
  lines INTEGER,
  format INTEGER NOT NULL
) STRICT;
INSERT INTO open_year_sums (id, year, games, sums, lines, format)
SELECT id, year, games, sums, lines, 1 FROM open_year_sums_kept;
DROP TABLE open_year_sums_kept;

-- The register's names and listed positions on their own: a search or a
-- sort by name of a whole ranking reads every player's, and the players'
-- rows hold some four times their size besides.
CREATE INDEX IF NOT EXISTS players_names ON players (first_name, last_name, position);
