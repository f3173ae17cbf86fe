#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace orvela::common
{

struct TransportOptions {
    // When set, only these authorities are trusted (the installation's own CA); otherwise the
    // system's. Certificates are always checked.
    QList<QSslCertificate> caCertificates;
    // How long a request may go without any bytes arriving before it is given up.
    int timeoutMilliseconds = 30000;
};

// One file of a multipart form post.
struct UploadFile {
    QString field;    // the form field's name
    QString fileName; // the name the receiver stores the file under
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
};

// What became of an upload. ok only when an answer with a success status (2xx) arrived; otherwise
// failure says why in a sentence for the user.
struct UploadResult {
    bool ok = false;
    int status = 0; // 0 when no answer arrived
    QByteArray body;
    QString failure;
};

// The options HttpGetText and new transports start from; the program sets them once at start-up.
void setDefaultTransportOptions(const TransportOptions &options);
TransportOptions defaultTransportOptions();

// Synchronous GET for the script requests. The caller's thread waits in a local event loop
// (user input held back) until the answer is in or the time-out passes; nothing spins.
//
// One network manager with one TLS configuration per transport; a transport belongs to the thread
// that made it. Requests to the service's origin carry the session token (ServiceSession); requests
// to any other host never do.
// The system's proxy settings, but never for the machine itself (the local stack is on loopback).
class SystemProxyExceptLoopback : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;
};

class HttpTransport
{
public:
    explicit HttpTransport(TransportOptions options = defaultTransportOptions());
    ~HttpTransport();
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // Encodes the whole address (encodeWholeAddress) and sends it.
    QString getText(const QString &address);
    // Sends an address that is already in its final encoded form.
    QString getEncoded(const QByteArray &encodedAddress);
    // POSTs a form body that is already encoded; the answer body as bytes, whatever the status
    // (the caller knows its encoding); empty when nothing was read.
    QByteArray postForm(const QByteArray &encodedAddress, const QByteArray &body, const QByteArray &contentType);
    // POSTs one file as multipart/form-data under the given user agent (empty: the transport's own).
    // Takes as long as the time-out allows between two arriving pieces, like every request.
    UploadResult postFile(const QByteArray &encodedAddress, const UploadFile &file, const QByteArray &agent = {});

private:
    QNetworkRequest requestFor(const QUrl &url) const;
    std::optional<QByteArray> awaitBody(QNetworkReply *reply) const;

    TransportOptions m_options;
    // The one TLS configuration of this manager's requests: kept-alive connections are shared
    // across configurations, so a manager never mixes two.
    QSslConfiguration m_ssl;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// The answer body as UTF-8 text, whatever the HTTP status; empty when the request cannot be made
// or read (no connection, failed certificate check, time-out). Uses a transport of its own.
QString HttpGetText(const QString &address);

} // namespace orvela::common
