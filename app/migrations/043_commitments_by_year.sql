-- A signing year's commitments, found without reading every class ever
-- signed: ranking a year's classes (the class rankings, the user's
-- achievements after every move) scanned the whole table once a year asked.
CREATE INDEX commitments_year ON commitments(year, program_id);
