#pragma once

#include <QString>
#include <QUrl>

namespace orvela::common
{

// The session the web service opened at login: its token and the one origin (scheme, host, port)
// the token may be sent to. Read by every transport, also on the member-number worker thread.
class ServiceSession
{
public:
    static void setServiceBase(const QUrl &serviceBase);
    static void setToken(const QString &token);
    static void clear();
    // The token for a request to this address: empty unless the address is on the service's origin.
    static QString tokenFor(const QUrl &address);
};

// Scheme, host and port of an address, written so two addresses compare as strings.
QString originOf(const QUrl &address);

} // namespace orvela::common
