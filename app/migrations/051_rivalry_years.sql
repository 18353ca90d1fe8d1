-- Each closed season's share of the rivalry heat: for every pair of
-- programs, its games reduced to what the heat reads of them, its wins and
-- its conference places. A close reads its own season's games and these
-- rows instead of every game ever played. Filled for the seasons already
-- closed when the save is next opened.
CREATE TABLE rivalry_years (
  year INTEGER PRIMARY KEY,
  pairs BLOB NOT NULL
) STRICT;
