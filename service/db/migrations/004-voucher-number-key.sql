-- Voucher numbers are unique per church and record date, so two programs saving at the same
-- moment cannot both keep one number (the second one takes the next).
-- Safe to run at every start: an index already in place is left as it is.
SET SESSION sql_notes = 0;
ALTER TABLE INOUT_ DROP INDEX IF EXISTS ix_inout_tdate;
ALTER TABLE INOUT_ ADD UNIQUE INDEX IF NOT EXISTS uq_inout_number (churchcode, transactdate, transactid);
SET SESSION sql_notes = 1;
