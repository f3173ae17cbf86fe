#pragma once

#include "InstallationSettings.h"
#include "StreamedRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace orvela::service
{

// The calling worker thread's own database connection, opened on first use. It is not pinged
// before each request: a request whose statement fails checks the connection then
// (workerConnectionLost) and the next request opens a new one. Throws DatabaseError when the
// database cannot be reached.
QSqlDatabase workerDatabase(const DatabaseSettings &settings);

// A statement prepared once per worker connection and kept there, so a request costs one round
// trip instead of prepare, execute and close. On any other connection it is prepared afresh.
// Nested use of one statement text while its rows are still being read is not supported.
// Throws DatabaseError when it cannot be prepared.
QSqlQuery keptStatement(QSqlDatabase db, const QString &sql);

// A read whose rows can be as many as a whole church's: prepared once per worker connection like
// a kept statement, but its rows come from the server as they are taken instead of all at once
// into the client library's memory. Read every row (or drop the rows object) before the
// connection runs anything else. Throws DatabaseError when it cannot be prepared or run.
StreamedRows streamedQuery(QSqlDatabase db, const QString &sql, const QVariantList &values);

// Releases the rows the kept statements of this request still hold (the client library keeps a
// whole result in memory until its statement is finished; a whole church is tens of megabytes).
void finishKeptStatements();

// After a failed request: true when the worker's connection no longer answers, in which case it
// has been dropped (with its kept statements) and the next workerDatabase() opens a new one.
bool workerConnectionLost();

// What the current request may have stored, so that a request whose connection was lost is run
// again only when nothing of it can have been stored: it wrote nothing yet, or only inside a
// transaction whose COMMIT was never sent (the lost connection rolled it back). Statements are
// taken as writes unless they read (SELECT, SHOW, WITH); the transaction object reports its steps.
void startRequestJournal();
bool requestMayHaveStored();
// The statement handed out last failed before it was sent to the server (a lost connection found
// by the statement reset Qt makes before each execution): it stored nothing.
void noteStatementNotSent();
void noteTransactionBegun();
void noteCommitSent();
void noteTransactionEnded();

} // namespace orvela::service
