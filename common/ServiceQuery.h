#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

namespace orvela::common
{

// The one builder of a service query string. Every key and value is percent-encoded here, so a
// memo or a name holding "&", "=", "+", "%" or "#" reaches the service whole and cannot add or
// override a key. The service decodes the query once.
//
// The result is already in its final, encoded form: the transport sends it as it is and does not
// encode it a second time.
class ServiceQuery
{
public:
    ServiceQuery() = default;
    ServiceQuery(std::initializer_list<std::pair<QString, QString>> pairs);

    ServiceQuery &add(const QString &key, const QString &value);
    ServiceQuery &add(const QString &key, int value) { return add(key, QString::number(value)); }

    bool isEmpty() const { return m_pairs.isEmpty(); }
    const QList<std::pair<QString, QString>> &pairs() const { return m_pairs; }
    // "key=value&key=value" with every character other than ASCII letters, digits and "-._~" as
    // %XX of its UTF-8 bytes.
    QByteArray toEncoded() const;

private:
    QList<std::pair<QString, QString>> m_pairs;
};

// One key or value as the builder writes it.
QByteArray encodeQueryComponent(const QString &text);

} // namespace orvela::common
