/*
 * Runs one prepared statement repeatedly through the MariaDB client library. Each execute drops
 * the unread rows, puts the values into a BoundValues that lives for that call, then binds and
 * runs; after it the caller binds its result buffers and fetches row by row. m_reading ties
 * execute, fetch and release together by telling whether the last run may still have rows.
 * Failures become StatementErrors, which also say whether the connection was lost.
 */
#include "PreparedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <algorithm>
#include <vector>

namespace orvela::mariadb
{

namespace
{

StatementError errorOf(const char *what, unsigned int code, const QString &reason)
{
    // connectionLost judges a QSqlError, so one is built here with the library's code as its
    // native error code.
    const QSqlError sqlError(QString(), reason, QSqlError::StatementError, QString::number(code));
    return StatementError(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(what), reason).arg(code),
                          orvela::connectionLost(sqlError));
}

// The values of one run, kept where the client library reads them until it has sent them.
struct BoundValues {
    explicit BoundValues(qsizetype count)
    {
        // Binds hold addresses inside the other vectors, so none of these may reallocate after the
        // first bind. resize also zeroes each MYSQL_BIND, which leaves its unused members null.
        binds.resize(size_t(count));
        texts.reserve(size_t(count)); // never grown past this: binds point into it
        times.resize(size_t(count));
        numbers.resize(size_t(count));
        reals.resize(size_t(count));
    }
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<MYSQL_TIME> times;
    std::vector<qint64> numbers;
    std::vector<double> reals;

    void bind(size_t i, const QVariant &v)
    {
        MYSQL_BIND &b = binds[i];
        // A null of whatever type is sent as NULL before its type is looked at, and needs no
        // buffer.
        if (v.isNull()) {
            b.buffer_type = MYSQL_TYPE_NULL;
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            numbers[i] = v.toLongLong();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &numbers[i];
            break;
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // The bits are kept as they are: 18446744073709551615 is stored as -1, and is_unsigned
            // makes it read as the large number again.
            numbers[i] = qint64(v.toULongLong());
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &numbers[i];
            b.is_unsigned = 1;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            reals[i] = v.toDouble();
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &reals[i];
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const bool withTime = v.typeId() == QMetaType::QDateTime;
            const QDate date = withTime ? v.toDateTime().date() : v.toDate();
            const QTime time = withTime ? v.toDateTime().time() : QTime();
            MYSQL_TIME &t = times[i];
            t = MYSQL_TIME{};
            t.year = unsigned(date.year());
            t.month = unsigned(date.month());
            t.day = unsigned(date.day());
            if (withTime) {
                t.hour = unsigned(time.hour());
                t.minute = unsigned(time.minute());
                t.second = unsigned(time.second());
                // second_part counts microseconds, so 250 ms becomes 250000.
                t.second_part = static_cast<unsigned long>(time.msec()) * 1000;
            }
            t.time_type = withTime ? MYSQL_TIMESTAMP_DATETIME : MYSQL_TIMESTAMP_DATE;
            b.buffer_type = withTime ? MYSQL_TYPE_DATETIME : MYSQL_TYPE_DATE;
            b.buffer = &t;
            b.buffer_length = sizeof(MYSQL_TIME);
            break;
        }
        case QMetaType::QByteArray:
            // One call adds at most one text, so one call per value stays within the reserved
            // capacity.
            texts.push_back(v.toByteArray());
            b.buffer_type = MYSQL_TYPE_BLOB;
            b.buffer = texts.back().data();
            b.buffer_length = static_cast<unsigned long>(texts.back().size());
            break;
        default:
            // Types not listed above, QTime among them, are sent in their string form.
            texts.push_back(v.toString().toUtf8());
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = texts.back().data();
            b.buffer_length = static_cast<unsigned long>(texts.back().size());
        }
    }
};

} // namespace

