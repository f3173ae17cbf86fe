#pragma once

#include <QByteArray>
#include <QString>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace orvela
{

// The MD5 message digest (RFC 1321) fed piece by piece: Init, any number of Update calls,
// Finalize, then Digest. OpenSSL computes it; the object only keeps the running context.
class TMD5Hash
{
public:
    TMD5Hash(); // ready for Update, as after Init
    ~TMD5Hash();
    TMD5Hash(const TMD5Hash &) = delete;
    TMD5Hash &operator=(const TMD5Hash &) = delete;

    void Init();
    void Update(const QByteArray &bytes);
    void Update(const char *bytes, qsizetype size);
    // Produces the digest and wipes the running state; the next Update starts a new message.
    void Finalize();
    // The 16 digest bytes of the last Finalize; empty before the first.
    QByteArray Digest() const { return m_digest; }

private:
    EVP_MD_CTX *m_context = nullptr;
    bool m_started = false;
    QByteArray m_digest;
};

// The 16 digest bytes of a byte string.
QByteArray md5Digest(const QByteArray &bytes);
// The digest as 32 lower-case hexadecimal characters, most significant digit of each byte first.
QString md5Text(const QByteArray &bytes);

} // namespace orvela
