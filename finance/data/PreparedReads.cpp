#include "PreparedReads.h"

#include <errmsg.h>
#include <mysql.h>
#include <vector>

namespace orvela::finance
{

namespace
{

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
    PreparedRead(MYSQL *mysql, const QString &sql) : m_statement(mysql, sql) {}

    MYSQL *connection() const { return m_statement.connection(); }

    void execute(const QVariantList &values)
    {
        m_statement.execute(values);
        // Bound after the run: a table changed since the statement was prepared gives its columns now.
        if (m_columns.empty() || m_statement.fieldCount() != m_columns.size())
            bindColumns();
        m_statement.bindResult(m_binds.data());
    }

    bool fetch()
    {
        if (!m_statement.fetch())
            return false;
        for (unsigned int i = 0; i < m_columns.size(); ++i) {
            Column &c = m_columns[i];
            c.usesWhole =
                !c.isNull && m_binds[i].buffer_type == MYSQL_TYPE_STRING && c.length > m_binds[i].buffer_length;
            if (c.usesWhole)
                m_statement.fetchWhole(i, MYSQL_TYPE_STRING, c.length, c.whole);
        }
        return true;
    }

    // Skips the rows not read.
    void release() { m_statement.release(); }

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

    unsigned int lastErrno() const { return m_statement.lastErrno(); }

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

    bool valid(int column) const { return column >= 0 && size_t(column) < m_columns.size(); }

    // Whole numbers and days are taken as they come; everything else (decimals, texts) as the text
    // the server would show, so amounts stay exact.
    void bindColumns()
    {
        MYSQL_RES *meta = mysql_stmt_result_metadata(m_statement.handle());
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

    std::vector<Column> m_columns;
    std::vector<MYSQL_BIND> m_binds;
    // Last, so it is closed before the buffers its rows are bound to go.
    mariadb::PreparedStatement m_statement;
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
    MYSQL *mysql = mariadb::connectionOf(db);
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
