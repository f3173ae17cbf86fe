/*
 * Runs a prepared read through the MariaDB client library and gives out one row at a time, as
 * QVariants or as raw values for quick writing. Preparing the statement binds one buffer per
 * result column. execute() attaches the buffers, each fetch() overwrites them, and value() and
 * field() decode the current row from them. Those two are therefore meaningful only after a
 * fetch() that returned true. StreamedRows wraps a shared statement and releases it when
 * destroyed, which frees the connection for other work.
 */
#include "StreamedRows.h"

#include "Database.h"
#include "PreparedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <cstring>
#include <mysql.h>
#include <optional>
#include <vector>

namespace orvela::service
{

namespace
{

// The types Qt's MySQL driver gives a column's values.
QMetaType qtTypeOf(enum_field_types type, unsigned int flags)
{
    const bool isUnsigned = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        // Double only marks these columns as numbers: bindColumns() has them delivered as text,
        // and value() turns that text into a number as the precision policy says.
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // The flag separates bytes from text. Byte columns become FieldKind::Other, so field()
        // leaves them to value().
        return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: // TIME (longer than a day), ENUM, SET and the rest
        return QMetaType(QMetaType::QString);
    }
}

bool isBlob(enum_field_types type)
{
    // GEOMETRY is not in this list, so it is bound as a string of its declared length.
    return type == MYSQL_TYPE_TINY_BLOB || type == MYSQL_TYPE_BLOB || type == MYSQL_TYPE_MEDIUM_BLOB ||
           type == MYSQL_TYPE_LONG_BLOB || type == MYSQL_TYPE_JSON;
}

bool isTimeOrDate(enum_field_types type)
{
    return type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP;
}

bool isInteger(int type)
{
    // YEAR and BIT columns pass this test too, because qtTypeOf() gives them integer types. That
    // is how they get an eight-byte buffer, enough for the widest BIT of 64 bits.
    return type == QMetaType::Char || type == QMetaType::UChar || type == QMetaType::Short ||
           type == QMetaType::UShort || type == QMetaType::Int || type == QMetaType::UInt ||
           type == QMetaType::LongLong || type == QMetaType::ULongLong;
}

// Long texts start in a buffer of this size and are fetched whole when they do not fit.
constexpr unsigned long kBlobStartBytes = 1024;

} // namespace

namespace
{

// How field() reads a column, decided once when the columns are bound.
enum class FieldKind { Text, Date, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, Other };

FieldKind fieldKindOf(const QMetaType &type, enum_field_types fieldType)
{
    // YEAR, BIT and unsigned 64-bit numbers keep the QVariant route.
    if (fieldType == MYSQL_TYPE_YEAR || fieldType == MYSQL_TYPE_BIT)
        return FieldKind::Other;
    switch (type.id()) {
    case QMetaType::QString:
        return FieldKind::Text; // bound as text (see bindColumns), whatever the column's own type
    case QMetaType::QDate:
        return fieldType == MYSQL_TYPE_DATE ? FieldKind::Date : FieldKind::Other;
    case QMetaType::Char:
        return FieldKind::Int8;
    case QMetaType::UChar:
        return FieldKind::UInt8;
    case QMetaType::Short:
        return FieldKind::Int16;
    case QMetaType::UShort:
        return FieldKind::UInt16;
    case QMetaType::Int:
        return FieldKind::Int32;
    case QMetaType::UInt:
        return FieldKind::UInt32;
    case QMetaType::LongLong:
        return FieldKind::Int64;
    default:
        // Unsigned 64-bit columns end here because Field holds a qint64: 18446744073709551615
        // would come out as -1.
        return FieldKind::Other;
    }
}

// Copies the bytes instead of casting the pointer, since a char buffer need not be aligned for
// Number. The template type decides the sign: the byte 0xFF gives -1 as qint8 and 255 as quint8.
template <typename Number> qint64 numberAt(const char *data)
{
    Number n;
    std::memcpy(&n, data, sizeof n);
    return qint64(n);
}

} // namespace

struct UnbufferedStatement::Impl {
    struct Column {
        QMetaType type;
        enum_field_types fieldType = MYSQL_TYPE_NULL;
        unsigned long fieldLength = 0;
        std::vector<char> buffer;
        // Full length of the value in bytes, set by the client library even when the buffer took
        // only part of it.
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool truncated = 0;
        QByteArray whole; // this row's value when it did not fit the buffer
        bool usesWhole = false;
        FieldKind kind = FieldKind::Other;
    };

    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble;
    std::vector<Column> columns;
    // Holds raw pointers into the elements of columns, so the two are rebuilt together and columns
    // must not be resized on its own.
    std::vector<MYSQL_BIND> binds;
    // Last, so it is closed before the buffers its rows are bound to go.
    std::optional<mariadb::PreparedStatement> statement;

