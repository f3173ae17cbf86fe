/*
 * Parses an address strictly and copies out its parts, filling in the port and path it leaves out.
 * The parts are reset first, so a failed call keeps nothing from an earlier one.
 */
#include "SplitUrl.h"

#include <QUrl>

namespace orvela::common
{

bool SplitURL(const QByteArray &encodedAddress, SplitUrlParts &parts)
{
    parts = {};
    const QUrl url = QUrl::fromEncoded(encodedAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    parts.scheme = scheme == QLatin1String("https") ? UrlScheme::Https : UrlScheme::Http;
    parts.userName = url.userName();
    parts.password = url.password();
    parts.hostName = url.host();
    parts.port = url.port(parts.scheme == UrlScheme::Https ? 443 : 80);
    parts.pathWithQuery = url.path(QUrl::FullyEncoded).toUtf8();
    if (parts.pathWithQuery.isEmpty())
        parts.pathWithQuery = "/";
    if (url.hasQuery())
        parts.pathWithQuery += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    return true;
}

} // namespace orvela::common
