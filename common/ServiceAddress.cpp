/*
 * Builds the web service's addresses and certificate list from the installation settings.
 * ServiceAddress::from requires a host, reads the certificates and lets forHost set the default
 * bases. A non-blank url then replaces both bases, while host keeps its own value.
 */
#include "ServiceAddress.h"

#include "InstallationSettings.h"

#include <QFile>

namespace orvela::common
{

QList<QSslCertificate> caCertificatesFrom(const InstallationSettings &settings)
{
    const QString ca = settings.value(QStringLiteral("service"), QStringLiteral("ca")).trimmed();
    if (ca.isEmpty())
        return {};
    QList<QSslCertificate> certificates;
    // Anything without the PEM marker is taken as a file path. A file that cannot be opened leaves
    // the list empty and so ends in the same SettingsError as one holding no certificate.
    if (ca.startsWith(QLatin1String("-----BEGIN"))) {
        certificates = QSslCertificate::fromData(ca.toUtf8(), QSsl::Pem);
    } else {
        QFile file(ca);
        if (file.open(QIODevice::ReadOnly))
            certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    }
    if (certificates.isEmpty())
        throw SettingsError(
            QStringLiteral("%1: [service] ca holds no readable certificate (%2)").arg(settings.path(), ca));
    return certificates;
}

ServiceAddress ServiceAddress::forHost(const QString &host, const QList<QSslCertificate> &caCertificates)
{
    ServiceAddress address;
    address.host = host;
    address.serviceBase = QUrl(QStringLiteral("https://%1/orvelacloudus/").arg(host));
    address.photoBase = address.serviceBase;
    address.caCertificates = caCertificates;
    return address;
}

ServiceAddress ServiceAddress::from(const InstallationSettings &settings)
{
    const QString host = settings.required(QStringLiteral("service"), QStringLiteral("host"));
    ServiceAddress address = forHost(host, caCertificatesFrom(settings));
    const QString url = settings.value(QStringLiteral("service"), QStringLiteral("url")).trimmed();
    if (!url.isEmpty()) {
        address.serviceBase = QUrl(url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/'));
        address.photoBase = address.serviceBase;
    }
    return address;
}

} // namespace orvela::common
