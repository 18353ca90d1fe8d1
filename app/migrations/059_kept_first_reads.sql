-- The closed seasons of the players still live, as the season close valued
-- them, kept whole in one row: the first page of a ranking after opening a
-- save merges them without reading and valuing each again. The close
-- writes it; a save without one gets it when it opens. Written to run
-- again harmlessly over a save that already holds it.
CREATE TABLE IF NOT EXISTS record_live_lines (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  through_year INTEGER NOT NULL,
  lines BLOB NOT NULL
) STRICT;

-- The open year's box lines summed by player, kept by each sim with the
-- games they sum: the first read after opening a save mid-season adds only
-- the games played since. A later change to a year's box lines must clear it.
CREATE TABLE IF NOT EXISTS open_year_sums (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  year INTEGER NOT NULL,
  games INTEGER NOT NULL,
  sums BLOB NOT NULL
) STRICT;