MYSQL *connectionOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    // Qt names the handle's type by the declaration it was registered with.
    const QVariant handle = db.driver()->handle();
    // The type must be checked before the cast, or another driver's handle would be read as a
    // MYSQL pointer.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so constData gives the address of a pointer.
    return *static_cast<MYSQL *const *>(handle.constData());
}

PreparedStatement::PreparedStatement(MYSQL *mysql, const QString &sql) : m_mysql(mysql)
{
    m_stmt = mysql_stmt_init(mysql);
    // There is no statement to ask yet, so the reason comes from the connection.
    if (!m_stmt)
        throw errorOf("cannot prepare a statement", mysql_errno(mysql), QString::fromUtf8(mysql_error(mysql)));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(m_stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        // The reason is copied before the close frees the handle it is read from. The close is
        // needed here because a constructor that throws gets no destructor call.
        const StatementError reason = failure("cannot prepare a statement");
        mysql_stmt_close(m_stmt);
        m_stmt = nullptr;
        throw reason;
    }
}

PreparedStatement::~PreparedStatement()
{
    if (m_stmt)
        mysql_stmt_close(m_stmt);
}

void PreparedStatement::execute(const QVariantList &values)
{
    // The library refuses a new run while rows of the last one wait on the connection.
    release();
    // The bind call takes no count and reads one entry per place, so a short list would send it
    // past the end of the vector.
    if (mysql_stmt_param_count(m_stmt) != static_cast<unsigned long>(values.size()))
        throw StatementError(QStringLiteral("a statement was given %1 values for %2 places")
                                 .arg(values.size())
                                 .arg(mysql_stmt_param_count(m_stmt)),
                             false);
    // bound has to live until the execute call returns, because the library reads the values
    // through its addresses.
    BoundValues bound(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        bound.bind(size_t(i), values[i]);
    if (!values.isEmpty() && mysql_stmt_bind_param(m_stmt, bound.binds.data()) != 0)
        throw failure("cannot bind the values of a statement");
    if (mysql_stmt_execute(m_stmt) != 0)
        throw failure("cannot run a statement");
    // Set only after success, so a failed run leaves nothing to fetch or release.
    m_reading = true;
}

void PreparedStatement::bindResult(MYSQL_BIND *binds)
{
    if (mysql_stmt_bind_result(m_stmt, binds) != 0)
        throw failure("cannot bind the columns of a statement");
}

bool PreparedStatement::fetch()
{
    if (!m_reading)
        return false;
    const int result = mysql_stmt_fetch(m_stmt);
    if (result == MYSQL_NO_DATA) {
        // From here on fetch returns false without asking the library, until the next execute.
        m_reading = false;
        return false;
    }
    // A truncated row still counts as a row; fetchWhole can read the cut column while that row is
    // current.
    if (result != 0 && result != MYSQL_DATA_TRUNCATED) {
        m_reading = false;
        throw failure("cannot read the rows of a statement");
    }
    return true;
}

void PreparedStatement::fetchWhole(unsigned int column, enum_field_types bufferType, unsigned long length,
                                   QByteArray &into)
{
    into.resize(qsizetype(length));
    MYSQL_BIND b{};
    unsigned long fetched = 0;
    my_bool isNull = 0;
    b.buffer_type = bufferType;
    b.buffer = into.data();
    b.buffer_length = length;
    b.length = &fetched;
    b.is_null = &isNull;
    if (mysql_stmt_fetch_column(m_stmt, &b, column, 0) != 0)
        throw failure("cannot read a long value");
    // fetched is the full length of the value and may exceed the buffer. With a length of 10 and a
    // value of 12 bytes, the minimum keeps the 10 that were read.
    into.resize(qsizetype(std::min(fetched, length)));
}

void PreparedStatement::release()
{
    if (!m_reading)
        return;
    m_reading = false;
    mysql_stmt_free_result(m_stmt);
}

StatementError PreparedStatement::failure(const char *what) const
{
    return errorOf(what, mysql_stmt_errno(m_stmt), QString::fromUtf8(mysql_stmt_error(m_stmt)));
}

} // namespace orvela::mariadb
