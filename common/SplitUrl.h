#pragma once

#include <QByteArray>
#include <QString>

namespace orvela::common
{

enum class UrlScheme { Unknown, Http, Https };

struct SplitUrlParts {
    UrlScheme scheme = UrlScheme::Unknown;
    QString userName;
    QString password;
    QString hostName;
    int port = 0;
    // Path and query together, as encoded ("/orvelacloudus/x.php?churchcode=demo_7351").
    QByteArray pathWithQuery;
};

// Takes an encoded address apart. Answers false (and empty parts) when it is no absolute http or
// https address with a host.
bool SplitURL(const QByteArray &encodedAddress, SplitUrlParts &parts);

} // namespace orvela::common
