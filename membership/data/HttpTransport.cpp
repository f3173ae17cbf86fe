/*
 * Fetches one web address by GET and returns the body as text, holding the caller in a local event
 * loop until the reply finishes. getText() encodes a plain address and passes it on; getEncoded()
 * sends one already encoded. An empty string stands alike for a refused address, a reply without a
 * status and a broken-off transfer, and an empty body looks the same. The default options are
 * shared by the whole process behind one mutex.
 */
#include "HttpTransport.h"

#include "ServiceSession.h"
#include "SplitUrl.h"
#include "WholeAddressEncoding.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace orvela::membership
{

namespace
{

QMutex optionsMutex;
TransportOptions &sharedOptions()
{
    static TransportOptions options;
    return options;
}

// The system's proxy settings, but never for the machine itself.
class SystemProxyExceptLoopback : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // A name that is no IP literal gives a null QHostAddress, which is not loopback, so every
        // name but localhost goes on to the system's settings.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

const QByteArray userAgent = QByteArrayLiteral("Mozila/5.0");

} // namespace

void setDefaultTransportOptions(const TransportOptions &options)
{
    QMutexLocker lock(&optionsMutex);
    sharedOptions() = options;
}

TransportOptions defaultTransportOptions()
{
    QMutexLocker lock(&optionsMutex);
    // The copy is made before the lock is released, so a setter on another thread cannot change it
    // halfway.
    return sharedOptions();
}

HttpTransport::HttpTransport(TransportOptions options)
    : m_options(std::move(options)), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_manager(std::make_unique<QNetworkAccessManager>())
{
    // An empty list keeps the default configuration's certificates; a filled one replaces them.
    if (!m_options.caCertificates.isEmpty())
        m_ssl.setCaCertificates(m_options.caCertificates);
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The manager takes ownership of the factory.
    m_manager->setProxyFactory(new SystemProxyExceptLoopback);
    m_manager->setCookieJar(nullptr);
}

HttpTransport::~HttpTransport() = default;

QString HttpTransport::getText(const QString &address)
{
    // "%" is escaped as well: "50%" becomes "50%25", so an address that already holds escapes
    // belongs in getEncoded().
    return getEncoded(encodeWholeAddress(address));
}

QString HttpTransport::getEncoded(const QByteArray &encodedAddress)
{
    SplitUrlParts parts;
    if (!SplitURL(encodedAddress, parts))
        return {};
    const QUrl url = QUrl::fromEncoded(encodedAddress, QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(m_options.timeoutMilliseconds);
    if (parts.scheme == UrlScheme::Https)
        request.setSslConfiguration(m_ssl);
    const QString token = ServiceSession::tokenFor(url);
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // A redirect elsewhere must not take the token along.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }

    std::unique_ptr<QNetworkReply> reply(m_manager->get(request));
    // A reply that has already finished emits no further signal, and the loop would never quit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Timers and network events still run here, so other code of this thread may run before
        // the call returns; user input waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // An answer with a status is returned whatever the status; without one nothing was read.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return {};
    // A transfer cancelled or timed out midway may already have its status and so pass the check
    // above; its partial body is dropped.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        return {};
    return QString::fromUtf8(reply->readAll());
}

QString HttpGetText(const QString &address)
{
    HttpTransport transport;
    return transport.getText(address);
}

} // namespace orvela::membership
