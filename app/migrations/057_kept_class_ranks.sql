-- Each recruiting class's ranks, kept when its signing ends: the user's
-- achievements and the program histories ask for the ranks of every past
-- class, and ranking them again read every commitment the save holds. A
-- year is listed in kept_class_years once its ranks are kept; a year
-- without a ranked commitment is listed with no ranks. Written to run again
-- harmlessly over a save that already holds them.
CREATE TABLE IF NOT EXISTS kept_class_years (
  year INTEGER PRIMARY KEY
) STRICT;

CREATE TABLE IF NOT EXISTS kept_class_ranks (
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  rank INTEGER NOT NULL,
  PRIMARY KEY (year, program_id)
) STRICT, WITHOUT ROWID;

-- The years with an evaluation, found along an index: the awards repair
-- asks on every open which of them lack their coach awards.
CREATE INDEX IF NOT EXISTS evaluations_year ON evaluations(year);
