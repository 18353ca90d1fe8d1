-- The open year's sums name the stored form of their bytes, as the packs
-- do: a row of a form this program does not write is passed over, and the
-- sums are made again from the box lines. The sums kept so far are of the
-- first form. The table is made anew with the column and its row copied
-- back as it is, so a save whose version was set back takes this step
-- again; copied through a table of the connection's own rather than
-- renamed, as the box lines' triggers name the table.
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
