#pragma once

#include <QByteArray>

namespace orvela
{

// The text cipher over ARIA. The key text is turned into key material through its MD5 text; a
// plain text is enciphered as its 32-bit little-endian byte length followed by its bytes, filled
// up with zero bytes to whole 16-byte blocks, each block enciphered by itself; with Encode on the
// enciphered bytes travel as Base64 text. Texts are byte strings here; callers choose the encoding.
class TAriaCrypt
{
public:
    static constexpr int kDefaultKeySize = 192;
    static constexpr int kKeyMaterialSize = 32;

    bool Encode() const { return m_encode; }
    void setEncode(bool encode) { m_encode = encode; }

    const QByteArray &Key() const { return m_key; }
    // Derives new key material only when the text differs from the current one; a new object
    // keeps its all-zero key material when given the empty text.
    void setKey(const QByteArray &key);

    int KeySize() const { return m_keySize; }
    // 128, 192 or 256 bits; any other value leaves the key size as it is.
    void setKeySize(int bits);

    // The 32 bytes the ARIA key is cut from: the lower-case MD5 text of the key text.
    const QByteArray &keyMaterial() const { return m_keyMaterial; }

    QByteArray Crypt(const QByteArray &plain) const;
    // Undoes Crypt. Text that is not valid Base64 (with Encode on) or too short to hold the length
    // gives an empty result; a length beyond the deciphered bytes is cut to the bytes there are.
    QByteArray Decrypt(const QByteArray &enciphered) const;

private:
    QByteArray ariaKey() const;

    bool m_encode = true;
    int m_keySize = kDefaultKeySize;
    QByteArray m_key;
    QByteArray m_keyMaterial = QByteArray(kKeyMaterialSize, '\0');
};

} // namespace orvela
