/*
 * Encodes with Qt's own Base64 but decodes by hand, because the decoder has to report malformed
 * text. Decoding looks characters up in a table built at compile time and turns each group of four
 * into one to three bytes.
 */
#include "Base64.h"

#include <array>

namespace orvela
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each alphabet character, -1 for everything else.
constexpr std::array<int, 256> makeValues()
{
    // The array starts as zeros, and zero is the value of 'A', so other characters need -1 first.
    std::array<int, 256> values{};
    for (int &v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}
constexpr std::array<int, 256> kValues = makeValues();

int valueOf(char c)
{
    // A plain char may be signed; without the cast, bytes from 0x80 up could index before the
    // table.
    return kValues[static_cast<unsigned char>(c)];
}

QByteArray invalid(bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

} // namespace

QByteArray base64Encode(const QByteArray &bytes)
{
    return bytes.toBase64();
}

QByteArray base64Decode(const QByteArray &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    qsizetype i = 0;
    while (true) {
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
            ++i;
        if (i == text.size())
            break;
        if (text.size() - i < 4)
            return invalid(ok);
        const char c1 = text[i], c2 = text[i + 1], c3 = text[i + 2], c4 = text[i + 3];
        i += 4;
        const int v1 = valueOf(c1), v2 = valueOf(c2);
        const int v3 = c3 == '=' ? 0 : valueOf(c3);
        const int v4 = (c3 == '=' || c4 == '=') ? 0 : valueOf(c4);
        if (v1 < 0 || v2 < 0 || v3 < 0 || v4 < 0 || (c3 == '=' && c4 != '='))
            return invalid(ok);
        // "TWE=" gives 19, 22, 4 and 0, so the group is 0x4D6100: 'M' and 'a' are written and the
        // third byte is left out.
        const quint32 group = (quint32(v1) << 18) | (quint32(v2) << 12) | (quint32(v3) << 6) | quint32(v4);
        out += char(group >> 16);
        if (c3 == '=')
            continue;
        out += char((group >> 8) & 0xFF);
        if (c4 == '=')
            continue;
        out += char(group & 0xFF);
    }
    if (ok)
        *ok = true;
    return out;
}

} // namespace orvela
