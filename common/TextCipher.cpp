/*
 * Gives each program its own text cipher: membership returns its input, finance deciphers. The
 * finance text overload goes through the byte one, so both treat blanks alike.
 */
#include "TextCipher.h"

#include "AriaCrypt.h"

namespace orvela::membership
{

QString EncryptWithKey(const QString &key, const QString &data)
{
    Q_UNUSED(key);
    return data;
}

QString DecryptWithKey(const QString &key, const QString &data)
{
    Q_UNUSED(key);
    return data;
}

} // namespace orvela::membership

namespace orvela::finance
{

namespace
{
bool isBlank(const QByteArray &data)
{
    // Compared unsigned, because UTF-8 bytes from 0x80 up would be negative as signed chars and
    // pass for blanks.
    for (const char c : data)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}
} // namespace

QByteArray DecryptWithKey(const QByteArray &key, const QByteArray &data)
{
    if (isBlank(data))
        return {};
    TAriaCrypt cipher;
    cipher.setKey(key);
    QByteArray plain = cipher.Decrypt(data);
    plain.replace('+', ' ');
    return plain;
}

QString DecryptWithKey(const QString &key, const QString &data)
{
    return QString::fromUtf8(DecryptWithKey(key.toUtf8(), data.toUtf8()));
}

} // namespace orvela::finance
