-- Failed sign-ins counted in the database, so that the message sender's login (which checks
-- accounts directly) locks an account after repeated failures. Safe to run at every start.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

CREATE TABLE IF NOT EXISTS LoginFailure (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  failure_key VARCHAR(300) NOT NULL,
  failed_at DATETIME(3) NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
  KEY ix_failure_key (failure_key, failed_at),
  KEY ix_failure_time (failed_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The desktop programs count and clear the failures of the IDs typed into their logins, through
-- their church's view of the table (010-church-accounts.sql).

SET SESSION sql_notes = 1;
