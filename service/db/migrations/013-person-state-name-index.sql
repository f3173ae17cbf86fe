-- The membership client reads a church's active members in name order at its start, a large church
-- in slices of names at once; this index takes each slice straight to its own members in name
-- order, where the name index alone made every slice walk the names of the whole church and look
-- up each member's state in his row. Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

ALTER TABLE Person ADD KEY IF NOT EXISTS ix_person_state_name (churchcode, STATE, NAME);

SET SESSION sql_notes = 1;
