-- The Mount Rushmore totals of careers that can no longer change: a
-- departed player's lines are all closed. A season close sums only the
-- careers it finishes and reads the rest from here instead of the whole
-- history. A player is settled once, with or without lines that count; his
-- sums are the doubles' bits, so they read back exactly as summed.
CREATE TABLE rushmore_settled (
  player_id INTEGER PRIMARY KEY
) STRICT;

CREATE TABLE rushmore_career_sums (
  player_id INTEGER NOT NULL,
  scope TEXT NOT NULL,
  scope_id INTEGER NOT NULL,
  seasons INTEGER NOT NULL,
  first INTEGER NOT NULL,
  last INTEGER NOT NULL,
  last_program_id INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  honors_bits INTEGER NOT NULL,
  team_bits INTEGER NOT NULL,
  PRIMARY KEY (player_id, scope, scope_id)
) STRICT, WITHOUT ROWID;
