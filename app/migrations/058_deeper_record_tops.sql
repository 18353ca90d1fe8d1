-- The best seasons and careers of the folded players are kept 2,600 lines
-- deep, so a ranking's later pages rank a few thousand lines instead of
-- every folded season. A save that keeps fewer makes them again by folding
-- its players once more when it opens.
DELETE FROM record_tops_state;
