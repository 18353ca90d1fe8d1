-- The rostered players, of a program or of every program, found without
-- reading every player who ever left: the recruiting weeks, departures and
-- development asked for them through the class index, which grew with every
-- class. The program comes before the class so that a program's roster is
-- still one narrow range.
CREATE INDEX players_status ON players(status, program_id, hs_class);
