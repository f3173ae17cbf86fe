/*
 * Collects key and value pairs in the order given and writes them out as a percent-encoded query
 * string. The pairs stay raw until toEncoded runs, and a repeated key is kept as a further pair.
 */
#include "ServiceQuery.h"

namespace orvela::common
{

namespace
{

bool keptAsIs(unsigned char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
    return byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

ServiceQuery::ServiceQuery(std::initializer_list<std::pair<QString, QString>> pairs) : m_pairs(pairs)
{
}

ServiceQuery &ServiceQuery::add(const QString &key, const QString &value)
{
    m_pairs.append({key, value});
    return *this;
}

QByteArray encodeQueryComponent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    // Three output bytes per input byte is the most this can need, so the buffer does not grow in
    // the loop.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            out += c;
        } else {
            // High four bits first: a space, 0x20, becomes %20. The unsigned byte keeps both table
            // indexes between 0 and 15.
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

QByteArray ServiceQuery::toEncoded() const
{
    QByteArray out;
    for (const auto &[key, value] : m_pairs) {
        if (!out.isEmpty())
            out += '&';
        out += encodeQueryComponent(key);
        out += '=';
        out += encodeQueryComponent(value);
    }
    return out;
}

} // namespace orvela::common
