#pragma once

#include "Database.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <mysql.h>

namespace orvela::mariadb
{

// The client library's handle under an open connection of Qt's MySQL driver; nullptr for a closed
// connection or one of another driver.
MYSQL *connectionOf(const QSqlDatabase &db);

// A statement that failed, with whether the connection under it is gone (the caller may then open
// it anew) rather than the statement being refused.
class StatementError : public DatabaseError
{
public:
    StatementError(const QString &message, bool lost) : DatabaseError(message), m_lost(lost) {}
    bool connectionLost() const { return m_lost; }

private:
    bool m_lost;
};

// One statement prepared on a connection through the client library and run again with new values.
// What it reads is bound by the caller (bindResult) in the caller's own buffers, after each run:
// a table changed since the statement was prepared gives its columns then. Every failure throws
// StatementError with "what: the server's reason (its code)".
class PreparedStatement
{
public:
    PreparedStatement(MYSQL *mysql, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    MYSQL *connection() const { return m_mysql; }
    MYSQL_STMT *handle() const { return m_stmt; }

    // Skips what the last run left unread, binds the values by position (NULL, whole numbers signed
    // or unsigned, reals, days and times, bytes, everything else as UTF-8 text) and runs it.
    void execute(const QVariantList &values);
    // How many columns the last run gives.
    unsigned int fieldCount() const { return mysql_stmt_field_count(m_stmt); }
    // Binds the caller's buffers for the rows of this run.
    void bindResult(MYSQL_BIND *binds);
    // The next row into the bound buffers; false after the last. A value longer than its buffer is
    // left for fetchWhole.
    bool fetch();
    // One column of this row whole, into a buffer of the length the row reported.
    void fetchWhole(unsigned int column, enum_field_types bufferType, unsigned long length, QByteArray &into);
    // Skips the rows not read, so the connection serves the next statement.
    void release();

    // The client library's code of the last failure (0 for none).
    unsigned int lastErrno() const { return mysql_stmt_errno(m_stmt); }
    StatementError failure(const char *what) const;

private:
    MYSQL *m_mysql = nullptr;
    MYSQL_STMT *m_stmt = nullptr;
    bool m_reading = false;
};

} // namespace orvela::mariadb
