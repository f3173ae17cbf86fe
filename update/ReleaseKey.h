#pragma once

#include <QByteArray>
#include <QString>

namespace orvela::update
{

// Ed25519 keys of the release process: the store's lists carry a detached signature made with
// the secret half; every installation checks it with the public half before installing anything.

// The public key used when the installation settings name none ([update] public_key). Its secret
// half was destroyed when it was made, so no list verifies against it: an installation that was
// not given its release key refuses every update instead of trusting one.
inline constexpr char kDefaultPublicKeyBase64[] = "+rX+Cctm6qfXktYz5g+U+4w4CpfmYBOmDMWPYfVnnKA=";

struct ReleaseKeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes (seed followed by the public key)
};

ReleaseKeyPair generateReleaseKeyPair();
// The 64-byte detached signature; empty when the secret key is not 64 bytes.
QByteArray signDetached(const QByteArray &message, const QByteArray &secretKey);
// False for a key or signature of the wrong length as for a signature that does not match.
bool verifyDetached(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// A key given as base64 text (blanks around it ignored); empty when it is not base64 of that length.
QByteArray keyFromBase64(const QString &text, int expectedLength);

} // namespace orvela::update
