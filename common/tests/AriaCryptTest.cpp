/*
 * Checks the ARIA block functions against published vectors, then TAriaCrypt on top of them: key
 * material from the key text, length-prefixed framing, optional Base64 and the way back. The
 * layout of Crypt's output is verified without Decrypt, by undoing it with base64Decode and
 * decryptBlocks and comparing with what framed() builds. A mistake made alike in Crypt and Decrypt
 * would pass the round-trip test but fail this one.
 */
#include "AriaCrypt.h"
#include "AriaBlockCipher.h"
#include "Base64.h"

#include <QString>

#include <gtest/gtest.h>
#include <stdexcept>

using orvela::TAriaCrypt;

namespace
{

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

struct BlockVector {
    QByteArray key;
    QByteArray cipher;
};

// RFC 5794, appendix A: plaintext 00112233445566778899aabbccddeeff under the keys 000102...
const QByteArray kVectorPlain = hex("00112233445566778899aabbccddeeff");
const BlockVector kRfc5794[] = {
    {hex("000102030405060708090a0b0c0d0e0f"), hex("d718fbd6ab644c739da95f3be6451778")},
    {hex("000102030405060708090a0b0c0d0e0f1011121314151617"), hex("26449c1805dbe7aa25a468ce263a9e79")},
    {hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"), hex("f92bd7c79fb72e2f2b8f80c1972d24fc")},
};

// What Crypt must put into the blocks: the byte length, little-endian, then the bytes, zero-filled.
QByteArray framed(const QByteArray &plain)
{
    // "abc" gives 03 00 00 00 61 62 63 and nine zero bytes. The empty text still gives one block,
    // because the length field alone needs filling up. The stored length is what tells zero bytes
    // of the text from the filling.
    QByteArray out;
    const quint32 n = static_cast<quint32>(plain.size());
    out += char(n & 0xFF);
    out += char((n >> 8) & 0xFF);
    out += char((n >> 16) & 0xFF);
    out += char((n >> 24) & 0xFF);
    out += plain;
    while (out.size() % 16 != 0)
        out += '\0';
    return out;
}

} // namespace

TEST(AriaBlockCipher, Rfc5794VectorsForEveryKeySize)
{
    for (const BlockVector &v : kRfc5794) {
        EXPECT_EQ(orvela::aria::encryptBlocks(v.key, kVectorPlain).toHex(), v.cipher.toHex());
        EXPECT_EQ(orvela::aria::decryptBlocks(v.key, v.cipher), kVectorPlain);
        // Code book mode: each block by itself, so equal blocks give equal blocks.
        EXPECT_EQ(orvela::aria::encryptBlocks(v.key, kVectorPlain.repeated(3)), v.cipher.repeated(3));
    }
}

TEST(AriaBlockCipher, RefusesBadKeyLengthsAndPartialBlocks)
{
    // The key is 20 bytes long, between the valid lengths of 16 and 24, so it must be refused
    // rather than cut or filled.
    EXPECT_THROW(orvela::aria::encryptBlocks(QByteArray(20, 'k'), kVectorPlain), std::invalid_argument);
    EXPECT_THROW(orvela::aria::encryptBlocks(kRfc5794[0].key, QByteArray(15, 'x')), std::invalid_argument);
    // No input is zero whole blocks, which is valid and gives no output.
    EXPECT_TRUE(orvela::aria::encryptBlocks(kRfc5794[0].key, {}).isEmpty());
}

TEST(AriaCrypt, KeyMaterialIsTheMd5TextOfTheKey)
{
    TAriaCrypt cipher;
    cipher.setKey("abc");
    // The material is the 32 lower-case hexadecimal characters themselves, not the 16 raw digest
    // bytes, so it is long enough to be cut for a 256-bit key.
    EXPECT_EQ(cipher.keyMaterial(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(AriaCrypt, CryptFramesLengthAndBytesIntoZeroFilledBlocksUnderTheCutKey)
{
    struct Case {
        QByteArray plain;
        int keySize;
        // The count is the text's byte length plus 4, rounded up to 16: the Korean row has 18
        // bytes in UTF-8, so 22 bytes need two blocks, and 28 bytes fill two blocks exactly.
        int blocks;
    };
    const Case cases[] = {
        {"twelve bytes", 192, 1}, // 4 + 12 = one block exactly
        {"thirteen byte", 192, 2}, {"", 128, 1}, {QByteArray("교인 명부 1234"), 256, 2}, {QByteArray(28, 'x'), 128, 2},
    };
    for (const Case &c : cases) {
        TAriaCrypt cipher;
        cipher.setKey("7351");
        cipher.setKeySize(c.keySize);
        const QByteArray text = cipher.Crypt(c.plain);
        // Base64 turns each started group of three bytes into four characters: 16 bytes give 24
        // characters and 32 bytes give 44.
        EXPECT_EQ(text.size(), (c.blocks * 16 + 2) / 3 * 4) << c.plain.constData();
        const QByteArray blocks = orvela::base64Decode(text);
        ASSERT_EQ(blocks.size(), c.blocks * 16);
        // The cipher key is the front of the material: 192 bits take its first 24 characters.
        const QByteArray ariaKey = cipher.keyMaterial().left(c.keySize / 8);
        EXPECT_EQ(orvela::aria::decryptBlocks(ariaKey, blocks), framed(c.plain)) << c.plain.constData();
    }
}

TEST(AriaCrypt, TwelveBytesGiveTwentyFourBase64Characters)
{
    TAriaCrypt cipher;
    cipher.setKey("pine_ring_oval");
    EXPECT_EQ(cipher.Crypt("123456789012").size(), 24);
    EXPECT_EQ(cipher.Crypt("1234567890123").size(), 44);
    cipher.setEncode(false);
    EXPECT_EQ(cipher.Crypt("123456789012").size(), 16);
    EXPECT_EQ(cipher.Crypt("1234567890123").size(), 32);
}

TEST(AriaCrypt, DecryptUndoesCryptForEveryKeySize)
{
    // The texts cover nothing at all, less than a block, multi-byte characters, 16 bytes that
    // spill into a second block because of the length field, and a text of many blocks.
    const QByteArray texts[] = {"",
                                "a",
                                "홍길동",
                                "010-1234-5678",
                                "a+b c",
                                QByteArray(16, 'z'),
                                QString("서울특별시 중구 세종대로 110 교회 주소").toUtf8().repeated(5)};
    for (const int keySize : {128, 192, 256}) {
        for (const bool encode : {true, false}) {
            TAriaCrypt cipher;
            cipher.setKey("demo_7351");
            cipher.setKeySize(keySize);
            cipher.setEncode(encode);
            for (const QByteArray &text : texts)
                EXPECT_EQ(cipher.Decrypt(cipher.Crypt(text)), text) << keySize << ' ' << text.constData();
        }
    }
}

TEST(AriaCrypt, KeySizeAcceptsOnlyAriaSizes)
{
    TAriaCrypt cipher;
    EXPECT_EQ(cipher.KeySize(), 192);
    cipher.setKeySize(100);
    EXPECT_EQ(cipher.KeySize(), 192);
    // Starting from 256 shows that a refused size keeps the last accepted one instead of falling
    // back to the initial 192.
    cipher.setKeySize(256);
    cipher.setKeySize(100);
    EXPECT_EQ(cipher.KeySize(), 256);
    cipher.setKeySize(0);
    cipher.setKeySize(-128);
    EXPECT_EQ(cipher.KeySize(), 256);
}

TEST(AriaCrypt, EmptyKeyOnANewObjectKeepsAllZeroKeyMaterial)
{
    TAriaCrypt cipher;
    cipher.setKey("");
    EXPECT_EQ(cipher.keyMaterial(), QByteArray(32, '\0'));
    const QByteArray blocks = orvela::base64Decode(cipher.Crypt("abc"));
    EXPECT_EQ(orvela::aria::decryptBlocks(QByteArray(24, '\0'), blocks), framed("abc"));
    // Once a key was set, going back to the empty text derives from it like any other change.
    cipher.setKey("x");
    cipher.setKey("");
    EXPECT_EQ(cipher.keyMaterial(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(AriaCrypt, DecryptOfDamagedTextDoesNotReadPastItsBytes)
{
    TAriaCrypt cipher;
    cipher.setKey("7351");
    EXPECT_TRUE(cipher.Decrypt("not base64!").isEmpty());
    EXPECT_TRUE(cipher.Decrypt("").isEmpty());

    // A length field larger than what follows: the bytes that are there, nothing invented.
    QByteArray lying = framed("abcdefgh");
    // The length field now reads FF 7F 00 00, which is 32767, while only 12 bytes follow it in the
    // block. The expected result is all 12: the eight letters and the four filling zeros, which a
    // correct length would have cut off.
    lying[0] = char(0xFF);
    lying[1] = char(0x7F);
    const QByteArray key = cipher.keyMaterial().left(24);
    const QByteArray text = orvela::base64Encode(orvela::aria::encryptBlocks(key, lying));
    EXPECT_EQ(cipher.Decrypt(text), lying.mid(4));

    // A short last block is zero-filled before deciphering rather than refused.
    cipher.setEncode(false);
    // Twenty raw bytes are one block and four bytes of a second. Only the absence of an exception
    // is checked, as the deciphered content has no meaning.
    EXPECT_NO_THROW(cipher.Decrypt(QByteArray(20, 'q')));
}
