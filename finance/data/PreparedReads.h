#pragma once

#include "Database.h"
#include "PreparedStatement.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

// The finance screens' reads, prepared once through MariaDB's own client library on the data
// module's connection and kept there while the connection lasts. A read then costs one round trip
// to the server; through Qt's driver every read was prepared, reset, run and closed anew, several
// round trips for what is often a handful of rows.
namespace orvela::finance
{

class PreparedRead;

// The rows of one run of a kept read, as the server sends them. Read them to the end (or let the
// object go, which skips the rest) before the connection runs anything else.
class ReadRows
{
public:
    explicit ReadRows(std::shared_ptr<PreparedRead> read);
    ReadRows(ReadRows &&) noexcept = default;
    ReadRows &operator=(ReadRows &&) noexcept = delete;
    ~ReadRows();

    // The next row; false after the last. Throws DatabaseError when the rows break off.
    bool next();
    bool isNull(int column) const;
    // The value as text (a NULL reads as an empty text; a date as "yyyy-MM-dd").
    QString text(int column) const;
    // The value as a whole number; 0 for NULL or a text that is none.
    qint64 number(int column) const;
    // A date column's day; invalid for NULL.
    QDate date(int column) const;

private:
    std::shared_ptr<PreparedRead> m_read;
};

// The kept reads of one connection, by statement text.
class PreparedReads
{
public:
    PreparedReads();
    ~PreparedReads();
    PreparedReads(const PreparedReads &) = delete;
    PreparedReads &operator=(const PreparedReads &) = delete;

    // Runs the read with its values bound in order, preparing it on first use on this connection
    // (or after the connection was opened anew). Throws ReadError with the server's reason; its
    // connectionLost() tells a connection that is gone from a statement that failed.
    ReadRows run(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
    // Skips what a read left unread, so the connection can serve another statement.
    void finishOpenRead();
    // Closes every kept read (before the connection under them is closed or opened anew).
    void clear();

private:
    QHash<QString, std::shared_ptr<PreparedRead>> m_reads;
    std::weak_ptr<PreparedRead> m_open;
};

// A kept read's failure, with whether the connection under it is gone.
using ReadError = mariadb::StatementError;

} // namespace orvela::finance
