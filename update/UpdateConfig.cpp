/*
 * Builds the settings of one update run from the product, the program folder and the
 * installation's settings. The settings-based builder starts from the version without settings, so
 * whatever it does not set keeps its default. An error thrown while reading the settings leaves
 * the caller with its earlier config.
 */
#include "UpdateConfig.h"

#include "InstallationSettings.h"
#include "ReleaseKey.h"
#include "ServiceAddress.h"

#include <QFile>

namespace orvela::update
{

UpdateConfig UpdateConfig::withoutSettings(const UpdateProduct &product, const QString &programFolder)
{
    UpdateConfig config;
    config.product = product;
    config.programFolder = programFolder;
    config.publicKey = keyFromBase64(QString::fromLatin1(kDefaultPublicKeyBase64), 32);
    return config;
}

UpdateConfig UpdateConfig::from(const InstallationSettings &settings, const UpdateProduct &product,
                                const QString &programFolder)
{
    UpdateConfig config = withoutSettings(product, programFolder);
    QString endpoint = settings.value(QStringLiteral("update"), QStringLiteral("lookup_endpoint")).trimmed();
    if (endpoint.isEmpty())
        endpoint = settings.value(QStringLiteral("service"), QStringLiteral("url")).trimmed();
    if (!endpoint.isEmpty() && !endpoint.endsWith(QLatin1Char('/')))
        endpoint += QLatin1Char('/');
    config.lookupEndpoint = endpoint;
    const QString key = settings.value(QStringLiteral("update"), QStringLiteral("public_key"));
    // A key that is set but unreadable must not fall back to the default: it verifies nothing.
    if (!key.trimmed().isEmpty())
        config.publicKey = keyFromBase64(key, 32);
    config.caCertificates = common::caCertificatesFrom(settings);
    return config;
}

} // namespace orvela::update
