#include "PreparedReads.h"

#include <QSqlDriver>
#include <QSqlError>
#include <errmsg.h>
#include <mysql.h>
#include <vector>

namespace orvela::finance
{

namespace
{

MYSQL *connectionOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    // Qt names the handle's type by the declaration it was registered with.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

// The client library's "statement closed by a preceding mysql_close()": the connection was opened
// anew under a statement kept from before.
constexpr unsigned int kStatementClosed = CR_STMT_CLOSED;

bool isWholeNumber(enum_field_types type)
{
    return type == MYSQL_TYPE_TINY || type == MYSQL_TYPE_SHORT || type == MYSQL_TYPE_LONG || type == MYSQL_TYPE_INT24 ||
           type == MYSQL_TYPE_LONGLONG || type == MYSQL_TYPE_YEAR;
}

bool isDay(enum_field_types type)
{
    return type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP;
}

// A desktop program among many on one shared server keeps few: the server counts every client's
// prepared statements against one limit.
constexpr qsizetype kMostKeptReads = 64;

// Texts start in a buffer of at most this size; a longer value is fetched whole.
constexpr unsigned long kTextStartBytes = 4096;

} // namespace

class PreparedRead
{
public:
    PreparedRead(MYSQL *mysql, const QString &sql) : m_mysql(mysql)
    {
        m_stmt = mysql_stmt_init(mysql);
        if (!m_stmt)
            throw error("cannot prepare a statement", mysql_errno(mysql), QString::fromUtf8(mysql_error(mysql)));
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(m_stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
            const ReadError reason = failure("cannot prepare a statement");
            mysql_stmt_close(m_stmt);
            m_stmt = nullptr;
            throw reason;
        }
    }
    ~PreparedRead()
    {
        if (m_stmt)
            mysql_stmt_close(m_stmt);
    }
    PreparedRead(const PreparedRead &) = delete;
    PreparedRead &operator=(const PreparedRead &) = delete;

    MYSQL *connection() const { return m_mysql; }

    void execute(const QVariantList &values)
    {
        release();
        if (mysql_stmt_param_count(m_stmt) != static_cast<unsigned long>(values.size()))
            throw ReadError(QStringLiteral("a statement was given %1 values for %2 places")
                                .arg(values.size())
                                .arg(mysql_stmt_param_count(m_stmt)),
                            false);
        // The values stay where the client library reads them until the statement was sent.
        std::vector<MYSQL_BIND> binds(size_t(values.size()));
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<qint64> numbers(size_t(values.size()));
        std::vector<double> reals(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            MYSQL_BIND &b = binds[size_t(i)];
            if (v.isNull()) {
                b.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Short:
            case QMetaType::Int:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::UShort:
            case QMetaType::UInt:
                numbers[size_t(i)] = v.toLongLong();
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &numbers[size_t(i)];
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                reals[size_t(i)] = v.toDouble();
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &reals[size_t(i)];
                break;
            case QMetaType::QDate:
                texts[size_t(i)] = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = texts[size_t(i)].data();
                b.buffer_length = static_cast<unsigned long>(texts[size_t(i)].size());
                break;
            default:
                texts[size_t(i)] = v.toString().toUtf8();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = texts[size_t(i)].data();
                b.buffer_length = static_cast<unsigned long>(texts[size_t(i)].size());
            }
        }
        if (!values.isEmpty() && mysql_stmt_bind_param(m_stmt, binds.data()) != 0)
            throw failure("cannot bind the values of a statement");
        if (mysql_stmt_execute(m_stmt) != 0)
            throw failure("cannot run a statement");
        m_reading = true;
        // Bound after the run: a table changed since the statement was prepared gives its columns now.
        if (m_columns.empty() || mysql_stmt_field_count(m_stmt) != m_columns.size())
            bindColumns();
        if (mysql_stmt_bind_result(m_stmt, m_binds.data()) != 0)
            throw failure("cannot bind the columns of a statement");
    }

