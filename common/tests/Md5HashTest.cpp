/*
 * Checks MD5 in two ways against the same published messages: md5Text takes a message whole,
 * TMD5Hash takes it through Init, any number of Update calls and Finalize, after which Digest
 * holds the result. One hash object is reused throughout, so leftovers from an earlier message
 * would show up as a wrong digest.
 */
#include "Md5Hash.h"

#include <gtest/gtest.h>

using orvela::md5Text;
using orvela::TMD5Hash;

namespace
{

struct Md5Case {
    const char *message;
    const char *digest;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

} // namespace

TEST(Md5Hash, Rfc1321SuiteInOnePiece)
{
    for (const Md5Case &c : kRfc1321Suite)
        EXPECT_EQ(md5Text(c.message), QString::fromLatin1(c.digest)) << c.message;
}

TEST(Md5Hash, Rfc1321SuiteFedInPiecesOfEverySize)
{
    TMD5Hash hash; // one object for every message: Finalize must leave it ready for the next
    for (const Md5Case &c : kRfc1321Suite) {
        const QByteArray message(c.message);
        // MD5 works on 64-byte blocks, so the sizes lie just below, at and just above that limit.
        // The 80-digit message in pieces of 63 leaves 17 bytes, which must first complete the open
        // block.
        for (const qsizetype piece : {1, 3, 7, 63, 64, 65}) {
            hash.Init();
            // The empty message never enters the loop, so its digest comes from Init and Finalize
            // alone.
            for (qsizetype at = 0; at < message.size(); at += piece)
                hash.Update(message.mid(at, piece));
            hash.Finalize();
            EXPECT_EQ(hash.Digest().toHex(), QByteArray(c.digest)) << c.message << " in pieces of " << piece;
        }
    }
}

TEST(Md5Hash, NextMessageAfterFinalizeStartsFresh)
{
    TMD5Hash hash;
    hash.Update("message ");
    hash.Finalize();
    hash.Update("abc"); // without Init: must not continue the first message
    hash.Finalize();
    EXPECT_EQ(hash.Digest().toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    // The digest is raw bytes; toHex doubles it to 32 characters.
    EXPECT_EQ(hash.Digest().size(), 16);
}
