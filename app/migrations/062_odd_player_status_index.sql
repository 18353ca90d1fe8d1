-- Only a player whose status is no word of the set is indexed here, so
-- the league-wide check for one reads an empty index where it read every
-- player, and no other read of the players changes its plan. The check's
-- statement repeats this condition word for word: the index serves it only
-- then.
CREATE INDEX IF NOT EXISTS players_odd_status ON players (status)
WHERE status NOT IN ('recruit', 'rostered', 'departed', 'unsigned');
