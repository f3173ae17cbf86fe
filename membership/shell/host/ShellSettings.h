#pragma once

#include "InstallationSettings.h"

#include <QString>

// The membership client's own installation settings, section [membership].

namespace orvela::membership
{

// The internet page's start address.
inline QString homePageAddress(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("home_page"));
}
// The Bible site used when the church stored none.
inline QString defaultBibleAddress(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("bible_site"));
}
// The product web site the login dialog's pictures open.
inline QString productSiteAddress(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("product_site"));
}
// The key text passwords pass through before they are sent.
inline QString accountKey(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("account_key"));
}

// The church whose shared accounts nobody may change; empty when the installation has none.
inline QString demoChurchCode(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("demo_church"));
}
// Where a new church's sign-up is announced ("alimtalk.php" is added); empty: the service itself.
inline QString notificationEndpoint(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("notification_endpoint"));
}
// The map search the member view's "지도" opens, the address text added at its end; by default the
// shipped map page, which shows the address on a map when the map service answers.
inline QString mapSearchAddress(const InstallationSettings &s)
{
    return s.value(QStringLiteral("membership"), QStringLiteral("map_search"),
                   QStringLiteral("GoogleMapSwf/GoogleMaps.html?q="));
}

} // namespace orvela::membership
