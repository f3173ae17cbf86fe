#include "RowDocument.h"

#include "TextEncodings.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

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

RowDocument::RowDocument(QStringList tags, QSet<QString> numberTags)
    : m_tags(std::move(tags)), m_numberTags(std::move(numberTags))
{
}

void RowDocument::addRow(const QStringList &values)
{
    m_body += QLatin1String("<row>");
    for (int i = 0; i < m_tags.size(); ++i) {
        QString value = i < values.size() ? values[i] : QString();
        if (m_numberTags.contains(m_tags[i])) {
            bool ok = false;
            value.trimmed().toLongLong(&ok);
            value = ok ? value.trimmed() : QStringLiteral("0");
        }
        m_body += QLatin1Char('<') + m_tags[i] + QLatin1Char('>') + xmlEscape(value) + QLatin1String("</") + m_tags[i] +
                  QLatin1Char('>');
    }
    m_body += QLatin1String("</row>");
    ++m_rows;
}

namespace
{
QString textOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'f', -1);
    default:
        return v.toString();
    }
}
} // namespace

void RowDocument::addRows(QSqlQuery &query)
{
    while (query.next()) {
        QStringList values;
        values.reserve(m_tags.size());
        for (int i = 0; i < m_tags.size(); ++i)
            values << textOf(query.value(i));
        addRow(values);
    }
}

QString RowDocument::xml() const
{
    return QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result>") + m_body + QStringLiteral("</result>");
}

Answer RowDocument::answer(bool cp949) const
{
    Answer a;
    if (cp949) {
        a.body = encodeCp949(xml(), Cp949Fallback::XmlReference);
        a.contentType = "text/xml; charset=EUC-KR";
    } else {
        a.body = xml().toUtf8();
        a.contentType = "text/xml; charset=UTF-8";
    }
    return a;
}

} // namespace orvela::service
