-- What the desktop programs may touch: the tables they read and write, nothing of the web
-- service's own (sessions, church registry, notes, removed members, ZIP codes), no DDL.
-- @DB@ is the database name; the accounts exist already (the stack script makes them).
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`person` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`personrecord` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`codelist` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`groupmembers` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`simbang` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`log` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`attendance` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`smslog` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`contribution` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`inout_` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`inoutaccount` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.`budgettable` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
GRANT SELECT, INSERT, DELETE ON `@DB@`.`loginfailure` TO 'orvela_desktop'@'localhost', 'orvela_desktop'@'127.0.0.1';
