/*
 * Runs SQL through MariaDB's C API in two ways: as text on a connection, and as a prepared
 * statement whose placeholders and result columns are bound to memory its handle owns. A statement
 * works over the connection it was prepared on, so that connection has to stay open while the
 * statement runs. Both query() and run() zero their byte counter first and then fetch row by row
 * until the result ends. Constructors report failure by throwing; later calls return false or -1.
 */
#include "RawStatement.h"

#include <mysql.h>
#include <stdexcept>

namespace orvela::rawsql
{

struct RawConnection::Handle {
    MYSQL *mysql = nullptr;
};

RawConnection::RawConnection(const DatabaseSettings &settings) : m_handle(std::make_unique<Handle>())
{
    m_handle->mysql = mysql_init(nullptr);
    if (!m_handle->mysql)
        throw std::runtime_error("mysql_init failed");
    // Options count only for a connection opened afterwards, so this has to precede
    // mysql_real_connect.
    mysql_options(m_handle->mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const std::string user = settings.user.toStdString(), password = settings.password.toStdString(),
                      name = settings.name.toStdString(), socket = settings.socket.toStdString();
    // The connector takes the socket only with the host "localhost"; an address always means TCP.
    const std::string host =
        socket.empty()
            ? (settings.host == QLatin1String("localhost") ? std::string("127.0.0.1") : settings.host.toStdString())
            : std::string("localhost");
    if (!mysql_real_connect(m_handle->mysql, host.c_str(), user.c_str(), password.c_str(), name.c_str(),
                            unsigned(settings.port), socket.empty() ? nullptr : socket.c_str(), 0)) {
        // The message lives inside the MYSQL handle, so it is copied before mysql_close frees it.
        // The handle is closed here because the destructor does not run when a constructor throws.
        const std::string reason = mysql_error(m_handle->mysql);
        mysql_close(m_handle->mysql);
        throw std::runtime_error("cannot connect to MariaDB: " + reason);
    }
    if (mysql_query(m_handle->mysql, "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci") != 0) {
        const std::string reason = mysql_error(m_handle->mysql);
        mysql_close(m_handle->mysql);
        throw std::runtime_error("cannot set the character set: " + reason);
    }
}

RawConnection::~RawConnection()
{
    mysql_close(m_handle->mysql);
}

bool RawConnection::execute(const std::string &sql)
{
    if (mysql_real_query(m_handle->mysql, sql.data(), sql.size()) != 0)
        return false;
    // A result that does come back is taken and dropped, since the connection accepts no new
    // command while rows are pending.
    if (MYSQL_RES *result = mysql_store_result(m_handle->mysql))
        mysql_free_result(result);
    return true;
}

long long RawConnection::query(const std::string &sql)
{
    m_bytes = 0;
    if (mysql_real_query(m_handle->mysql, sql.data(), sql.size()) != 0)
        return -1;
    MYSQL_RES *result = mysql_use_result(m_handle->mysql);
    // No result is normal for a statement without columns (an UPDATE gives 0); with columns
    // expected, it means the read failed.
    if (!result)
        return mysql_field_count(m_handle->mysql) == 0 ? 0 : -1;
    const unsigned columns = mysql_num_fields(result);
    long long rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        // Lengths come from the library rather than strlen, so a value containing zero bytes is
        // still counted in full.
        const unsigned long *lengths = mysql_fetch_lengths(result);
        for (unsigned c = 0; c < columns; ++c)
            if (row[c])
                m_bytes += lengths[c];
        ++rows;
    }
    // mysql_fetch_row returns null both at the end and on a broken read; only the error number
    // tells them apart.
    const bool failed = mysql_errno(m_handle->mysql) != 0;
    mysql_free_result(result);
    return failed ? -1 : rows;
}

std::string RawConnection::error() const
{
    return mysql_error(m_handle->mysql);
}

// The bind structures hold raw pointers into the neighbouring vectors, so once bound, those
// vectors must not be resized.
struct RawStatement::Handle {
    MYSQL_STMT *stmt = nullptr;
    std::vector<MYSQL_BIND> parameters;
    std::vector<unsigned long> parameterLengths;
    std::vector<MYSQL_BIND> columns;
    std::vector<std::vector<char>> buffers;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls, truncated;
    std::vector<std::string> names;
};

RawStatement::RawStatement(RawConnection &connection, const std::string &sql) : m_handle(std::make_unique<Handle>())
{
    Handle &h = *m_handle;
    h.stmt = mysql_stmt_init(connection.m_handle->mysql);
    if (!h.stmt)
        throw std::runtime_error("mysql_stmt_init failed");
    if (mysql_stmt_prepare(h.stmt, sql.data(), sql.size()) != 0) {
        const std::string reason = mysql_stmt_error(h.stmt);
        mysql_stmt_close(h.stmt);
        throw std::runtime_error("cannot prepare the statement: " + reason);
    }
    h.parameters.resize(mysql_stmt_param_count(h.stmt));
    h.parameterLengths.resize(h.parameters.size());
    const unsigned columns = mysql_stmt_field_count(h.stmt);
    // All column vectors get their final size before the loop below takes addresses of their
    // elements.
    h.columns.resize(columns);
    h.buffers.resize(columns);
    h.lengths.resize(columns);
    h.nulls.resize(columns);
    h.truncated.resize(columns);
    MYSQL_RES *meta = mysql_stmt_result_metadata(h.stmt);
    for (unsigned c = 0; c < columns; ++c) {
        // Room for the usual value; a longer one is fetched whole after the row (see run()).
        const MYSQL_FIELD *field = meta ? mysql_fetch_field_direct(meta, c) : nullptr;
        h.names.emplace_back(field ? field->name : "");
        const unsigned long declared = field ? field->length : 256;
        // Sizes run from 33 to 4096 bytes: a declared length of 10 gives 33, 100 gives 101, and
        // 20000 stops at 4096, which keeps a wide text column from reserving its full declared
        // size.
        h.buffers[c].resize(std::min<unsigned long>(std::max<unsigned long>(declared, 32) + 1, 4096));
        MYSQL_BIND &bind = h.columns[c];
        bind = MYSQL_BIND{};
        // Asking for strings makes the client library turn numbers and dates into text.
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = h.buffers[c].data();
        bind.buffer_length = h.buffers[c].size();
        bind.length = &h.lengths[c];
        bind.is_null = &h.nulls[c];
        bind.error = &h.truncated[c];
    }
    if (meta)
        mysql_free_result(meta);
    if (columns > 0 && mysql_stmt_bind_result(h.stmt, h.columns.data()) != 0)
        throw std::runtime_error(std::string("cannot bind the result: ") + mysql_stmt_error(h.stmt));
}

RawStatement::~RawStatement()
{
    mysql_stmt_close(m_handle->stmt);
}

int RawStatement::columnCount() const
{
    return int(m_handle->columns.size());
}

const std::vector<std::string> &RawStatement::columnNames() const
{
    return m_handle->names;
}

long long RawStatement::run(const std::vector<std::string> &values)
{
    return run(values, {});
}

long long RawStatement::run(const std::vector<std::string> &values, const RowTaker &takeRow)
{
    Handle &h = *m_handle;
    m_bytes = 0;
    // A wrong number of values is turned away before anything is bound or sent; binding fewer
    // would leave placeholders without data.
    if (values.size() != h.parameters.size())
        return -1;
    for (size_t i = 0; i < values.size(); ++i) {
        MYSQL_BIND &bind = h.parameters[i];
        // Binds are rebuilt on each run because they point straight into the caller's strings,
        // whose addresses change from call to call. The strings need to last only until the
        // execute below.
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = const_cast<char *>(values[i].data());
        bind.buffer_length = values[i].size();
        h.parameterLengths[i] = values[i].size();
        bind.length = &h.parameterLengths[i];
    }
    if (!h.parameters.empty() && mysql_stmt_bind_param(h.stmt, h.parameters.data()) != 0)
        return -1;
    if (mysql_stmt_execute(h.stmt) != 0)
        return -1;
    long long rows = 0;
    // A value longer than its buffer, each in its own, so a row handed on holds all of them whole.
    std::vector<std::vector<char>> longValues(h.columns.size());
    // Without a taker this stays empty, which is why each write to it is guarded by takeRow.
    std::vector<std::optional<std::string_view>> row(takeRow ? h.columns.size() : 0);
    for (;;) {
        const int status = mysql_stmt_fetch(h.stmt);
        if (status == MYSQL_NO_DATA)
            break;
        // Only 1 is an error. A truncated row comes back as MYSQL_DATA_TRUNCATED and must go on to
        // the loop, where its long values are read again.
        if (status == 1)
            return -1;
        for (size_t c = 0; c < h.columns.size(); ++c) {
            // The row vector is reused, so a null has to clear the slot or the previous row's view
            // would still be there. Nulls add nothing to the byte count.
            if (h.nulls[c]) {
                if (takeRow)
                    row[c].reset();
                continue;
            }
            // lengths[c] is the value's full length even when the buffer received only part of it.
            // For 5000 letters in a 4096-byte buffer, 5000 > 4096 leads to a second read.
            if (h.lengths[c] > h.buffers[c].size()) {
                // A value longer than its buffer: the rest of it is read too, as a program would.
                longValues[c].resize(h.lengths[c]);
                MYSQL_BIND whole{};
                whole.buffer_type = MYSQL_TYPE_STRING;
                whole.buffer = longValues[c].data();
                whole.buffer_length = longValues[c].size();
                // Offset 0 reads the value again from its start, so longValues[c] holds all of it
                // and not just the tail.
                if (mysql_stmt_fetch_column(h.stmt, &whole, unsigned(c), 0) != 0)
                    return -1;
            }
            if (takeRow)
                row[c] = h.lengths[c] > h.buffers[c].size() ? std::string_view(longValues[c].data(), h.lengths[c])
                                                            : std::string_view(h.buffers[c].data(), h.lengths[c]);
            // Counts bytes, not characters: a three-syllable Korean name adds 9 in utf8mb4.
            m_bytes += h.lengths[c];
        }
        // Called once all columns are in place and before the next fetch overwrites the buffers
        // the views point into.
        if (takeRow)
            takeRow(row);
        ++rows;
    }
    return rows;
}

std::string RawStatement::error() const
{
    return mysql_stmt_error(m_handle->stmt);
}

} // namespace orvela::rawsql
