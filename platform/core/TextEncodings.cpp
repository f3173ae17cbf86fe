/*
 * Converts text between Unicode, UTF-8, CP949 and a URL form, with iconv doing the CP949 part and
 * Qt the rest. The decoders report bad bytes through an empty optional, while encodeCp949 replaces
 * characters that do not fit and goes on. toUrlForm and fromUrlForm both pass through
 * throughCp949, which encodes and decodes again, so a character CP949 lacks turns into "?" in
 * either direction. No converter outlives the call that opened it.
 */
#include "TextEncodings.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace orvela
{

namespace
{

class Iconv
{
public:
    // iconv_open takes the target encoding first and reports failure as -1 cast to iconv_t, not as
    // null, hence the comparison in valid().
    Iconv(const char *to, const char *from) : m_handle(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_handle);
    }
    // A copy would hold the same handle, and the second destructor would close it again.
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; false when a byte sequence cannot be converted.
    bool convert(const QByteArray &in, QByteArray &out)
    {
        // Puts the converter back in its initial state, so encodeCp949 can keep using it after a
        // character that failed.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char *src = const_cast<char *>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        // A full buffer is no error: on E2BIG iconv leaves src and srcLeft at the unread rest, and
        // the next pass fills the buffer from its start.
        QByteArray buffer(in.size() * 4 + 16, Qt::Uninitialized);
        while (srcLeft > 0) {
            char *dst = buffer.data();
            size_t dstLeft = static_cast<size_t>(buffer.size());
            const size_t result = iconv(m_handle, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(dstLeft));
            // An invalid sequence (EILSEQ) and one cut off at the end of the input (EINVAL) both
            // end the conversion; out then holds only what came before.
            if (result == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t m_handle;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

std::optional<QString> decodeUtf8Strict(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() works lazily: the bytes are read when the result becomes a QString, so hasError()
    // means something only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decodeCp949(const QByteArray &bytes)
{
    Iconv cv("UTF-8", "CP949");
    QByteArray utf8;
    if (!cv.valid() || !cv.convert(bytes, utf8))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

QByteArray encodeCp949(const QString &text, Cp949Fallback fallback)
{
    if (isAscii(text))
        return text.toLatin1();
    Iconv cv("CP949", "UTF-8");
    QByteArray out;
    if (!cv.valid())
        return out;
    // Character by character, so one that CP949 lacks is replaced and the rest stays.
    QByteArray piece;
    // toUcs4 joins surrogate pairs, so U+1F600 is one step of the loop and gives one "?" or one
    // "&#128512;", not two.
    for (const uint ucs4 : text.toUcs4()) {
        const char32_t code = ucs4;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (cv.convert(QString::fromUcs4(&code, 1).toUtf8(), piece)) {
            out += piece;
        } else if (fallback == Cp949Fallback::XmlReference) {
            out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
        } else {
            out += '?';
        }
    }
    return out;
}

QString throughCp949(const QString &text)
{
    if (isAscii(text))
        return text;
    return decodeCp949(encodeCp949(text, Cp949Fallback::QuestionMark)).value_or(text);
}

QByteArray percentDecode(const QByteArray &raw, bool plusIsSpace)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Each input byte is decoded at most once: "%2541" gives "%41", because the "%" made from
        // "%25" is not looked at again.
        if (c == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString toUrlForm(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    static const QByteArray kept = QByteArrayLiteral("!$'()*-.@_");
    const QByteArray bytes = throughCp949(text).toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // char may be signed; without the cast a byte such as 0xEA would be negative and index
        // outside hex. As unsigned it gives "%EA".
        const auto byte = static_cast<unsigned char>(c);
        const bool letterOrDigit =
            (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
        if (letterOrDigit || kept.contains(c)) {
            out += QLatin1Char(c);
        } else if (byte == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0x0F]);
        }
    }
    return out;
}

QString fromUrlForm(const QString &text)
{
    return throughCp949(QString::fromUtf8(percentDecode(text.toUtf8(), true)));
}

} // namespace orvela
