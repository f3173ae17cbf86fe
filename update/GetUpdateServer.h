#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace orvela::update
{

// The update lookup: the body of lookupEndpoint + "getupdateserver.php?churchcode=common&codeid="
// + CodeID, which is the store's base address; "" when the request fails. Certificates are checked
// against caCertificates (the system's authorities when empty).
QString GetUpdateServer(const QString &CodeID, const QString &lookupEndpoint,
                        const QList<QSslCertificate> &caCertificates, int timeoutMilliseconds = 30000);

} // namespace orvela::update