    // The columns bound as Qt's driver binds them: the client library then turns values into text
    // (decimals, for one) exactly as it does for Qt.
    void bindColumns()
    {
        // The metadata is known once the statement is prepared, so the constructor can bind before
        // the first execute(). It is null for a statement without a result set, such as an UPDATE.
        MYSQL_RES *meta = mysql_stmt_result_metadata(statement->handle());
        if (!meta)
            throw DatabaseError(QStringLiteral("an unbuffered statement must read rows"));
        const unsigned int count = mysql_num_fields(meta);
        const MYSQL_FIELD *fields = mysql_fetch_fields(meta);
        // Both vectors get their final size before the loop takes addresses in them; growing them
        // later would leave the binds pointing at freed memory.
        columns.assign(count, {});
        binds.assign(count, MYSQL_BIND{});
        for (unsigned int i = 0; i < count; ++i) {
            const MYSQL_FIELD &field = fields[i];
            Column &c = columns[i];
            MYSQL_BIND &b = binds[i];
            c.type = qtTypeOf(field.type, field.flags);
            c.fieldType = field.type;
            c.kind = fieldKindOf(c.type, field.type);
            c.fieldLength = field.length;
            b.buffer_type = field.type;
            if (isBlob(field.type))
                b.buffer_length = kBlobStartBytes;
            else if (isTimeOrDate(field.type))
                b.buffer_length = sizeof(MYSQL_TIME);
            else if (isInteger(c.type.id()))
                b.buffer_length = 8;
            else {
                // Text, decimals, floating-point numbers, TIME and the rest arrive as strings. A
                // declared length of 80 bytes gives a buffer_length of 81 and, with the spare byte
                // added below, a buffer of 82.
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer_length = field.length + 1;
            }
            // The zero fill matters for YEAR: the library writes it as a two-byte number, while
            // value() reads a four-byte int.
            c.buffer.assign(b.buffer_length + 1, 0);
            b.buffer = c.buffer.data();
            b.length = &c.length;
            b.is_null = &c.isNull;
            b.error = &c.truncated;
            b.is_unsigned = (field.flags & UNSIGNED_FLAG) ? 1 : 0;
        }
        // The fields array belongs to this result, so what later calls need was copied into the
        // columns above.
        mysql_free_result(meta);
    }

    // Completes the current row, so it has to run before the next one is fetched. A text of 1500
    // bytes in a 1024-byte buffer reports length 1500 and is read again in full; one of exactly
    // 1024 bytes stays in its buffer.
    void fetchWholeValues()
    {
        for (unsigned int i = 0; i < columns.size(); ++i) {
            Column &c = columns[i];
            // Set anew for each row, or a short value would be read from the long one of an
            // earlier row.
            c.usesWhole = !c.isNull && c.length > binds[i].buffer_length && binds[i].buffer_type != MYSQL_TYPE_NULL;
            if (!c.usesWhole)
                continue;
            statement->fetchWhole(i, binds[i].buffer_type, c.length, c.whole);
        }
    }
};

UnbufferedStatement::UnbufferedStatement(QSqlDatabase db, const QString &sql) : d(std::make_unique<Impl>())
{
    MYSQL *mysql = mariadb::connectionOf(db);
    if (!mysql)
        throw DatabaseError(QStringLiteral("the connection is not a MariaDB connection"));
    // Taken once here, so a later change of the driver's policy does not affect this statement.
    d->precision = db.driver()->numericalPrecisionPolicy();
    d->statement.emplace(mysql, sql);
    d->bindColumns();
}

// Defined here because Impl is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
UnbufferedStatement::~UnbufferedStatement() = default;

bool UnbufferedStatement::belongsTo(const QSqlDatabase &db) const
{
    // Compares connection handles, not names: a name can stay the same while the connection under
    // it is replaced.
    return db.isOpen() && mariadb::connectionOf(db) == d->statement->connection();
}

int UnbufferedStatement::columnCount() const
{
    return int(d->columns.size());
}

void UnbufferedStatement::execute(const QVariantList &values)
{
    d->statement->execute(values);
    // A table changed since the statement was prepared can give other columns.
    if (d->statement->fieldCount() != d->columns.size())
        d->bindColumns();
    // Attached after the column check, because bindColumns() replaces the buffers; binding earlier
    // would let rows be written into freed memory.
    d->statement->bindResult(d->binds.data());
}

bool UnbufferedStatement::fetch()
{
    if (!d->statement->fetch())
        return false;
    d->fetchWholeValues();
    return true;
}

void UnbufferedStatement::release()
{
    d->statement->release();
}

