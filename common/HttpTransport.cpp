/*
 * Sends HTTP requests through Qt's network manager and blocks the caller until the answer is in. A
 * request first has its address checked, then gets the common headers, TLS settings and session
 * token, and its reply is waited for in one shared place that separates a complete answer from a
 * broken one. Uploads report status and reason, while the text and form calls turn a failure into
 * an empty result. The default options are shared by the whole process under a mutex, and a
 * transport works on its own copy.
 */
#include "HttpTransport.h"

#include "ServiceSession.h"
#include "SplitUrl.h"
#include "WholeAddressEncoding.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace orvela::common
{

namespace
{

// Guards the shared options. Both accessors copy under the lock, so a later change of the defaults
// does not reach transports already made.
QMutex optionsMutex;
TransportOptions &sharedOptions()
{
    static TransportOptions options;
    return options;
}

const QByteArray userAgent = QByteArrayLiteral("Mozila/5.0");

// Well beyond the largest church's whole member list (about 60 MB for 50,000 members).
constexpr qint64 kLargestAnswerBytes = 512LL * 1024 * 1024;

} // namespace

QList<QNetworkProxy> SystemProxyExceptLoopback::queryProxy(const QNetworkProxyQuery &query)
{
    const QString host = query.peerHostName();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}

void setDefaultTransportOptions(const TransportOptions &options)
{
    QMutexLocker lock(&optionsMutex);
    sharedOptions() = options;
}

TransportOptions defaultTransportOptions()
{
    QMutexLocker lock(&optionsMutex);
    return sharedOptions();
}

HttpTransport::HttpTransport(TransportOptions options)
    : m_options(std::move(options)), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_manager(std::make_unique<QNetworkAccessManager>())
{
    // An empty list leaves the authorities of the default configuration in place.
    if (!m_options.caCertificates.isEmpty())
        m_ssl.setCaCertificates(m_options.caCertificates);
    // Set explicitly because m_ssl starts as a copy of the process-wide default, which other code
    // can change.
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The manager takes ownership of the factory, so it is not deleted here.
    m_manager->setProxyFactory(new SystemProxyExceptLoopback);
    m_manager->setCookieJar(nullptr);
}

// Defined here because the header only forward-declares QNetworkAccessManager, and the unique_ptr
// needs the complete type to delete it.
HttpTransport::~HttpTransport() = default;

QString HttpTransport::getText(const QString &address)
{
    return getEncoded(encodeWholeAddress(address));
}

QNetworkRequest HttpTransport::requestFor(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept", "*/*");
    // These two headers speak to caches along the way; the cache attributes below keep Qt from
    // loading or saving a copy of its own.
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Counts the time without progress, not the whole transfer. When it runs out Qt aborts the
    // reply, which also ends the wait in awaitBody.
    request.setTransferTimeout(m_options.timeoutMilliseconds);
    // A whole church's row document compresses far better than the 40:1 that Qt's guard against
    // decompression bombs allows above 10 MB, and the guard then delivers nothing at all.
    request.setDecompressedSafetyCheckThreshold(kLargestAnswerBytes);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        request.setSslConfiguration(m_ssl);
    const QString token = ServiceSession::tokenFor(url);
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // A redirect elsewhere must not take the token along.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    return request;
}

std::optional<QByteArray> HttpTransport::awaitBody(QNetworkReply *reply) const
{
    // A reply that has already finished does not emit the signal again, and the loop would then
    // wait forever.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Only user input is held back. Timers and other events of this thread are still
        // delivered, so their handlers can run before this call returns.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // An answer with a status is returned whatever the status; without one nothing was read.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return std::nullopt;
    // An answer the connection broke off (closed before its end, or framed wrongly) is no answer:
    // a list cut halfway must not be taken for a shorter list. Errors of an HTTP status keep their
    // body, which the caller reads.
    const QNetworkReply::NetworkError error = reply->error();
    // The first range holds the connection-level errors, including time-out and cancellation, so
    // an answer that stalls midway is dropped even though its status had arrived. A 404 is
    // reported as a content error outside the range and keeps its body.
    if ((error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
        error == QNetworkReply::ProtocolFailure)
        return std::nullopt;
    return reply->readAll();
}

// The result is empty for a refused address, for a missing answer and for an answer without a
// body; the caller cannot tell these apart.
QString HttpTransport::getEncoded(const QByteArray &encodedAddress)
{
    SplitUrlParts parts;
    if (!SplitURL(encodedAddress, parts))
        return {};
    // Strict parsing keeps Qt from correcting an address that is already in its final form.
    const QUrl url = QUrl::fromEncoded(encodedAddress, QUrl::StrictMode);
    // The manager would hold the reply until its own end; owning it here frees it on return, so a
    // long-lived transport does not gather finished replies.
    std::unique_ptr<QNetworkReply> reply(m_manager->get(requestFor(url)));
    const auto body = awaitBody(reply.get());
    return body ? QString::fromUtf8(*body) : QString();
}

QByteArray HttpTransport::postForm(const QByteArray &encodedAddress, const QByteArray &body,
                                   const QByteArray &contentType)
{
    SplitUrlParts parts;
    if (!SplitURL(encodedAddress, parts))
        return {};
    const QUrl url = QUrl::fromEncoded(encodedAddress, QUrl::StrictMode);
    QNetworkRequest request = requestFor(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    std::unique_ptr<QNetworkReply> reply(m_manager->post(request, body));
    return awaitBody(reply.get()).value_or(QByteArray());
}

namespace
{

QString uploadFailure(const QNetworkReply &reply, int status)
{
    // Tested before the status, because a time-out also reaches this function with status 0 and
    // would otherwise be reported as a failed connection.
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        return QStringLiteral("서버의 응답이 없어 파일을 보내지 못했습니다. (시간 초과)");
    if (status == 0)
        return QStringLiteral("서버에 연결할 수 없어 파일을 보내지 못했습니다.");
    return QStringLiteral("서버가 파일을 받지 않았습니다. (HTTP %1)").arg(status);
}

// A quoted form-data parameter; the quote and line breaks cannot be part of it.
QByteArray quotedParameter(const QString &value)
{
    // A bare quote would end the parameter early and a line break would end the header line:
    // a"b.txt is sent as "a%22b.txt".
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

UploadResult HttpTransport::postFile(const QByteArray &encodedAddress, const UploadFile &file, const QByteArray &agent)
{
    UploadResult result;
    SplitUrlParts parts;
    if (!SplitURL(encodedAddress, parts)) {
        result.failure = QStringLiteral("파일을 보낼 주소가 올바르지 않습니다.");
        return result;
    }
    const QUrl url = QUrl::fromEncoded(encodedAddress, QUrl::StrictMode);
    QNetworkRequest request = requestFor(url);
    // Replaces the agent that requestFor has just set, so it has to come after it.
    if (!agent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, agent);

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=") +
                                                                  quotedParameter(file.field) +
                                                                  "; filename=" + quotedParameter(file.fileName));
    part.setBody(file.content);
    form->append(part);

    std::unique_ptr<QNetworkReply> reply(m_manager->post(request, form));
    // The upload reads from the form while it runs, so the form must live as long as the reply; as
    // its child it is deleted together with it.
    form->setParent(reply.get());
    const auto body = awaitBody(reply.get());
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = body.value_or(QByteArray());
    // Both parts are needed: an answer broken off after a 200 status line has the status but no
    // body.
    result.ok = body.has_value() && result.status >= 200 && result.status < 300;
    // Without a body 0 is passed instead of the status, so a broken answer is not described as a
    // refusal with HTTP 200.
    if (!result.ok)
        result.failure = uploadFailure(*reply, body ? result.status : 0);
    return result;
}

QString HttpGetText(const QString &address)
{
    // The transport lives for this one call, so it takes the default options of the moment and
    // keeps no connection for the next call.
    HttpTransport transport;
    return transport.getText(address);
}

} // namespace orvela::common
