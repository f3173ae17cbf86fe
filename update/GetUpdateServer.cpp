/*
 * Joins the lookup address and the code into one URL and returns the trimmed answer, or an empty
 * string without sending anything when no endpoint is set.
 */
#include "GetUpdateServer.h"

#include "HttpTransport.h"

namespace orvela::update
{

QString GetUpdateServer(const QString &CodeID, const QString &lookupEndpoint,
                        const QList<QSslCertificate> &caCertificates, int timeoutMilliseconds)
{
    if (lookupEndpoint.isEmpty())
        return {};
    common::TransportOptions options;
    options.caCertificates = caCertificates;
    options.timeoutMilliseconds = timeoutMilliseconds;
    common::HttpTransport transport(options);
    // The endpoint must bring its own trailing slash.
    return transport.getText(lookupEndpoint + QStringLiteral("getupdateserver.php?churchcode=common&codeid=") + CodeID)
        .trimmed();
}

} // namespace orvela::update
