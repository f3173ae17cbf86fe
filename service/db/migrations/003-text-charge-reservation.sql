-- A text's charge is reserved before the send and settled after it: the reserving database
-- connection is kept on the log row, so a sender that died mid-send can be refunded at the next start.
-- Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

ALTER TABLE smslog ADD COLUMN IF NOT EXISTS reserved_by BIGINT UNSIGNED NULL AFTER reason;

SET SESSION sql_notes = 1;
