-- Each closed year's leader of the season totals the history tells records
-- of: the highest total above 0, ties to the lower player (then program).
-- A year's totals never change after its close, so the history reads a few
-- rows a year instead of every season line of every year.
CREATE TABLE season_total_leaders (
  year INTEGER NOT NULL,
  stat TEXT NOT NULL,
  player_id INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (year, stat)
) STRICT, WITHOUT ROWID;

INSERT INTO season_total_leaders (year, stat, player_id, program_id, value)
SELECT year, stat, player_id, program_id, value FROM (
  SELECT year, stat, player_id, program_id, value,
         ROW_NUMBER() OVER (PARTITION BY year, stat ORDER BY value DESC, player_id, program_id) AS n
  FROM (
    SELECT year, 'hr' AS stat, player_id, program_id, hr AS value FROM player_seasons WHERE hr > 0
    UNION ALL SELECT year, 'h', player_id, program_id, h FROM player_seasons WHERE h > 0
    UNION ALL SELECT year, 'rbi', player_id, program_id, rbi FROM player_seasons WHERE rbi > 0
    UNION ALL SELECT year, 'sb', player_id, program_id, sb FROM player_seasons WHERE sb > 0
    UNION ALL SELECT year, 'doubles', player_id, program_id, doubles FROM player_seasons WHERE doubles > 0
    UNION ALL SELECT year, 'p_so', player_id, program_id, p_so FROM player_seasons WHERE p_so > 0
    UNION ALL SELECT year, 'p_w', player_id, program_id, p_w FROM player_seasons WHERE p_w > 0
    UNION ALL SELECT year, 'p_sv', player_id, program_id, p_sv FROM player_seasons WHERE p_sv > 0
  )
)
WHERE n = 1;
