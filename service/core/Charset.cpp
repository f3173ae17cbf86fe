/*
 * Converts text between QString and the UTF-8 and CP949 byte encodings. The two decoders accept
 * all of the input or return no value; the encoder goes character by character and writes an XML
 * reference where CP949 has no code. Both CP949 functions run through convert() on an Iconv handle
 * that lives for a single call.
 */
#include "Charset.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace orvela::service {

std::optional<QString> decodeUtf8Strict(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() works lazily, so the conversion to QString has to happen before hasError() means
    // anything. Stateless makes a sequence cut off at the end an error too.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

namespace {

struct Iconv {
    iconv_t handle;
    Iconv(const char *to, const char *from) : handle(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle);
    }
    bool valid() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

// Converts all of `in`; false when a byte sequence cannot be converted.
bool convert(Iconv &cv, const QByteArray &in, QByteArray &out)
{
    out.clear();
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    QByteArray buffer(static_cast<qsizetype>(in.size() * 4 + 16), Qt::Uninitialized);
    while (srcLeft > 0) {
        char *dst = buffer.data();
        size_t dstLeft = static_cast<size_t>(buffer.size());
        const size_t result = iconv(cv.handle, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(dstLeft));
        // E2BIG only says that the buffer is full, and the loop goes on from where src stands.
        // Another error ends it, with the part converted so far left in out.
        if (result == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace

std::optional<QString> decodeCp949(const QByteArray &bytes)
{
    Iconv cv("UTF-8", "CP949");
    QByteArray utf8;
    if (!cv.valid() || !convert(cv, bytes, utf8))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

QByteArray encodeCp949ForXml(const QString &text)
{
    Iconv cv("CP949", "UTF-8");
    QByteArray out;
    if (!cv.valid())
        return out;
    // Character by character, so one that CP949 lacks becomes a reference and the rest stays.
    QByteArray piece;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character of width 2, so U+1F600 becomes a single
        // reference with the number 128512.
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                  : text.at(i).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        const QString one = text.mid(i, width);
        // ASCII passes as it stands, & and < included, so markup is not escaped here.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (convert(cv, one.toUtf8(), piece)) {
            out += piece;
        } else {
            // Resets the handle after the failed conversion so that the next character starts from
            // the initial state.
            iconv(cv.handle, nullptr, nullptr, nullptr, nullptr);
            out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
        }
        i += width;
    }
    return out;
}

}  // namespace orvela::service
