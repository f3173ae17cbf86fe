-- The cash book also carries over every voucher recorded before its period, summed by account, and
-- the budget screen sums a period's vouchers by account and month. An index that holds the record
-- date, the account and the amount answers both from the index alone instead of looking up every
-- voucher of the church's years. Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

ALTER TABLE INOUT_ ADD KEY IF NOT EXISTS ix_inout_day_sum (churchcode, transactdate, inoutaccountid, amount);

SET SESSION sql_notes = 1;
