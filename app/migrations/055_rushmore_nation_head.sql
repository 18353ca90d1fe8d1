-- The head of the nation's Mount Rushmore ranking among the kept career sums,
-- written at each close: the nation's view ranks these few with the careers
-- not kept yet instead of every kept career of the league. The order holds
-- while the best war, honors and team of the whole ranking are the ones it
-- was made under; the view checks them and ranks everything otherwise.
CREATE TABLE rushmore_nation_head (
  place INTEGER PRIMARY KEY,  -- 0 is the best
  player_id INTEGER NOT NULL,
  seasons INTEGER NOT NULL,
  first INTEGER NOT NULL,
  last INTEGER NOT NULL,
  last_program_id INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  honors_bits INTEGER NOT NULL,
  team_bits INTEGER NOT NULL
) STRICT;

-- The season the head was ranked as of, whether it holds every kept career,
-- the bests it was ordered under and the kept careers' own bests.
CREATE TABLE rushmore_nation_best (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  as_of INTEGER NOT NULL,
  whole INTEGER NOT NULL,
  war_bits INTEGER NOT NULL,
  honors_bits INTEGER NOT NULL,
  team_bits INTEGER NOT NULL,
  kept_war_bits INTEGER NOT NULL,
  kept_honors_bits INTEGER NOT NULL,
  kept_team_bits INTEGER NOT NULL
) STRICT;
