-- A program's awards of a year, found without reading every award of that
-- year: the user's achievements ask for his programs' honours after every
-- move, year by year of his career.
CREATE INDEX awards_program ON awards(program_id, year);
