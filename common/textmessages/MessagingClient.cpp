/*
 * Posts one text message to the provider and turns whatever happens into a SendResult. SendSMS
 * first checks the address, then builds the URL, credentials and form, and waits in a local event
 * loop until the reply finishes. A timeout and cancel() both end that wait by aborting the reply,
 * and flags record which of them it was. The outcome is then sorted in a fixed order, from an
 * accepted answer down to a plain network error.
 */
#include "MessagingClient.h"

#include "InstallationSettings.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace orvela::messaging
{

MessagingEndpoint MessagingEndpoint::from(const InstallationSettings &settings)
{
    MessagingEndpoint endpoint;
    endpoint.baseUrl = QUrl(settings.required(QStringLiteral("sms"), QStringLiteral("url")));
    endpoint.caFile = settings.value(QStringLiteral("sms"), QStringLiteral("ca"));
    // A missing or non-numeric value converts to 0 and leaves the default of 30000 ms; "45" gives
    // 45000.
    const int seconds = settings.value(QStringLiteral("sms"), QStringLiteral("timeout_seconds")).toInt();
    if (seconds > 0)
        endpoint.timeoutMs = seconds * 1000;
    return endpoint;
}

MessagingClient::MessagingClient(MessagingEndpoint endpoint, QString sid, QString token, QString from)
    : m_endpoint(std::move(endpoint)), m_sid(std::move(sid)), m_token(std::move(token)), m_from(std::move(from)),
      m_manager(new QNetworkAccessManager)
{
}

MessagingClient::~MessagingClient()
{
    delete m_manager;
}

QUrl MessagingClient::messagesUrl() const
{
    QUrl url = m_endpoint.baseUrl;
    QString path = url.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    path += QStringLiteral("/2010-04-01/Accounts/") + QString::fromLatin1(QUrl::toPercentEncoding(m_sid)) +
            QStringLiteral("/Messages.json");
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

namespace
{

// Form encoding as HTML forms do it: "+" for a blank, everything outside the unreserved set
// percent-encoded (so a "+" in a number travels as %2B).
QByteArray formField(const QString &name, const QString &value)
{
    // Blanks are left alone here and become "+" only afterwards. A typed "+" is already %2B by
    // then, so the two cannot be confused: "a b+c" becomes "a+b%2Bc".
    QByteArray encoded = QUrl::toPercentEncoding(value, QByteArray(), QByteArray(" "));
    encoded.replace(' ', '+');
    return QUrl::toPercentEncoding(name) + '=' + encoded;
}

// A body that is not a JSON object yields an empty string, not an error.
QString serviceMessage(const QByteArray &body)
{
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    return json.value(QStringLiteral("message")).toString();
}

} // namespace

QString providerAddressProblem(const QUrl &baseUrl)
{
    const QString scheme = baseUrl.scheme().toLower();
    if (scheme == QLatin1String("https") && !baseUrl.host().isEmpty())
        return {};
    const QHostAddress host(baseUrl.host());
    const bool local = baseUrl.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                       (!host.isNull() && host.isLoopback());
    if (scheme == QLatin1String("http") && local)
        return {};
    // The address shown leaves out user info, path and query, so credentials written into the URL
    // do not reach the screen or the log.
    return QStringLiteral("문자 서비스 주소(%1)가 HTTPS가 아니어서 보내지 않았습니다. 설정 파일 [sms] url을 "
                          "https:// 주소로 고쳐 주십시오.")
        .arg(baseUrl.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery));
}

SendResult MessagingClient::SendSMS(const QString &to, const QString &body)
{
    SendResult result;
    // Forgets a cancel from before this call; only one that arrives during the wait counts.
    m_cancelled = false;
    // Nothing, least of all the credentials, leaves for an address that is not protected.
    if (const QString problem = providerAddressProblem(m_endpoint.baseUrl); !problem.isEmpty()) {
        result.reason = problem;
        return result;
    }
    QNetworkRequest request(messagesUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Authorization", "Basic " + (m_sid + u':' + m_token).toUtf8().toBase64());
    // Redirects are not followed, so the credentials and the text go to the checked address only.
    // A redirect answer ends as a failure with its HTTP status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!m_endpoint.caFile.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Adds to the default authorities; setting the file's certificates alone would make the
        // usual ones unknown.
        ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(m_endpoint.caFile));
        request.setSslConfiguration(ssl);
    }
    const QByteArray form = formField("To", to) + '&' + formField("From", m_from) + '&' + formField("Body", body);

    QNetworkReply *reply = m_manager->post(request, form);
    // Gives cancel() a reply to abort while the loop below runs.
    m_current = reply;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // Aborting makes the reply emit finished, which ends the loop. The flag is needed because the
    // reply's own error looks the same for a timeout and a cancel.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(m_endpoint.timeoutMs);
    // A reply that has already finished will not signal again, and the loop would then wait until
    // the timer fires.
    if (!reply->isFinished())
        loop.exec();
    // Cleared before the reply is deleted, so a later cancel() does not touch a dead object.
    m_current = nullptr;

    // Without a status line the attribute is empty and converts to 0.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->isOpen() ? reply->readAll() : QByteArray();
    // A 2xx status alone is not enough: the transfer must have ended without error and the answer
    // must carry a "sid". A complete answer wins even if a cancel came at the same time.
    if (result.httpStatus >= 200 && result.httpStatus < 300 && reply->error() == QNetworkReply::NoError) {
        result.messageSid = QJsonDocument::fromJson(answer).object().value(QStringLiteral("sid")).toString();
        result.accepted = !result.messageSid.isEmpty();
        if (!result.accepted)
            result.reason = QStringLiteral("HTTP %1: no message id in the answer").arg(result.httpStatus);
    } else if (m_cancelled) {
        // Cancel and timeout are tested before the general errors, which would otherwise report
        // both as the same aborted operation.
        result.reason = QStringLiteral("cancelled");
    } else if (timedOut) {
        result.reason = QStringLiteral("no answer within %1 seconds").arg(m_endpoint.timeoutMs / 1000);
    } else if (result.httpStatus != 0 && reply->error() != QNetworkReply::NoError &&
               reply->error() < QNetworkReply::ContentAccessDenied) {
        // Connection-level failures (closed, reset, timed out) even after a status line.
        result.reason = reply->errorString();
    } else if (result.httpStatus != 0) {
        // Adds the service's own explanation when the body has one, as in "HTTP 400: ..."; else
        // the status stands alone.
        const QString message = serviceMessage(answer);
        result.reason =
            QStringLiteral("HTTP %1").arg(result.httpStatus) + (message.isEmpty() ? QString() : ": " + message);
    } else {
        result.reason = reply->errorString();
    }
    delete reply;
    return result;
}

// With no request waiting it only sets the flag, which the next SendSMS clears.
void MessagingClient::cancel()
{
    m_cancelled = true;
    if (m_current)
        m_current->abort();
}

} // namespace orvela::messaging
