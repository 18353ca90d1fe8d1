-- What a whole ranking of the nation's careers or best seasons needs of the
-- folded players, so it reads these rows and values only the lines of the
-- players still playing instead of every season of the save. The doubles
-- are kept as their bits, so they read back exactly as they were made; only
-- the parts of the value that the record book ranks on are kept.

-- Each folded player's career summed as the nation's career records rank it.
CREATE TABLE record_careers (
  player_id INTEGER PRIMARY KEY,
  program_id INTEGER NOT NULL,  -- his latest
  first_year INTEGER NOT NULL,
  last_year INTEGER NOT NULL,
  g INTEGER NOT NULL,
  pa INTEGER NOT NULL,
  ab INTEGER NOT NULL,
  r INTEGER NOT NULL,
  h INTEGER NOT NULL,
  doubles INTEGER NOT NULL,
  triples INTEGER NOT NULL,
  hr INTEGER NOT NULL,
  rbi INTEGER NOT NULL,
  bb INTEGER NOT NULL,
  so INTEGER NOT NULL,
  hbp INTEGER NOT NULL,
  sb INTEGER NOT NULL,
  cs INTEGER NOT NULL,
  sf INTEGER NOT NULL,
  p_g INTEGER NOT NULL,
  p_gs INTEGER NOT NULL,
  p_w INTEGER NOT NULL,
  p_l INTEGER NOT NULL,
  p_sv INTEGER NOT NULL,
  p_outs INTEGER NOT NULL,
  p_h INTEGER NOT NULL,
  p_r INTEGER NOT NULL,
  p_er INTEGER NOT NULL,
  p_bb INTEGER NOT NULL,
  p_so INTEGER NOT NULL,
  p_hr INTEGER NOT NULL,
  p_hbp INTEGER NOT NULL,
  fip_base_bits INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  fielding_bits INTEGER NOT NULL,
  arm_bits INTEGER NOT NULL,
  framing_bits INTEGER NOT NULL
) STRICT;

-- The value parts of each folded player's season lines; the counts are the
-- season rows' own.
CREATE TABLE record_season_values (
  player_id INTEGER NOT NULL,
  year INTEGER NOT NULL,
  program_id INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  fielding_bits INTEGER NOT NULL,
  arm_bits INTEGER NOT NULL,
  framing_bits INTEGER NOT NULL,
  PRIMARY KEY (player_id, year, program_id)
) STRICT, WITHOUT ROWID;

-- The careers and seasons of the players folded so far are kept by folding
-- them again when the save opens.
DELETE FROM record_tops_state;
