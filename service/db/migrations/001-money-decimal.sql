-- Money in exact decimals: databases made before the money columns were DECIMAL(14,2) held them
-- as DOUBLE, and the offering types' income budgets only as whole units in CodeLevel.
-- Safe to run at every start: a column already in its final form is left as it is.
SET NAMES utf8mb4;
-- "Column already exists" is a note, not a fault, when this runs again.
SET SESSION sql_notes = 0;

ALTER TABLE CONTRIBUTION MODIFY Cash DECIMAL(14,2) NULL;
ALTER TABLE INOUT_ MODIFY amount DECIMAL(14,2) NULL;
ALTER TABLE InOutAccount MODIFY AmountTransfer DECIMAL(14,2) NULL;
ALTER TABLE BudgetTable MODIFY AmountMoney DECIMAL(14,2) NULL;

ALTER TABLE CodeList ADD COLUMN IF NOT EXISTS CodeAmount DECIMAL(14,2) NULL AFTER CodeLevel;
-- Budgets kept before the column existed come along in whole units.
UPDATE CodeList SET CodeAmount = CodeLevel WHERE CodeID = 14 AND CodeAmount IS NULL;

SET SESSION sql_notes = 1;
