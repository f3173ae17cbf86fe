/*
 * Wraps libsodium's detached signatures for byte arrays and reads keys from text. The functions
 * that call the library run initSodium first, so callers need no set-up, but must expect an
 * exception if it fails. Lengths are checked before raw pointers are handed over, because
 * libsodium cannot see how long the arrays are.
 */
#include "ReleaseKey.h"

#include <sodium.h>
#include <stdexcept>

namespace orvela::update
{

namespace
{

void initSodium()
{
    // sodium_init gives 0 the first time and 1 when it has already run, so repeating it is
    // harmless; only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

ReleaseKeyPair generateReleaseKeyPair()
{
    initSodium();
    ReleaseKeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

QByteArray signDetached(const QByteArray &message, const QByteArray &secretKey)
{
    initSodium();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    // No length is asked for (nullptr), since an Ed25519 signature fills exactly
    // crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

bool verifyDetached(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    initSodium();
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       size_t(message.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

QByteArray keyFromBase64(const QString &text, int expectedLength)
{
    // The strict option fails on a stray character instead of skipping it. A 32-byte key is 44
    // characters with one "=" at the end: 11 groups of 3 bytes, less one.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedLength)
        return {};
    return decoded.decoded;
}

} // namespace orvela::update
