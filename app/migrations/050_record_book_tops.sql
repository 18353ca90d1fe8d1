-- The record book's leaders of lines that can no longer change. A departed
-- player's seasons are all closed and valued for good, so the close folds
-- them once into the best careers and the best seasons of each statistic,
-- with how many of their lines each statistic ranks and at which listed
-- positions; the leaders and the first page of a ranking then value only the
-- players still playing. Values are the doubles' bits, so they read back
-- exactly as ranked.

-- Players with closed seasons whose careers are not folded in yet.
CREATE TABLE record_live (
  player_id INTEGER PRIMARY KEY
) STRICT;

-- Each program's finished games of each closed year, which the rates of its
-- players' seasons ask for.
CREATE TABLE record_team_games (
  program_id INTEGER NOT NULL,
  year INTEGER NOT NULL,
  games INTEGER NOT NULL,
  PRIMARY KEY (program_id, year)
) STRICT, WITHOUT ROWID;

-- The best of the folded lines: span is 'career' or 'best_seasons', a
-- statistic its code and side; a career's year is its first.
CREATE TABLE record_tops (
  span TEXT NOT NULL CHECK (span IN ('career', 'best_seasons')),
  stat TEXT NOT NULL,
  pitching INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  last_year INTEGER NOT NULL,
  pa INTEGER NOT NULL,
  outs INTEGER NOT NULL,
  value_bits INTEGER NOT NULL,
  PRIMARY KEY (span, stat, pitching, player_id, year, program_id)
) STRICT, WITHOUT ROWID;

-- How many folded lines each statistic ranks, and the listed positions among
-- them (bit n for the nth position, C to RP).
CREATE TABLE record_top_counts (
  span TEXT NOT NULL CHECK (span IN ('career', 'best_seasons')),
  stat TEXT NOT NULL,
  pitching INTEGER NOT NULL,
  lines INTEGER NOT NULL,
  positions INTEGER NOT NULL,
  PRIMARY KEY (span, stat, pitching)
) STRICT, WITHOUT ROWID;

-- The last closed year folded; no row until the lines were first folded.
CREATE TABLE record_tops_state (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  through_year INTEGER NOT NULL
) STRICT;
