#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvela::update
{

// The update program's HTTP client: HEAD for sizes, GET into a file with progress. Certificates
// are always checked; redirects are followed but never from HTTPS down to HTTP. Belongs to the
// thread that made it; each call waits in a local event loop.
class StoreClient
{
public:
    struct Progress {
        std::function<void(qint64 expectedBytes)> begin;
        std::function<void(qint64 receivedBytes)> work;
        std::function<void()> end;
    };

    StoreClient(const QList<QSslCertificate> &caCertificates, int timeoutMilliseconds);
    ~StoreClient();
    StoreClient(const StoreClient &) = delete;
    StoreClient &operator=(const StoreClient &) = delete;

    // The announced Content-Length of a successful HEAD; nullopt on any failure.
    std::optional<qint64> headLength(const QUrl &url);

    // GETs url into the file at path (created or emptied). True only for a 2xx answer that came
    // whole: as long as it announced, and no longer than maxBytes (-1: no limit). Progress.end
    // is called only for a transfer that succeeded.
    bool download(const QUrl &url, const QString &path, qint64 maxBytes, const Progress &progress = {});

private:
    QNetworkReply *send(const QUrl &url, bool head);
    void waitFor(QNetworkReply *reply);

    QSslConfiguration m_ssl;
    int m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace orvela::update
