#include "RowDocument.h"

#include "AnswerFile.h"
#include "StreamedRows.h"
#include "TextEncodings.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace orvela::service
{

Answer textAnswer(const QString &text, int status)
{
    Answer a;
    a.status = status;
    a.body = text.toUtf8();
    return a;
}

Answer errorAnswer(const QString &code)
{
    int status = 200;
    if (code == QLatin1String("AUTH"))
        status = 401;
    else if (code == QLatin1String("DENIED") || code == QLatin1String("CHURCH_MISMATCH"))
        status = 403;
    else if (code == QLatin1String("BAD_ENCODING") || code == QLatin1String("BAD_REQUEST"))
        status = 400;
    else if (code == QLatin1String("DB"))
        status = 500;
    return textAnswer(QStringLiteral("ERROR ") + code, status);
}

QString xmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace
{

constexpr char kHead[] = "<?xml version='1.0' encoding='euc-kr'?><result>";
constexpr char kTail[] = "</result>";
constexpr qsizetype kTailSize = sizeof kTail - 1;

constexpr const char *entityOf(char16_t c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

bool isWholeNumber(QStringView text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

} // namespace

void appendEscapedUtf8(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (const char *entity = entityOf(c))
                out.append(entity);
            else
                out.append(char(c));
        } else if (c < 0x800) {
            const char bytes[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            out.append(bytes, 2);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, s[++i]);
            const char bytes[] = {char(0xF0 | (u >> 18)), char(0x80 | ((u >> 12) & 0x3F)),
                                  char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
            out.append(bytes, 4);
        } else if (QChar::isSurrogate(c)) {
            out.append("\xEF\xBF\xBD", 3); // a lone surrogate has no UTF-8 form
        } else {
            const char bytes[] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            out.append(bytes, 3);
        }
    }
}

RowLayout::RowLayout(const QStringList &tags, const QSet<QString> &numberTags)
{
    auto columns = std::make_shared<std::vector<Column>>();
    columns->reserve(size_t(tags.size()));
    for (const QString &tag : tags)
        columns->push_back({'<' + tag.toUtf8() + '>', "</" + tag.toUtf8() + '>', numberTags.contains(tag)});
    m_columns = std::move(columns);
}

RowDocument::RowDocument(const QStringList &tags, const QSet<QString> &numberTags)
    : RowDocument(RowLayout(tags, numberTags))
{
}

RowDocument::RowDocument(const RowLayout &layout) : m_columns(layout.m_columns)
{
    m_buffer.reserve(4096);
    m_buffer.append(kHead).append(kTail);
}

void RowDocument::beginRow()
{
    m_buffer.chop(kTailSize);
    m_buffer.append("<row>");
}

void RowDocument::endRow()
{
    m_buffer.append("</row>").append(kTail);
    ++m_rows;
    if (!m_spill)
        return;
    // Once the answer has a file, rows follow it in small pieces: the file then grows steadily,
    // and what it holds can be sent while the rest is still read.
    const qsizetype limit = m_spill->file ? std::min(m_spill->memoryBytes, kSpillPieceBytes) : m_spill->memoryBytes;
    if (m_buffer.size() > limit) {
        if (!m_spill->file)
            m_spill->file = std::make_shared<AnswerFile>(m_spill->gzip, m_spill->cp949 ? "text/xml; charset=EUC-KR"
                                                                                       : "text/xml; charset=UTF-8");
        // Whole rows only, so the CP949 form can be made of each part on its own.
        spill(QByteArrayView(m_buffer.constData(), m_buffer.size() - kTailSize));
        m_buffer.resize(0); // keeps its memory for the rows to come
        m_buffer.append(kTail);
    }
}

void RowDocument::spillBeyond(bool gzip, bool cp949, qsizetype memoryBytes)
{
    m_spill = Spill{memoryBytes, gzip, cp949, nullptr};
}

void RowDocument::spill(QByteArrayView text) const
{
    if (m_spill->cp949)
        m_spill->file->write(encodeCp949(QString::fromUtf8(text), Cp949Fallback::XmlReference));
    else
        m_spill->file->write(text);
}

void RowDocument::appendText(const Column &column, QStringView text)
{
    m_buffer.append(column.open);
    if (column.number) {
        const QStringView trimmed = text.trimmed();
        if (isWholeNumber(trimmed))
            appendEscapedUtf8(m_buffer, trimmed);
        else
            m_buffer.append('0');
    } else {
        appendEscapedUtf8(m_buffer, text);
    }
    m_buffer.append(column.close);
}

void RowDocument::addRow(const QStringList &values)
{
    beginRow();
    const std::vector<Column> &columns = *m_columns;
    for (size_t i = 0; i < columns.size(); ++i)
        appendText(columns[i], qsizetype(i) < values.size() ? QStringView(values[qsizetype(i)]) : QStringView());
    endRow();
}

void RowDocument::appendValue(const Column &column, const QVariant &v)
{
    if (v.isNull()) {
        appendText(column, {});
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (const QDate d = v.toDate(); !column.number && d.year() >= 1 && d.year() <= 9999) {
            // QDate::toString goes through the locale machinery: a tenth of a one-member read.
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            m_buffer.append(column.open).append(text).append(column.close);
        } else {
            appendText(column, d.toString(Qt::ISODate));
        }
        return;
    case QMetaType::QDateTime:
        appendText(column, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    case QMetaType::Double:
        appendText(column, QString::number(v.toDouble(), 'f', -1));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Whole numbers need neither escaping nor the number check.
        m_buffer.append(column.open).append(QByteArray::number(v.toLongLong())).append(column.close);
        return;
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
        appendText(column, text);
        return;
    }
    default:
        appendText(column, v.toString());
    }
}

void RowDocument::addCurrentRow(const QSqlQuery &query)
{
    beginRow();
    const std::vector<Column> &columns = *m_columns;
    for (size_t i = 0; i < columns.size(); ++i)
        appendValue(columns[i], query.value(int(i)));
    endRow();
}

void RowDocument::addRows(QSqlQuery &query)
{
    while (query.next())
        addCurrentRow(query);
}

namespace
{

// Bytes that go into an answer as they are: ASCII but for the five that are written as entities.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 0x80; ++c)
        plain[size_t(c)] = !entityOf(char16_t(c));
    return plain;
}();

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at p when Qt's decoder would give back exactly its bytes
// once more: a well-formed sequence of two or three bytes. Anything else is 0, and the value
// takes the QString route: malformed bytes (Qt writes U+FFFD for them), four-byte sequences,
// and the EF BB, EF B7 and EF BF rows, where a leading byte order mark (which Qt drops) and the
// non-characters lie.
int sameAfterDecoding(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return end - p >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (c < 0xE0 || c > 0xEF || end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
        return 0;
    if (c == 0xE0 && p[1] < 0xA0)
        return 0; // overlong
    if (c == 0xED && p[1] > 0x9F)
        return 0; // a surrogate
    if (c == 0xEF && (p[1] == 0xBB || p[1] == 0xB7 || p[1] == 0xBF))
        return 0;
    return 3;
}

// Writes the bytes of a whole number and returns the end.
char *writeNumber(char *out, qint64 value)
{
    char digits[20];
    int n = 0;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char *writeDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + width;
}

char *writeBytes(char *out, const QByteArray &bytes)
{
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return out + bytes.size();
}

// Room for the bytes writeField writes for a value (beside its tags).
qsizetype roomFor(const UnbufferedStatement::Field &field)
{
    using Kind = UnbufferedStatement::Field::Kind;
    switch (field.kind) {
    case Kind::Null:
        return 1;
    case Kind::Integer:
        return 20;
    case Kind::Date:
        return 10;
    case Kind::Text:
        return 6 * field.text.size(); // an entity is at most six bytes for one
    case Kind::Other:
        break;
    }
    return 0;
}

} // namespace

// The bytes appendValue writes for the same value, written from the client library's buffers at
// out, which has roomFor(field) beside the tags; the end of what was written, or nullptr where
// only the QVariant route knows the bytes.
char *RowDocument::writeField(char *out, const Column &column, const UnbufferedStatement::Field &field)
{
    using Kind = UnbufferedStatement::Field::Kind;
    switch (field.kind) {
    case Kind::Null:
        out = writeBytes(out, column.open);
        if (column.number)
            *out++ = '0';
        return writeBytes(out, column.close);
    case Kind::Integer:
        return writeBytes(writeNumber(writeBytes(out, column.open), field.integer), column.close);
    case Kind::Date:
        if (column.number || field.year < 1 || field.year > 9999 || !QDate::isValid(field.year, field.month, field.day))
            return nullptr;
        out = writeDigits(writeBytes(out, column.open), field.year, 4);
        *out++ = '-';
        out = writeDigits(out, field.month, 2);
        *out++ = '-';
        out = writeDigits(out, field.day, 2);
        return writeBytes(out, column.close);
    case Kind::Text: {
        if (column.number)
            return nullptr;
        out = writeBytes(out, column.open);
        const auto *p = reinterpret_cast<const unsigned char *>(field.text.data());
        const auto *end = p + field.text.size();
        while (p < end) {
            if (kPlainBytes[*p]) {
                *out++ = char(*p++);
            } else if (*p < 0x80) {
                for (const char *entity = entityOf(*p++); *entity; ++entity)
                    *out++ = *entity;
            } else if (const int length = sameAfterDecoding(p, end)) {
                for (int i = 0; i < length; ++i)
                    *out++ = char(*p++);
            } else {
                return nullptr;
            }
        }
        return writeBytes(out, column.close);
    }
    case Kind::Other:
        break;
    }
    return nullptr;
}

// The row is written through a pointer into room made ahead in the buffer: growing the buffer
// value by value cost more than writing the values.
void RowDocument::addCurrentRow(const StreamedRows &rows)
{
    constexpr qsizetype kRoomAhead = 8 * 1024;
    beginRow();
    const std::vector<Column> &columns = *m_columns;
    qsizetype at = m_buffer.size();
    m_buffer.resize(at + kRoomAhead);
    char *out = m_buffer.data() + at;
    const char *limit = m_buffer.constData() + m_buffer.size();
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &column = columns[i];
        const UnbufferedStatement::Field field = rows.field(int(i));
        const qsizetype needed = column.open.size() + column.close.size() + roomFor(field);
        if (limit - out < needed) {
            at = out - m_buffer.constData();
            m_buffer.resize(at + needed + kRoomAhead);
            out = m_buffer.data() + at;
            limit = m_buffer.constData() + m_buffer.size();
        }
        if (char *end = writeField(out, column, field)) {
            out = end;
            continue;
        }
        m_buffer.resize(out - m_buffer.constData());
        appendValue(column, rows.value(int(i)));
        at = m_buffer.size();
        m_buffer.resize(at + kRoomAhead);
        out = m_buffer.data() + at;
        limit = m_buffer.constData() + m_buffer.size();
    }
    m_buffer.resize(out - m_buffer.constData());
    endRow();
}

void RowDocument::addRows(StreamedRows &rows)
{
    while (rows.next())
        addCurrentRow(rows);
}

QString RowDocument::xml() const
{
    return QString::fromUtf8(m_buffer);
}

Answer RowDocument::answer(bool cp949) const
{
    Answer a;
    if (m_spill && m_spill->file) {
        if (!m_spill->file->finished()) {
            spill(m_buffer);
            m_spill->file->finish();
        }
        a.file = m_spill->file;
        a.contentType = m_spill->file->contentType();
        return a;
    }
    if (cp949) {
        a.body = encodeCp949(xml(), Cp949Fallback::XmlReference);
        a.contentType = "text/xml; charset=EUC-KR";
    } else {
        a.body = m_buffer; // shared, not copied
        a.contentType = "text/xml; charset=UTF-8";
    }
    return a;
}

} // namespace orvela::service
