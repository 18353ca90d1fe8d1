-- A facility's kind is one of the five words and its level lies in 0..5:
-- the readers answer any other as a damaged save, and the checks keep the
-- game from ever writing one. Same columns, the same key, every row copied
-- as it is.
CREATE TABLE facilities_new (
  program_id INTEGER NOT NULL REFERENCES programs(id),
  kind TEXT NOT NULL CHECK (kind = 'stadium' OR kind = 'clubhouse' OR kind = 'indoor'
                            OR kind = 'dev_center' OR kind = 'field'),
  level INTEGER NOT NULL CHECK (level BETWEEN 0 AND 5),
  opened_year INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (program_id, kind)
) STRICT, WITHOUT ROWID;
INSERT INTO facilities_new (program_id, kind, level, opened_year)
SELECT program_id, kind, level, opened_year FROM facilities;
DROP TABLE facilities;
ALTER TABLE facilities_new RENAME TO facilities;
