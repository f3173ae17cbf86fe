-- The web service's own account: data of every table of the database, no DDL, no grants.
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DB@`.* TO 'orvela_service'@'localhost', 'orvela_service'@'127.0.0.1';
