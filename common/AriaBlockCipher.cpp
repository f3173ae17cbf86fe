/*
 * Enciphers and deciphers whole 16-byte blocks with ARIA through OpenSSL's EVP interface. Both
 * directions share one routine and differ only in a flag, and the length of the key alone picks
 * the cipher variant. Nothing is kept between calls: each sets up its own context, which is freed
 * on return or when an exception leaves.
 */
#include "AriaBlockCipher.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace orvela::aria
{

namespace
{

const EVP_CIPHER *cipherFor(qsizetype keyLength)
{
    switch (keyLength) {
    case 16:
        return EVP_aria_128_ecb();
    case 24:
        return EVP_aria_192_ecb();
    case 32:
        return EVP_aria_256_ecb();
    default:
        throw std::invalid_argument("ARIA key must be 16, 24 or 32 bytes");
    }
}

QByteArray run(const QByteArray &key, const QByteArray &blocks, bool encrypt)
{
    const EVP_CIPHER *cipher = cipherFor(key.size());
    if (blocks.size() % kBlockSize != 0)
        throw std::invalid_argument("ARIA data must be whole 16-byte blocks");
    // A wrong key length has already thrown in cipherFor, so a null cipher here means the library
    // did not provide it.
    if (!cipher)
        throw std::runtime_error("ARIA is not available in this OpenSSL");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::bad_alloc();
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    // EVP pads by default, which would add a block when enciphering; the call after the set-up
    // turns that off.
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        throw std::runtime_error("ARIA cipher could not be set up");

    // EVP_CipherUpdate may ask for up to one block more than its input, hence the spare room: 32
    // bytes in get a 48-byte buffer, cut back to 32 below.
    QByteArray out(blocks.size() + kBlockSize, Qt::Uninitialized);
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char *>(blocks.constData()),
                         static_cast<int>(blocks.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten) != 1)
        throw std::runtime_error("ARIA cipher failed");
    out.truncate(written + finalWritten);
    return out;
}

} // namespace

QByteArray encryptBlocks(const QByteArray &key, const QByteArray &blocks)
{
    return run(key, blocks, true);
}

QByteArray decryptBlocks(const QByteArray &key, const QByteArray &blocks)
{
    return run(key, blocks, false);
}

} // namespace orvela::aria
