-- The kept best of each statistic indexed in the order of their values (a
-- double's bits order as the double does once a negative one's are turned
-- about), so the close finds the last kept lines of a statistic without
-- reading every kept line. The close's statements repeat the expression
-- word for word: the index serves them only then.
CREATE INDEX IF NOT EXISTS record_tops_order ON record_tops (span, stat, pitching,
  (CASE WHEN value_bits >= 0 THEN value_bits ELSE -9223372036854775807 - value_bits - 2 END));
