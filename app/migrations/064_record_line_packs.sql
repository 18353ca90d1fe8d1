-- The folded players' careers and seasons as the record book ranks them,
-- in a stored form that `format` names, a batch of lines of one span to a
-- row: a search, a sort by name or a page past the kept best reads these
-- rather than read and value every folded line again. The fold notes how
-- many lines of each span it packed, and for which fold: packs that add up
-- to another number, or were noted for another fold, are not read. A save
-- from before them has none noted and gets them on its next opening.
CREATE TABLE IF NOT EXISTS record_line_packs (
  id INTEGER PRIMARY KEY,
  span TEXT NOT NULL,
  format INTEGER NOT NULL,
  lines INTEGER NOT NULL,
  packed BLOB NOT NULL
) STRICT;

CREATE TABLE IF NOT EXISTS record_line_pack_counts (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  careers INTEGER NOT NULL,
  seasons INTEGER NOT NULL,
  through_year INTEGER NOT NULL
) STRICT;
