-- The cash book carries over every counted gift before its period: a sum over years of a church's
-- gifts. An index that holds the day, the offering type and the amount answers that sum from the
-- index alone; it serves every read the plain day index served, so it takes that index's place.
-- Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

ALTER TABLE CONTRIBUTION ADD KEY IF NOT EXISTS ix_contri_day_sum (churchcode, ContriDay, contriName, Cash);
ALTER TABLE CONTRIBUTION DROP KEY IF EXISTS ix_contri_day;

SET SESSION sql_notes = 1;
