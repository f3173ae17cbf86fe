#pragma once

#include "InstallationSettings.h"
#include "MessagingClient.h"

#include <QUrl>

namespace orvela::messaging
{

// What the message sender takes from the installation settings: the database, the messaging
// service ([sms] url, ca, timeout_seconds) and the web pages it opens ([sms] credit_page,
// number_page, website; or [sms] shop, the web shop's address the two pages hang under).
struct SenderSettings {
    DatabaseSettings database;
    MessagingEndpoint endpoint;
    QUrl creditPage;
    QUrl numberPage;
    QUrl webSite;

    // Throws SettingsError for a missing database user or messaging address.
    static SenderSettings from(const InstallationSettings &settings);
};

} // namespace orvela::messaging
