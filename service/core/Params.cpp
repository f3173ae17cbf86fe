/*
 * Turns a raw query or form body into decoded pairs in a Params. Both entry points share one loop
 * and differ in how they treat plus signs and in the character decoder they pass. Pairs are
 * appended as they are decoded, so after BadEncoding the ones before the bad pair remain in out.
 */
#include "Params.h"

#include "TextEncodings.h"

namespace orvela::service
{

bool Params::has(const QString &key) const
{
    return get(key).has_value();
}

std::optional<QString> Params::get(const QString &key) const
{
    for (const auto &pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    return std::nullopt;
}

namespace
{

using Decoder = std::optional<QString> (*)(const QByteArray &);

ParseError parsePairs(const QByteArray &raw, bool plusIsSpace, Decoder decode, Params &out)
{
    if (raw.isEmpty())
        return ParseError::None;
    for (const QByteArray &pair : raw.split('&')) {
        if (pair.isEmpty())
            continue;
        // Cutting comes before decoding, so an encoded "&" or "=" stays inside its value. a=b=c
        // gives key a and value b=c; a pair without "=" has an empty raw value.
        const qsizetype eq = pair.indexOf('=');
        const QByteArray rawKey = eq < 0 ? pair : pair.left(eq);
        const QByteArray rawValue = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        const auto key = decode(percentDecode(rawKey, plusIsSpace));
        const auto value = decode(percentDecode(rawValue, plusIsSpace));
        if (!key || !value)
            return ParseError::BadEncoding;
        out.append(key->trimmed(), stripControlCharacters(*value));
    }
    return ParseError::None;
}

} // namespace

QString stripControlCharacters(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            if (c.unicode() != 0x7F)
                out += c;
    return out;
}

ParseError parseQuery(const QByteArray &rawQuery, Params &out)
{
    return parsePairs(rawQuery, false, &decodeUtf8Strict, out);
}

ParseError parseForm(const QByteArray &body, const QByteArray &charset, Params &out)
{
    // Done on the raw bytes, as stripControlCharacters would keep these line ends in the last
    // value.
    QByteArray trimmed = body;
    while (trimmed.endsWith('\n') || trimmed.endsWith('\r'))
        trimmed.chop(1);
    const QByteArray name = charset.trimmed().toLower();
    // An empty or unknown charset falls to CP949.
    const bool utf8 = name == "utf-8" || name == "utf8";
    return parsePairs(trimmed, true, utf8 ? &decodeUtf8Strict : &decodeCp949, out);
}

} // namespace orvela::service
