/*
 * Computes MD5 digests over OpenSSL's digest context, either piece by piece through the class or
 * in one call through the free functions. A flag records whether a message is under way, so an
 * object can be used again after a digest without an explicit restart.
 */
#include "Md5Hash.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace orvela
{

TMD5Hash::TMD5Hash() : m_context(EVP_MD_CTX_new())
{
    if (!m_context)
        throw std::bad_alloc();
    Init();
}

TMD5Hash::~TMD5Hash()
{
    EVP_MD_CTX_free(m_context);
}

void TMD5Hash::Init()
{
    if (EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest is not available");
    m_started = true;
}

void TMD5Hash::Update(const QByteArray &bytes)
{
    Update(bytes.constData(), bytes.size());
}

void TMD5Hash::Update(const char *bytes, qsizetype size)
{
    // Finalize has reset the context, so it must be set up again before it takes bytes.
    if (!m_started)
        Init();
    // An empty piece adds nothing to the message and is skipped.
    if (size > 0 && EVP_DigestUpdate(m_context, bytes, static_cast<size_t>(size)) != 1)
        throw std::runtime_error("MD5 digest update failed");
}

void TMD5Hash::Finalize()
{
    // A second Finalize in a row thus replaces the digest with that of the empty message.
    if (!m_started)
        Init();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context, digest, &length) != 1)
        throw std::runtime_error("MD5 digest failed");
    m_digest = QByteArray(reinterpret_cast<const char *>(digest), static_cast<qsizetype>(length));
    EVP_MD_CTX_reset(m_context); // nothing of the message stays behind in the context
    m_started = false;
}

QByteArray md5Digest(const QByteArray &bytes)
{
    TMD5Hash hash;
    hash.Update(bytes);
    hash.Finalize();
    return hash.Digest();
}

QString md5Text(const QByteArray &bytes)
{
    return QString::fromLatin1(md5Digest(bytes).toHex());
}

} // namespace orvela