    bool fetch()
    {
        if (!m_reading)
            return false;
        const int result = mysql_stmt_fetch(m_stmt);
        if (result == MYSQL_NO_DATA) {
            m_reading = false;
            return false;
        }
        if (result != 0 && result != MYSQL_DATA_TRUNCATED) {
            m_reading = false;
            throw failure("cannot read the rows of a statement");
        }
        for (unsigned int i = 0; i < m_columns.size(); ++i) {
            Column &c = m_columns[i];
            c.usesWhole =
                !c.isNull && m_binds[i].buffer_type == MYSQL_TYPE_STRING && c.length > m_binds[i].buffer_length;
            if (!c.usesWhole)
                continue;
            c.whole.resize(qsizetype(c.length));
            MYSQL_BIND b{};
            unsigned long length = 0;
            my_bool isNull = 0;
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = c.whole.data();
            b.buffer_length = c.length;
            b.length = &length;
            b.is_null = &isNull;
            if (mysql_stmt_fetch_column(m_stmt, &b, i, 0) != 0)
                throw failure("cannot read a long value");
            c.whole.resize(qsizetype(std::min(length, c.length)));
        }
        return true;
    }

    // Skips the rows not read.
    void release()
    {
        if (!m_reading)
            return;
        m_reading = false;
        mysql_stmt_free_result(m_stmt);
    }

    bool isNull(int column) const { return !valid(column) || m_columns[size_t(column)].isNull; }

    QString text(int column) const
    {
        if (isNull(column))
            return {};
        const Column &c = m_columns[size_t(column)];
        switch (m_binds[size_t(column)].buffer_type) {
        case MYSQL_TYPE_LONGLONG:
            return QString::number(c.number);
        case MYSQL_TYPE_DATE:
            return date(column).toString(QStringLiteral("yyyy-MM-dd"));
        default:
            return c.usesWhole
                       ? QString::fromUtf8(c.whole)
                       : QString::fromUtf8(c.buffer.data(), qsizetype(std::min<unsigned long>(
                                                                c.length, m_binds[size_t(column)].buffer_length)));
        }
    }

    qint64 number(int column) const
    {
        if (isNull(column))
            return 0;
        if (m_binds[size_t(column)].buffer_type == MYSQL_TYPE_LONGLONG)
            return m_columns[size_t(column)].number;
        return text(column).trimmed().toLongLong();
    }

    QDate date(int column) const
    {
        if (isNull(column))
            return {};
        const Column &c = m_columns[size_t(column)];
        if (m_binds[size_t(column)].buffer_type == MYSQL_TYPE_DATE)
            return QDate(int(c.day.year), int(c.day.month), int(c.day.day));
        return QDate::fromString(text(column).left(10), QStringLiteral("yyyy-MM-dd"));
    }

    ReadError failure(const char *what) const
    {
        return error(what, mysql_stmt_errno(m_stmt), QString::fromUtf8(mysql_stmt_error(m_stmt)));
    }
    unsigned int lastErrno() const { return mysql_stmt_errno(m_stmt); }

private:
    struct Column {
        std::vector<char> buffer;
        qint64 number = 0;
        MYSQL_TIME day{};
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool truncated = 0;
        QByteArray whole; // this row's value when it did not fit the buffer
        bool usesWhole = false;
    };

    static ReadError error(const char *what, unsigned int code, const QString &reason)
    {
        const QSqlError sqlError(QString(), reason, QSqlError::StatementError, QString::number(code));
        return ReadError(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(what), reason).arg(code),
                         orvela::connectionLost(sqlError));
    }

    bool valid(int column) const { return column >= 0 && size_t(column) < m_columns.size(); }

