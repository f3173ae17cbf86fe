#pragma once

#include "InstallationSettings.h"
#include "Session.h"

#include <QString>

namespace orvela::service
{

// Everything the web service is told by its settings file ($ORVELA_SERVICE_SETTINGS):
// [database] its own account; [service] address, port, certificate, roots, limits.
struct ServiceSettings {
    DatabaseSettings database;
    QString address = QStringLiteral("127.0.0.1");
    int port = 0;            // 0: any free port (tests)
    QString certificateFile; // PEM; the clients trust it through their CA setting
    QString privateKeyFile;
    QString photoRoot;  // {photo root}/{church}/{church}_face{n}.jpg
    QString storeRoot;  // update store files
    QString publicBase; // https://host:port/orvelacloudus/ as the clients address it
    QString demoChurch = QStringLiteral("demo_7351");
    // Threads that read, run and answer requests, one database connection each; an idle
    // kept-alive connection holds none of them.
    int threads = 16;
    SessionLifetime sessions;
    int loginFailuresPerId = 5;       // within 15 minutes
    int loginFailuresPerAddress = 20; // within 15 minutes
    int checksPerAddressPerHour = 30;
    int signupsPerAddressPerDay = 3;
    qint64 maxPhotoBytes = 5 * 1024 * 1024;
    // Open client connections at most; lowered to what the process's descriptor limit allows.
    int maxConnections = 4000;

    static QString defaultPath();
    static ServiceSettings from(const InstallationSettings &file);
};

} // namespace orvela::service
