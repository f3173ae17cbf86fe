/*
 * Percent-encodes an address in one pass over its UTF-8 bytes. pathStart finds where scheme and
 * host end, that prefix is copied unchanged, and mustEscape then decides for each later byte
 * whether it is kept or written as "%XX". The only state carried along the loop is whether a "?"
 * has been passed.
 */
#include "WholeAddressEncoding.h"

namespace orvela::common
{

namespace
{

bool mustEscape(unsigned char byte, bool inQuery)
{
    if (byte < 0x20 || byte >= 0x7F || byte == ' ')
        return true;
    if (byte == '+')
        return !inQuery;
    // "%" belongs to the set, so the input must not be encoded yet: "%20" would come out as
    // "%2520".
    static const QByteArray unsafe = QByteArrayLiteral("*<>#%\"{}|\\^[]`");
    return unsafe.contains(char(byte));
}

// Where the path starts: behind "scheme://host:port", or at the start when there is no scheme.
qsizetype pathStart(const QByteArray &bytes)
{
    const qsizetype schemeEnd = bytes.indexOf("://");
    if (schemeEnd < 0)
        return 0;
    const qsizetype hostStart = schemeEnd + 3;
    // A query may follow the host with no slash between them, so "?" ends the host as well.
    for (qsizetype i = hostStart; i < bytes.size(); ++i)
        if (bytes[i] == '/' || bytes[i] == '?')
            return i;
    return bytes.size();
}

} // namespace

QByteArray encodeWholeAddress(const QString &address)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = address.toUtf8();
    const qsizetype start = pathStart(bytes);
    QByteArray out = bytes.left(start);
    out.reserve(bytes.size() * 3);
    bool inQuery = false;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '?')
            inQuery = true;
        if (mustEscape(byte, inQuery)) {
            // Byte 0xEA has the halves 14 and 10, which index 'E' and 'A' and give "%EA".
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += char(byte);
        }
    }
    return out;
}

} // namespace orvela::common
