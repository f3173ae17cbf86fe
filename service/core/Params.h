#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace orvela::service
{

// The keys and values of one request, in the order they came. Keys are compared without regard to
// case and the first occurrence of a key wins, so a value that smuggles "&churchcode=" cannot
// override the real key.
class Params
{
public:
    void append(const QString &key, const QString &value) { m_pairs.append({key, value}); }
    bool has(const QString &key) const;
    std::optional<QString> get(const QString &key) const;
    QString value(const QString &key) const { return get(key).value_or(QString()); }
    const QList<QPair<QString, QString>> &pairs() const { return m_pairs; }

private:
    QList<QPair<QString, QString>> m_pairs;
};

enum class ParseError { None, BadEncoding };

// A GET query as the clients send it: split at "&", each pair at its first "=", decoded once,
// "+" kept, bytes read as UTF-8, control characters other than TAB/CR/LF removed.
ParseError parseQuery(const QByteArray &rawQuery, Params &out);

// A form body (application/x-www-form-urlencoded): "+" is a space; the bytes are CP949 unless the
// request names another charset; a trailing CR/LF of the body is dropped.
ParseError parseForm(const QByteArray &body, const QByteArray &charset, Params &out);

QString stripControlCharacters(const QString &value);

} // namespace orvela::service