    // Whole numbers and days are taken as they come; everything else (decimals, texts) as the text
    // the server would show, so amounts stay exact.
    void bindColumns()
    {
        MYSQL_RES *meta = mysql_stmt_result_metadata(m_stmt);
        if (!meta)
            throw ReadError(QStringLiteral("a kept read must read rows"), false);
        const unsigned int count = mysql_num_fields(meta);
        const MYSQL_FIELD *fields = mysql_fetch_fields(meta);
        m_columns.assign(count, {});
        m_binds.assign(count, MYSQL_BIND{});
        for (unsigned int i = 0; i < count; ++i) {
            Column &c = m_columns[i];
            MYSQL_BIND &b = m_binds[i];
            if (isWholeNumber(fields[i].type)) {
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &c.number;
                b.is_unsigned = (fields[i].flags & UNSIGNED_FLAG) ? 1 : 0;
            } else if (isDay(fields[i].type)) {
                b.buffer_type = fields[i].type == MYSQL_TYPE_DATE ? MYSQL_TYPE_DATE : MYSQL_TYPE_STRING;
                if (b.buffer_type == MYSQL_TYPE_DATE) {
                    b.buffer = &c.day;
                    b.buffer_length = sizeof(MYSQL_TIME);
                }
            } else {
                b.buffer_type = MYSQL_TYPE_STRING;
            }
            if (b.buffer_type == MYSQL_TYPE_STRING) {
                b.buffer_length = std::min<unsigned long>(fields[i].length, kTextStartBytes) + 1;
                c.buffer.assign(b.buffer_length, 0);
                b.buffer = c.buffer.data();
            }
            b.length = &c.length;
            b.is_null = &c.isNull;
            b.error = &c.truncated;
        }
        mysql_free_result(meta);
    }

    MYSQL *m_mysql = nullptr;
    MYSQL_STMT *m_stmt = nullptr;
    std::vector<Column> m_columns;
    std::vector<MYSQL_BIND> m_binds;
    bool m_reading = false;
};

ReadRows::ReadRows(std::shared_ptr<PreparedRead> read) : m_read(std::move(read))
{
}

ReadRows::~ReadRows()
{
    if (m_read)
        m_read->release();
}

bool ReadRows::next()
{
    return m_read->fetch();
}

bool ReadRows::isNull(int column) const
{
    return m_read->isNull(column);
}

QString ReadRows::text(int column) const
{
    return m_read->text(column);
}

qint64 ReadRows::number(int column) const
{
    return m_read->number(column);
}

QDate ReadRows::date(int column) const
{
    return m_read->date(column);
}

PreparedReads::PreparedReads() = default;

PreparedReads::~PreparedReads()
{
    clear();
}

void PreparedReads::finishOpenRead()
{
    if (const std::shared_ptr<PreparedRead> open = m_open.lock())
        open->release();
}

void PreparedReads::clear()
{
    finishOpenRead();
    m_reads.clear();
}

ReadRows PreparedReads::run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    MYSQL *mysql = connectionOf(db);
    if (!mysql)
        throw ReadError(QStringLiteral("the finance connection is not open"), true);
    finishOpenRead();
    // Kept reads belong to the connection they were prepared on: one opened anew starts afresh.
    if (!m_reads.isEmpty() && m_reads.cbegin().value()->connection() != mysql)
        m_reads.clear();
    for (int attempt = 0;; ++attempt) {
        std::shared_ptr<PreparedRead> read;
        try {
            read = m_reads.value(sql);
            if (!read) {
                // Reads built per search (a family's member numbers) would otherwise pile up on the server.
                if (m_reads.size() >= kMostKeptReads)
                    m_reads.clear();
                read = std::make_shared<PreparedRead>(mysql, sql);
                m_reads.insert(sql, read);
            }
            read->execute(values);
        } catch (const ReadError &) {
            m_reads.remove(sql);
            // A statement the client library closed with an earlier handle at the same address is
            // prepared once more.
            if (read && attempt == 0 && read->lastErrno() == kStatementClosed) {
                m_reads.clear();
                continue;
            }
            throw;
        }
        m_open = read;
        return ReadRows(read);
    }
}

} // namespace orvela::finance
