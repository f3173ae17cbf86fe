#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace orvela::service
{

// A read statement prepared through MariaDB's own client library on the connection under a worker's
// QSqlDatabase. Qt's MySQL driver always has the client library take in every row of a result
// before the first is read; this one has the server send rows as they are taken.
class UnbufferedStatement
{
public:
    // Throws DatabaseError when it cannot be prepared, or when the statement reads nothing.
    UnbufferedStatement(QSqlDatabase db, const QString &sql);
    ~UnbufferedStatement();
    UnbufferedStatement(const UnbufferedStatement &) = delete;
    UnbufferedStatement &operator=(const UnbufferedStatement &) = delete;

    // Whether it was prepared on the connection the database now stands on.
    bool belongsTo(const QSqlDatabase &db) const;

    // Values are bound by position; throws DatabaseError when the statement fails.
    void execute(const QVariantList &values);
    // The next row; false after the last. Throws DatabaseError when the rows break off.
    bool fetch();
    // Skips the rows not read, so the connection serves the next statement.
    void release();
    int columnCount() const;
    // The value as QSqlQuery::value gives it for the same prepared statement.
    QVariant value(int column) const;

    // A value as the client library left it in its buffer, for writers that turn rows straight
    // into text without a QVariant and a QString per value: a text column's UTF-8 bytes as stored,
    // a whole number, a date's parts. Any other kind is Other, to be read with value().
    struct Field {
        enum class Kind { Null, Text, Integer, Date, Other };
        Kind kind = Kind::Other;
        QByteArrayView text;
        qint64 integer = 0;
        int year = 0, month = 0, day = 0;
    };
    Field field(int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The rows of an executed unbuffered statement. A whole church is read with a few buffers instead
// of tens of megabytes; values are what Qt's driver gives, so an answer made of them reads the same
// either way. Nothing else may run on the connection until every row was read or this is gone
// (rows left unread are then skipped).
class StreamedRows
{
public:
    explicit StreamedRows(std::shared_ptr<UnbufferedStatement> statement);
    StreamedRows(StreamedRows &&) noexcept = default;
    StreamedRows &operator=(StreamedRows &&) noexcept = delete;
    ~StreamedRows();

    bool next() { return m_statement->fetch(); }
    int columnCount() const { return m_statement->columnCount(); }
    QVariant value(int column) const { return m_statement->value(column); }
    UnbufferedStatement::Field field(int column) const { return m_statement->field(column); }

private:
    std::shared_ptr<UnbufferedStatement> m_statement;
};

} // namespace orvela::service
