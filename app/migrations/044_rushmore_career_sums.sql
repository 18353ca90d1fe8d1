-- The Mount Rushmore totals of careers that can no longer change: a
-- departed player's lines are all closed. A season close sums only the
-- careers it finishes and reads the rest from here instead of the whole
-- history. A player is settled once, with or without lines that count. A
-- career spent at one program and in one conference has only its national
-- row, which names them (its sums are theirs too); any other career has a
-- row for each scope. Sums are the doubles' bits, so they read back exactly
-- as summed.
CREATE TABLE rushmore_settled (
  player_id INTEGER PRIMARY KEY
) STRICT;

CREATE TABLE rushmore_career_sums (
  scope TEXT NOT NULL,
  scope_id INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  program_id INTEGER,
  conference_id INTEGER,
  seasons INTEGER NOT NULL,
  first INTEGER NOT NULL,
  last INTEGER NOT NULL,
  last_program_id INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  honors_bits INTEGER NOT NULL,
  team_bits INTEGER NOT NULL,
  PRIMARY KEY (scope, scope_id, player_id)
) STRICT, WITHOUT ROWID;

CREATE INDEX rushmore_career_sums_player ON rushmore_career_sums (player_id);
CREATE INDEX rushmore_career_sums_program ON rushmore_career_sums (program_id)
  WHERE program_id IS NOT NULL;
CREATE INDEX rushmore_career_sums_conference ON rushmore_career_sums (conference_id)
  WHERE conference_id IS NOT NULL;
