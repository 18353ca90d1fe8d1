-- A program's or conference's record book reads the season lines of its own
-- programs, not every line of a grown save.
CREATE INDEX player_seasons_program ON player_seasons (program_id);
