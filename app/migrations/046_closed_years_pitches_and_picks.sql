-- A recruiting class's pitches count only while its class is open: once it
-- has signed, nothing reads them again, and they were a large part of a
-- long career's save. The new year's opening deletes the closed class's.
DELETE FROM recruit_pitches WHERE year < (SELECT year FROM game WHERE id = 1);
-- Only postseason games belong to a bracket; the regular season's
-- thousands of games a year need no entry.
DROP INDEX games_bracket;
CREATE INDEX games_bracket ON games (bracket_id) WHERE bracket_id IS NOT NULL;
-- Training picks count only in their own preseason.
DELETE FROM training WHERE year < (SELECT year FROM game WHERE id = 1);
