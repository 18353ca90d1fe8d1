-- What the record book keeps is made of box lines and closed seasons that
-- play writes once and never changes. A change made to one all the same
-- (by hand, or by another program on the file) retires what was kept of it,
-- so the next page is made from the rows as they stand: the open year's
-- sums when a box line changes, and the whole fold with the live players'
-- kept lines when a closed season does, since a season weighs in its
-- year's baselines and so in every value of that year. A line added to or
-- taken from a summed game is found by the count of lines the sums keep;
-- play adds lines only with a game's result.
-- The sums kept before they counted their lines are summed again anyway:
-- the table is made anew with the count, which also lets a save whose
-- version was set back take this step again.
DROP TABLE IF EXISTS open_year_sums;
CREATE TABLE open_year_sums (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  year INTEGER NOT NULL,
  games INTEGER NOT NULL,
  sums BLOB NOT NULL,
  lines INTEGER
) STRICT;

CREATE TRIGGER IF NOT EXISTS batting_lines_changed AFTER UPDATE ON batting_lines
BEGIN
  DELETE FROM open_year_sums;
END;

CREATE TRIGGER IF NOT EXISTS pitching_lines_changed AFTER UPDATE ON pitching_lines
BEGIN
  DELETE FROM open_year_sums;
END;

-- A closed season of the folded years changed or taken away. No trigger
-- watches the rows added: the close adds a season's worth of them, and
-- each trigger would cost every one of its rows.
CREATE TRIGGER IF NOT EXISTS player_seasons_changed AFTER UPDATE ON player_seasons
WHEN MIN(OLD.year, NEW.year) <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER IF NOT EXISTS player_seasons_removed AFTER DELETE ON player_seasons
WHEN OLD.year <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER IF NOT EXISTS player_fielding_changed AFTER UPDATE ON player_fielding
WHEN MIN(OLD.year, NEW.year) <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER IF NOT EXISTS player_fielding_removed AFTER DELETE ON player_fielding
WHEN OLD.year <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;