QVariant UnbufferedStatement::value(int column) const
{
    if (column < 0 || size_t(column) >= d->columns.size())
        return {};
    const Impl::Column &c = d->columns[size_t(column)];
    // A database null keeps the column's type, unlike the invalid QVariant returned for a column
    // out of range.
    if (c.isNull)
        return QVariant(c.type);
    const char *data = c.usesWhole ? c.whole.constData() : c.buffer.data();
    const qsizetype length = c.usesWhole ? c.whole.size() : qsizetype(c.length);
    const int type = c.type.id();
    // Tested before the integers, since a BIT column has an integer type but its bytes are not in
    // the machine's number layout.
    if (c.fieldType == MYSQL_TYPE_BIT) {
        // The bits come as bytes, the first the highest.
        quint64 bits = 0;
        // Rounds the width in bits up to bytes. BIT(10) gives (10 + 7) / 8 = 2, and the bytes 2
        // and 1 make 2 * 256 + 1 = 513.
        const unsigned long bytes = (c.fieldLength + 7) / 8;
        for (unsigned long i = 0; i < bytes && i < c.buffer.size(); ++i)
            bits = (bits << 8) | static_cast<unsigned char>(c.buffer[i]);
        return QVariant::fromValue(bits);
    }
    if (isInteger(type)) {
        QVariant number(c.type, data);
        // Eight-bit numbers are widened because Qt treats a char variant as a character when it
        // makes text of it: 65 would read as "A".
        if (type == QMetaType::UChar)
            return number.toUInt();
        if (type == QMetaType::Char)
            return number.toInt();
        return number;
    }
    if (isTimeOrDate(c.fieldType)) {
        const auto *t = reinterpret_cast<const MYSQL_TIME *>(data);
        const QDate date(int(t->year), int(t->month), int(t->day));
        if (type == QMetaType::QDate)
            return date;
        // second_part counts microseconds, so 123456 becomes 123 ms. With UTC the stored clock
        // time is kept as it is, free of local daylight-saving gaps.
        return QDateTime(date, QTime(int(t->hour), int(t->minute), int(t->second), int(t->second_part / 1000)),
                         Qt::UTC);
    }
    if (type == QMetaType::QByteArray)
        return QByteArray(data, length);
    const QString text = QString::fromUtf8(data, length);
    if (type == QMetaType::Double) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        // The low-precision policies give a number, or an invalid QVariant when the text does not
        // parse. High precision keeps the text, so "0.10" does not shrink to 0.1.
        switch (d->precision) {
        case QSql::LowPrecisionInt32:
            return ok ? QVariant(QVariant(number).toInt()) : QVariant();
        case QSql::LowPrecisionInt64:
            return ok ? QVariant(QVariant(number).toLongLong()) : QVariant();
        case QSql::LowPrecisionDouble:
            return ok ? QVariant(number) : QVariant();
        case QSql::HighPrecision:
        default:
            return text;
        }
    }
    return text;
}

UnbufferedStatement::Field UnbufferedStatement::field(int column) const
{
    Field f;
    if (column < 0 || size_t(column) >= d->columns.size())
        return f;
    const Impl::Column &c = d->columns[size_t(column)];
    if (c.isNull) {
        f.kind = Field::Kind::Null;
        return f;
    }
    const char *data = c.usesWhole ? c.whole.constData() : c.buffer.data();
    // Preset for the integer cases; the others overwrite it.
    f.kind = Field::Kind::Integer;
    switch (c.kind) {
    case FieldKind::Text:
        f.kind = Field::Kind::Text;
        // Only a view, without a copy: the next fetch() overwrites these bytes, so a caller that
        // needs them longer must copy them. An empty text has size 0 and stays distinct from Null.
        f.text = QByteArrayView(data, c.usesWhole ? c.whole.size() : qsizetype(c.length));
        break;
    case FieldKind::Date: {
        const auto *t = reinterpret_cast<const MYSQL_TIME *>(data);
        f.kind = Field::Kind::Date;
        f.year = int(t->year);
        f.month = int(t->month);
        f.day = int(t->day);
        break;
    }
    // The client library writes whole numbers in the width of their type.
    case FieldKind::Int8:
        f.integer = numberAt<qint8>(data);
        break;
    case FieldKind::UInt8:
        f.integer = numberAt<quint8>(data);
        break;
    case FieldKind::Int16:
        f.integer = numberAt<qint16>(data);
        break;
    case FieldKind::UInt16:
        f.integer = numberAt<quint16>(data);
        break;
    case FieldKind::Int32:
        f.integer = numberAt<qint32>(data);
        break;
    case FieldKind::UInt32:
        f.integer = numberAt<quint32>(data);
        break;
    case FieldKind::Int64:
        f.integer = numberAt<qint64>(data);
        break;
    case FieldKind::Other:
        f.kind = Field::Kind::Other;
        break;
    }
    return f;
}

// The shared pointer keeps the statement alive while its rows are read, even if the worker's list
// of kept statements is cleared meanwhile.
StreamedRows::StreamedRows(std::shared_ptr<UnbufferedStatement> statement) : m_statement(std::move(statement))
{
}

StreamedRows::~StreamedRows()
{
    // Null after a move, so only the object that took over the rows releases them.
    if (m_statement)
        m_statement->release();
}

} // namespace orvela::service
