#pragma once

#include "Database.h"

namespace orvela::service
{

// The database refused a value longer than its column. Nothing was written by that statement; the
// request is answered as a bad value naming its key, not as a server fault.
class ValueTooLong : public DatabaseError
{
public:
    explicit ValueTooLong(const QString &message, QString column) : DatabaseError(message), m_column(std::move(column))
    {
    }
    const QString &column() const { return m_column; }

private:
    QString m_column;
};

// Throws ValueTooLong for MariaDB's "data too long" refusal, DatabaseError for any other.
[[noreturn]] void throwStatementError(const QString &nativeCode, const QString &message);

} // namespace orvela::service
