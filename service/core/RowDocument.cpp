#include "RowDocument.h"

#include "AnswerFile.h"
#include "StreamedRows.h"
#include "TextEncodings.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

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

const char *entityOf(char16_t c)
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
    if (m_spill && m_buffer.size() > m_spill->memoryBytes) {
        if (!m_spill->file)
            m_spill->file = std::make_shared<AnswerFile>(m_spill->gzip);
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

void RowDocument::addCurrentRow(const StreamedRows &rows)
{
    beginRow();
    const std::vector<Column> &columns = *m_columns;
    for (size_t i = 0; i < columns.size(); ++i)
        appendValue(columns[i], rows.value(int(i)));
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
        a.contentType = m_spill->cp949 ? "text/xml; charset=EUC-KR" : "text/xml; charset=UTF-8";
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
