#pragma once

#include "UpdateProduct.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace orvela
{
class InstallationSettings;
}

namespace orvela::update
{

// What one run of the update program works with.
struct UpdateConfig {
    UpdateProduct product;
    QString programFolder;                 // without a trailing separator
    QString lookupEndpoint;                // ends with "/"; the lookup script's name is appended
    QList<QSslCertificate> caCertificates; // empty: the system's authorities
    QByteArray publicKey;                  // 32 bytes; anything else verifies nothing
    int timeoutMilliseconds = 30000;

    QString workFolder() const { return programFolder + QStringLiteral("/Temp/"); }

    // [update] lookup_endpoint (else [service] url), [update] public_key (base64, else the
    // compiled-in default), [service] ca. Throws SettingsError for an unreadable ca.
    static UpdateConfig from(const InstallationSettings &settings, const UpdateProduct &product,
                             const QString &programFolder);
    // The settings every installation lacks: no endpoint, the default key.
    static UpdateConfig withoutSettings(const UpdateProduct &product, const QString &programFolder);
};

} // namespace orvela::update
