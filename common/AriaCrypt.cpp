/*
 * Wraps the ARIA block cipher for texts of any length by storing the length in front and filling
 * up with zeros. The key text and key size set beforehand decide the key for both directions, so a
 * text can be read back only with the same key text, key size and encode setting.
 */
#include "AriaCrypt.h"

#include "AriaBlockCipher.h"
#include "Base64.h"
#include "Md5Hash.h"

#include <QtEndian>

namespace orvela
{

namespace
{

constexpr qsizetype kLengthPrefixSize = 4;

QByteArray zeroFilledToBlocks(QByteArray bytes)
{
    // With 20 bytes the rest is 4, so 12 zeros are added; whole blocks and empty input stay as
    // they are.
    const qsizetype rest = bytes.size() % aria::kBlockSize;
    if (rest != 0)
        bytes.append(aria::kBlockSize - rest, '\0');
    return bytes;
}

} // namespace

void TAriaCrypt::setKey(const QByteArray &key)
{
    if (key == m_key)
        return;
    m_key = key;
    m_keyMaterial = md5Text(key).toLatin1();
}

void TAriaCrypt::setKeySize(int bits)
{
    if (bits == 128 || bits == 192 || bits == 256)
        m_keySize = bits;
}

QByteArray TAriaCrypt::ariaKey() const
{
    // At 192 bits this is the first 24 of the 32 hexadecimal characters, used as bytes.
    return m_keyMaterial.left(m_keySize / 8);
}

QByteArray TAriaCrypt::Crypt(const QByteArray &plain) const
{
    QByteArray framed(kLengthPrefixSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(static_cast<quint32>(plain.size()), framed.data());
    framed += plain;
    const QByteArray enciphered = aria::encryptBlocks(ariaKey(), zeroFilledToBlocks(framed));
    return m_encode ? base64Encode(enciphered) : enciphered;
}

QByteArray TAriaCrypt::Decrypt(const QByteArray &enciphered) const
{
    QByteArray bytes = enciphered;
    if (m_encode) {
        bool ok = false;
        bytes = base64Decode(enciphered, &ok);
        if (!ok)
            return {};
    }
    // Filling up again keeps a partial last block from making decryptBlocks throw.
    const QByteArray plain = aria::decryptBlocks(ariaKey(), zeroFilledToBlocks(bytes));
    if (plain.size() < kLengthPrefixSize)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(plain.constData());
    const qsizetype available = plain.size() - kLengthPrefixSize;
    return plain.mid(kLengthPrefixSize, qMin<qsizetype>(static_cast<qsizetype>(length), available));
}

} // namespace orvela
