-- Each church's installations sign in to the database with an account of their own, which reaches
-- nothing but that church's rows: the account sees, in the schema @DB@_church, views named like the
-- tables that hold only its church's rows (and the rows every church shares, read-only), and changes
-- its text-message balance only through the charge routines below. The web service makes a church's
-- account with make_church_account and holds no right to make accounts itself.
-- Safe to run at every start; runs after every migration that adds a column, since a view keeps the
-- columns its table had when the view was made.
SET NAMES utf8mb4;
SET SESSION sql_notes = 0;

-- Which church each database account belongs to; only the web service and the operator read it.
CREATE TABLE IF NOT EXISTS `@DB@`.ChurchAccount (
  account VARCHAR(80) NOT NULL PRIMARY KEY,
  churchcode VARCHAR(60) NOT NULL,
  UNIQUE KEY uq_church_account (churchcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A text's charge taken by reserve_text_charge and not yet confirmed or given back. Only the charge
-- routines write it, so a church cannot make up a reservation to be refunded.
CREATE TABLE IF NOT EXISTS `@DB@`.TextChargeReservation (
  smslog_id INT NOT NULL PRIMARY KEY,
  churchcode VARCHAR(60) NOT NULL,
  reserved_by BIGINT UNSIGNED NOT NULL,
  KEY ix_reservation_church (churchcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Open while a charge routine changes a balance on this connection. It is written inside the
-- routine's own statement, so a failed or cut-off statement takes its row back with it.
CREATE TABLE IF NOT EXISTS `@DB@`.TextChargeGate (
  connection_id BIGINT UNSIGNED NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

-- Reservations pending from before the charge routines are settled by them like their own.
INSERT INTO `@DB@`.TextChargeReservation (smslog_id, churchcode, reserved_by)
  SELECT s.id, s.churchcode, COALESCE(s.reserved_by, 0) FROM `@DB@`.smslog s
  WHERE s.status = 'pending'
    AND NOT EXISTS (SELECT 1 FROM `@DB@`.TextChargeReservation r WHERE r.smslog_id = s.id);

-- Failed sign-ins belong to the church whose installation counted them.
ALTER TABLE `@DB@`.LoginFailure ADD COLUMN IF NOT EXISTS churchcode VARCHAR(60) NOT NULL DEFAULT '' AFTER id;

-- The church of the account this connection signed in with; NULL for every other account (the web
-- service, the operator), which the rules below leave alone.
DELIMITER //
CREATE OR REPLACE FUNCTION `@DB@`.caller_church() RETURNS VARCHAR(60) CHARSET utf8mb4
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT churchcode FROM `@DB@`.ChurchAccount WHERE account = SUBSTRING_INDEX(USER(), '@', 1));
END//

CREATE OR REPLACE FUNCTION `@DB@`.charge_gate_open() RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN EXISTS (SELECT 1 FROM `@DB@`.TextChargeGate WHERE connection_id = CONNECTION_ID());
END//

-- Rows every church shares (churchcode "common") are read by the installations, never changed;
-- the text-message balance (category 3's level) changes only through the charge routines.
CREATE OR REPLACE TRIGGER `@DB@`.codelist_church_insert BEFORE INSERT ON `@DB@`.CodeList FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL THEN
    IF NEW.churchcode <> church THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
    END IF;
    IF NEW.CodeID = 3 AND NEW.CodeLevel <> 0 AND NOT `@DB@`.charge_gate_open() THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The text-message balance is changed by the service only';
    END IF;
  END IF;
END//

CREATE OR REPLACE TRIGGER `@DB@`.codelist_church_update BEFORE UPDATE ON `@DB@`.CodeList FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL THEN
    IF OLD.churchcode <> church OR NEW.churchcode <> church THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
    END IF;
    IF (OLD.CodeID = 3 OR NEW.CodeID = 3)
       AND (NEW.CodeID <> OLD.CodeID OR NEW.CodeLevel <> OLD.CodeLevel)
       AND NOT `@DB@`.charge_gate_open() THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The text-message balance is changed by the service only';
    END IF;
  END IF;
END//

CREATE OR REPLACE TRIGGER `@DB@`.codelist_church_delete BEFORE DELETE ON `@DB@`.CodeList FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL THEN
    IF OLD.churchcode <> church THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
    END IF;
    IF OLD.CodeID = 3 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The text-message balance is changed by the service only';
    END IF;
  END IF;
END//

CREATE OR REPLACE TRIGGER `@DB@`.inoutaccount_church_insert BEFORE INSERT ON `@DB@`.InOutAccount FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL AND NEW.churchcode <> church THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
  END IF;
END//

CREATE OR REPLACE TRIGGER `@DB@`.inoutaccount_church_update BEFORE UPDATE ON `@DB@`.InOutAccount FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL AND (OLD.churchcode <> church OR NEW.churchcode <> church) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
  END IF;
END//

CREATE OR REPLACE TRIGGER `@DB@`.inoutaccount_church_delete BEFORE DELETE ON `@DB@`.InOutAccount FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL AND OLD.churchcode <> church THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'This installation may change its own church''s rows only';
  END IF;
END//

-- The sender's statements name no church; its failures are filed under the caller's church.
CREATE OR REPLACE TRIGGER `@DB@`.loginfailure_church_insert BEFORE INSERT ON `@DB@`.LoginFailure FOR EACH ROW
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  IF church IS NOT NULL AND NEW.churchcode = '' THEN
    SET NEW.churchcode = church;
  END IF;
END//
DELIMITER ;

-- The installations' schema: one view per table they use, under the table's own name.
CREATE DATABASE IF NOT EXISTS `@DB@_church` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;

CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.Person AS
  SELECT * FROM `@DB@`.Person WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.PersonRecord AS
  SELECT * FROM `@DB@`.PersonRecord WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.GroupMembers AS
  SELECT * FROM `@DB@`.GroupMembers WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.simbang AS
  SELECT * FROM `@DB@`.simbang WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.Log AS
  SELECT * FROM `@DB@`.Log WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.attendance AS
  SELECT * FROM `@DB@`.attendance WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.smslog AS
  SELECT * FROM `@DB@`.smslog WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.CONTRIBUTION AS
  SELECT * FROM `@DB@`.CONTRIBUTION WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.INOUT_ AS
  SELECT * FROM `@DB@`.INOUT_ WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.BudgetTable AS
  SELECT * FROM `@DB@`.BudgetTable WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.LoginFailure AS
  SELECT * FROM `@DB@`.LoginFailure WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
  WITH CASCADED CHECK OPTION;
-- The shared code lists and expense accounts are read with the church's own; the shared rows'
-- accounts and messaging settings are not shown. Changing a shared row is refused by the triggers.
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.CodeList AS
  SELECT * FROM `@DB@`.CodeList WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
    OR (churchcode = 'common' AND CodeID NOT IN (0, 1, 3))
  WITH CASCADED CHECK OPTION;
CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `@DB@_church`.InOutAccount AS
  SELECT * FROM `@DB@`.InOutAccount WHERE churchcode =
    (SELECT a.churchcode FROM `@DB@`.ChurchAccount a WHERE a.account = SUBSTRING_INDEX(USER(), '@', 1))
    OR churchcode = 'common'
  WITH CASCADED CHECK OPTION;

-- The text-message charge routines, run for the caller's church only. reserve_text_charge takes one
-- unit and logs the text as pending (0 when the balance is spent); confirm_text_charge marks it sent;
-- refund_text_charge gives the unit of a pending reservation back once; settle_abandoned_text_charges
-- refunds the reservations whose sender's connection is gone. Each answers how many it settled.
DELIMITER //
CREATE OR REPLACE FUNCTION `@DB@_church`.reserve_text_charge(p_name VARCHAR(100), p_hand_phone VARCHAR(40),
    p_sender VARCHAR(100), p_sender_phone VARCHAR(40), p_message TEXT, p_createat DATETIME) RETURNS INT
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  DECLARE reservation INT DEFAULT 0;
  IF church IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Text charges are taken for a church''s own account only';
  END IF;
  INSERT INTO `@DB@`.TextChargeGate (connection_id) VALUES (CONNECTION_ID());
  UPDATE `@DB@`.CodeList SET CodeLevel = CodeLevel - 1
    WHERE churchcode = church AND CodeID = 3 AND CodeLevel > 0 ORDER BY REC_ID LIMIT 1;
  IF ROW_COUNT() = 1 THEN
    INSERT INTO `@DB@`.smslog (churchcode, name, hand_phone, sender, sender_phone, message, createat, status,
                               reserved_by)
      VALUES (church, p_name, p_hand_phone, p_sender, p_sender_phone, p_message, COALESCE(p_createat, NOW()),
              'pending', CONNECTION_ID());
    SET reservation = LAST_INSERT_ID();
    INSERT INTO `@DB@`.TextChargeReservation (smslog_id, churchcode, reserved_by)
      VALUES (reservation, church, CONNECTION_ID());
  END IF;
  DELETE FROM `@DB@`.TextChargeGate WHERE connection_id = CONNECTION_ID();
  RETURN reservation;
END//

CREATE OR REPLACE FUNCTION `@DB@_church`.confirm_text_charge(p_reservation INT) RETURNS INT
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  DELETE FROM `@DB@`.TextChargeReservation WHERE smslog_id = p_reservation AND churchcode = church;
  IF ROW_COUNT() <> 1 THEN
    RETURN 0;
  END IF;
  UPDATE `@DB@`.smslog SET status = 'sent', reserved_by = NULL, createat = NOW() WHERE id = p_reservation;
  RETURN 1;
END//

CREATE OR REPLACE FUNCTION `@DB@_church`.refund_text_charge(p_reservation INT, p_reason VARCHAR(255)) RETURNS INT
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  DELETE FROM `@DB@`.TextChargeReservation WHERE smslog_id = p_reservation AND churchcode = church;
  IF ROW_COUNT() <> 1 THEN
    RETURN 0;
  END IF;
  UPDATE `@DB@`.smslog SET status = 'failed', reason = NULLIF(p_reason, ''), reserved_by = NULL
    WHERE id = p_reservation;
  INSERT INTO `@DB@`.TextChargeGate (connection_id) VALUES (CONNECTION_ID());
  UPDATE `@DB@`.CodeList SET CodeLevel = CodeLevel + 1 WHERE churchcode = church AND CodeID = 3
    ORDER BY REC_ID LIMIT 1;
  DELETE FROM `@DB@`.TextChargeGate WHERE connection_id = CONNECTION_ID();
  RETURN 1;
END//

CREATE OR REPLACE FUNCTION `@DB@_church`.settle_abandoned_text_charges(p_reason VARCHAR(255)) RETURNS INT
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE church VARCHAR(60) DEFAULT `@DB@`.caller_church();
  DECLARE settled INT DEFAULT 0;
  DECLARE reservation INT;
  settle: LOOP
    -- A reservation whose connection still exists belongs to a sender that is still waiting.
    SET reservation = (SELECT r.smslog_id FROM `@DB@`.TextChargeReservation r
                       WHERE r.churchcode = church
                         AND r.reserved_by NOT IN (SELECT p.ID FROM information_schema.PROCESSLIST p)
                       ORDER BY r.smslog_id LIMIT 1);
    IF reservation IS NULL THEN
      LEAVE settle;
    END IF;
    SET settled = settled + `@DB@_church`.refund_text_charge(reservation, p_reason);
  END LOOP;
  RETURN settled;
END//

-- Makes (or gives a new password to) the database account of one church.
CREATE OR REPLACE PROCEDURE `@DB@`.set_church_account(IN p_church VARCHAR(60), IN p_password VARCHAR(128),
                                                      OUT p_account VARCHAR(80))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF p_church IS NULL OR p_church = 'common' OR NOT EXISTS (SELECT 1 FROM `@DB@`.Church WHERE churchcode = p_church) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No such church';
  END IF;
  IF p_password IS NULL OR p_password NOT REGEXP '^[0-9a-f]{32,128}$' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A church account password is 32 to 128 hexadecimal digits';
  END IF;
  SET p_account = COALESCE((SELECT a.account FROM `@DB@`.ChurchAccount a WHERE a.churchcode = p_church),
                           CONCAT('oc_', LEFT(SHA2(CONCAT('@DB@', ':', p_church), 256), 24)));
  IF NOT EXISTS (SELECT 1 FROM `@DB@`.ChurchAccount a WHERE a.account = p_account) THEN
    INSERT INTO `@DB@`.ChurchAccount (account, churchcode) VALUES (p_account, p_church);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = p_account AND Host = 'localhost') THEN
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', QUOTE(p_account), '@''localhost''');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = p_account AND Host = '127.0.0.1') THEN
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', QUOTE(p_account), '@''127.0.0.1''');
  END IF;
  EXECUTE IMMEDIATE CONCAT('ALTER USER ', QUOTE(p_account), '@''localhost'' IDENTIFIED BY ', QUOTE(p_password), ', ',
                           QUOTE(p_account), '@''127.0.0.1'' IDENTIFIED BY ', QUOTE(p_password));
  EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON `@DB@_church`.* TO ', QUOTE(p_account),
                           '@''localhost'', ', QUOTE(p_account), '@''127.0.0.1''');
END//

-- The same, answering the account's name as a one-row result. The web service calls it for a
-- church it signed up; the operator for an installation.
CREATE OR REPLACE PROCEDURE `@DB@`.make_church_account(IN p_church VARCHAR(60), IN p_password VARCHAR(128))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE account VARCHAR(80);
  CALL `@DB@`.set_church_account(p_church, p_password, account);
  SELECT account;
END//

-- Every church gets an account; one made here has a password nobody knows until the operator or
-- the service gives it a new one with make_church_account.
CREATE OR REPLACE PROCEDURE `@DB@`.make_missing_church_accounts()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE church VARCHAR(60);
  DECLARE account VARCHAR(80);
  missing: LOOP
    SET church = (SELECT c.churchcode FROM `@DB@`.Church c
                  WHERE c.churchcode <> 'common'
                    AND NOT EXISTS (SELECT 1 FROM `@DB@`.ChurchAccount a WHERE a.churchcode = c.churchcode)
                  ORDER BY c.churchcode LIMIT 1);
    IF church IS NULL THEN
      LEAVE missing;
    END IF;
    CALL `@DB@`.set_church_account(church, SHA2(CONCAT(RAND(), UUID(), church), 256), account);
  END LOOP;
END//
DELIMITER ;

CALL `@DB@`.make_missing_church_accounts();

-- The web service may make a church's account, and nothing more of the kind.
GRANT EXECUTE ON PROCEDURE `@DB@`.make_church_account TO 'orvela_service'@'localhost', 'orvela_service'@'127.0.0.1';

-- The one account every installation shared is gone.
DROP USER IF EXISTS 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';

SET SESSION sql_notes = 1;
