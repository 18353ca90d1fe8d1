-- What the record book keeps is made of box lines and closed seasons that
-- play writes once and never changes. A change made to one all the same
-- (by hand, or by another program on the file) retires what was kept of it,
-- so the next page is made from the rows as they stand: the open year's
-- sums when a box line changes, and the whole fold with the live players'
-- kept lines when a closed season does, since a season weighs in its
-- year's baselines and so in every value of that year. A line added to or
-- taken from a summed game is found by the count of lines the sums keep;
-- play adds lines only with a game's result.
ALTER TABLE open_year_sums ADD COLUMN lines INTEGER;

CREATE TRIGGER batting_lines_changed AFTER UPDATE ON batting_lines
BEGIN
  DELETE FROM open_year_sums;
END;

CREATE TRIGGER pitching_lines_changed AFTER UPDATE ON pitching_lines
BEGIN
  DELETE FROM open_year_sums;
END;

-- A closed season of the folded years changed or taken away. No trigger
-- watches the rows added: the close adds a season's worth of them, and
-- each trigger would cost every one of its rows.
CREATE TRIGGER player_seasons_changed AFTER UPDATE ON player_seasons
WHEN MIN(OLD.year, NEW.year) <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER player_seasons_removed AFTER DELETE ON player_seasons
WHEN OLD.year <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER player_fielding_changed AFTER UPDATE ON player_fielding
WHEN MIN(OLD.year, NEW.year) <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;

CREATE TRIGGER player_fielding_removed AFTER DELETE ON player_fielding
WHEN OLD.year <= (SELECT through_year FROM record_tops_state WHERE id = 1)
BEGIN
  DELETE FROM record_tops_state;
  DELETE FROM record_live_lines;
END;
