-- The start screen counts a church's members by registration year and month, by department and by
-- family; these indexes hold every column those counts read, so a church of tens of thousands of
-- members is counted from the index alone instead of row by row. Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

ALTER TABLE Person ADD KEY IF NOT EXISTS ix_person_registered (churchcode, REGISTDAY, STATE, PART_CODE);
ALTER TABLE Person ADD KEY IF NOT EXISTS ix_person_state_family (churchcode, STATE, FAMILY_CODE, PER_NUM);

SET SESSION sql_notes = 1;
