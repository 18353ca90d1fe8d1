-- The rostered players of a class and older, found without reading every
-- player who ever left: the recruiting weeks, departures and development
-- asked for them through the class index, which grew with every class.
CREATE INDEX players_status ON players(status, hs_class);
