#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace orvela
{
class InstallationSettings;
}

namespace orvela::common
{

// Where the membership client finds the web service, from section [service] of the installation
// settings: host ("127.0.0.1:PORT"), url (the service base, default "https://" + host +
// "/orvelacloudus/") and ca (a PEM file, or the PEM text itself, of the authority that signed the
// service's certificate).
struct ServiceAddress {
    QString host;
    QUrl serviceBase;
    // Photos are served over HTTPS as well; the plain-HTTP photo address is not used.
    QUrl photoBase;
    QList<QSslCertificate> caCertificates;

    // Throws SettingsError when host is missing or ca names no readable certificate.
    static ServiceAddress from(const InstallationSettings &settings);
    // "https://" + host + "/orvelacloudus/" for both bases.
    static ServiceAddress forHost(const QString &host, const QList<QSslCertificate> &caCertificates = {});

    // The service base followed by the script's file name.
    QString scriptAddress(const QString &script) const { return serviceBase.toString() + script; }
};

// The certificates of [service] ca (a PEM file or the PEM text itself); empty when the key is
// empty. Throws SettingsError naming the settings file when it holds no readable certificate.
QList<QSslCertificate> caCertificatesFrom(const InstallationSettings &settings);

} // namespace orvela::common
