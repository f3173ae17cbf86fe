/*
 * Checks base64Encode and base64Decode against published pairs, over every byte value, and on text
 * with line breaks or damage. Decoding can report success through a flag; the tests that use it
 * start it at the opposite of the expected value, so a decoder that leaves it untouched fails.
 */
#include "Base64.h"

#include <gtest/gtest.h>

using orvela::base64Decode;
using orvela::base64Encode;

namespace
{
struct Base64Case {
    QByteArray bytes;
    QByteArray text;
};
// RFC 4648, section 10.
const Base64Case kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};
} // namespace

TEST(Base64, Rfc4648VectorsBothWays)
{
    for (const Base64Case &c : kRfc4648) {
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        bool ok = false;
        EXPECT_EQ(base64Decode(c.text, &ok), c.bytes) << c.text.constData();
        EXPECT_TRUE(ok);
    }
}

TEST(Base64, EncodesAllByteValuesWithoutLineBreaks)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // 768 bytes become 1024 characters, far beyond the 76 at which MIME encoders break lines.
    const QByteArray text = base64Encode(all.repeated(3));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(base64Decode(text), all.repeated(3));
}

TEST(Base64, LineBreaksBetweenGroupsAreSkipped)
{
    for (const QByteArray &text :
         {QByteArray("Zm9v\r\nYmFy"), QByteArray("Zm9v\nYmFy\r\n"), QByteArray("\r\nZm9vYmFy")}) {
        bool ok = false;
        EXPECT_EQ(base64Decode(text, &ok), QByteArray("foobar")) << text.constData();
        EXPECT_TRUE(ok);
    }
}

TEST(Base64, TextThatIsNotBase64GivesEmptyAndNotOk)
{
    // In order: an incomplete group, a foreign character, data after padding, non-ASCII bytes and
    // a space. A space is not skipped as line breaks are, and the valid "Zm9v" before it is not
    // returned either.
    for (const QByteArray &text :
         {QByteArray("Zm9"), QByteArray("Zm9*"), QByteArray("Zg=a"), QByteArray("홍길동"), QByteArray("Zm9v Zm9v")}) {
        bool ok = true;
        EXPECT_TRUE(base64Decode(text, &ok).isEmpty()) << text.constData();
        EXPECT_FALSE(ok) << text.constData();
    }
}
