/*
 * Pins down how differently the two namespaces treat text under the same function name. The
 * membership functions hand every tested text back unchanged, whatever the key, while the finance
 * one deciphers what TAriaCrypt produced.
 */
#include "TextCipher.h"
#include "AriaCrypt.h"

#include <gtest/gtest.h>

TEST(MembershipTextCipher, ReturnsTheDataAsTyped)
{
    for (const QString &data : {QString(), QString("홍길동"), QString(" pass word+ "), QString("kim@example.com")}) {
        EXPECT_EQ(orvela::membership::EncryptWithKey("pine_ring_oval", data), data);
        EXPECT_EQ(orvela::membership::DecryptWithKey("7351", data), data);
    }
}

TEST(FinanceDecryptWithKey, DecipheresAndTurnsPlusIntoSpace)
{
    orvela::TAriaCrypt cipher;
    cipher.setKey("7351");
    // The plain text holds a "+", which must come back as a blank: the replacement is made on the
    // deciphered text.
    const QByteArray stored = cipher.Crypt(QString("홍+길동").toUtf8());
    EXPECT_EQ(orvela::finance::DecryptWithKey(QString("7351"), QString::fromLatin1(stored)), QString("홍 길동"));
    EXPECT_EQ(orvela::finance::DecryptWithKey(QByteArray("7351"), stored), QString("홍 길동").toUtf8());
    // Another key gives something else, never the plain text.
    EXPECT_NE(orvela::finance::DecryptWithKey(QString("7352"), QString::fromLatin1(stored)), QString("홍 길동"));
}

// Data of nothing but blanks, tabs and line ends counts as no data and gives an empty result.
TEST(FinanceDecryptWithKey, EmptyOrBlankDataIsEmpty)
{
    for (const QByteArray &data : {QByteArray(), QByteArray(" "), QByteArray(" \t\r\n ")})
        EXPECT_TRUE(orvela::finance::DecryptWithKey(QByteArray("7351"), data).isEmpty()) << data.constData();
}
