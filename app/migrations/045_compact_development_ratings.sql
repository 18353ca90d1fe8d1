-- Each offseason's ratings before and after as one byte a rating in whole
-- points, in the order of the player's rating set (eight hitting or five
-- pitching ratings; the length tells which). The named texts were the
-- biggest part of a long career's save. A text without a whole set keeps
-- no ratings, as it showed none.
CREATE TABLE development_compact (
  player_id INTEGER NOT NULL REFERENCES players(id),
  year INTEGER NOT NULL,
  ovr_before INTEGER NOT NULL,
  ovr_after INTEGER NOT NULL,
  ratings_before BLOB NOT NULL DEFAULT x'',
  ratings_after BLOB NOT NULL DEFAULT x'',
  PRIMARY KEY (player_id, year)
) STRICT, WITHOUT ROWID;
INSERT INTO development_compact (player_id, year, ovr_before, ovr_after, ratings_before, ratings_after)
SELECT player_id, year, ovr_before, ovr_after,
  CASE WHEN NOT json_valid(ratings_before) THEN x''
       WHEN json_type(ratings_before) IS NOT 'object' THEN x''
       WHEN (SELECT COUNT(*) FROM json_each(ratings_before)) = 8 AND (SELECT COUNT(*) FROM json_each(ratings_before)
            WHERE key IN ('contact', 'power', 'eye', 'speed', 'c_glove', 'if_glove', 'of_glove', 'arm')
            AND type = 'integer' AND atom BETWEEN 0 AND 127) = 8
       THEN CAST(char(ratings_before ->> 'contact', ratings_before ->> 'power', ratings_before ->> 'eye', ratings_before ->> 'speed', ratings_before ->> 'c_glove', ratings_before ->> 'if_glove', ratings_before ->> 'of_glove', ratings_before ->> 'arm') AS BLOB)
       WHEN (SELECT COUNT(*) FROM json_each(ratings_before)) = 5 AND (SELECT COUNT(*) FROM json_each(ratings_before)
            WHERE key IN ('stamina', 'fastball', 'offspeed', 'control', 'iq')
            AND type = 'integer' AND atom BETWEEN 0 AND 127) = 5
       THEN CAST(char(ratings_before ->> 'stamina', ratings_before ->> 'fastball', ratings_before ->> 'offspeed', ratings_before ->> 'control', ratings_before ->> 'iq') AS BLOB)
       ELSE x'' END,
  CASE WHEN NOT json_valid(ratings_after) THEN x''
       WHEN json_type(ratings_after) IS NOT 'object' THEN x''
       WHEN (SELECT COUNT(*) FROM json_each(ratings_after)) = 8 AND (SELECT COUNT(*) FROM json_each(ratings_after)
            WHERE key IN ('contact', 'power', 'eye', 'speed', 'c_glove', 'if_glove', 'of_glove', 'arm')
            AND type = 'integer' AND atom BETWEEN 0 AND 127) = 8
       THEN CAST(char(ratings_after ->> 'contact', ratings_after ->> 'power', ratings_after ->> 'eye', ratings_after ->> 'speed', ratings_after ->> 'c_glove', ratings_after ->> 'if_glove', ratings_after ->> 'of_glove', ratings_after ->> 'arm') AS BLOB)
       WHEN (SELECT COUNT(*) FROM json_each(ratings_after)) = 5 AND (SELECT COUNT(*) FROM json_each(ratings_after)
            WHERE key IN ('stamina', 'fastball', 'offspeed', 'control', 'iq')
            AND type = 'integer' AND atom BETWEEN 0 AND 127) = 5
       THEN CAST(char(ratings_after ->> 'stamina', ratings_after ->> 'fastball', ratings_after ->> 'offspeed', ratings_after ->> 'control', ratings_after ->> 'iq') AS BLOB)
       ELSE x'' END
FROM development;
DROP TABLE development;
ALTER TABLE development_compact RENAME TO development;
