/*
 * Sends HEAD and GET requests through one network manager and waits for each answer in a local
 * event loop, so callers see plain blocking calls. Both kinds go through send, which applies the
 * same TLS settings, timeout, cache and redirect rules, and both are judged by succeeded. A
 * download is written to disk as the data arrives, then checked for completeness.
 */
#include "StoreClient.h"

#include "HttpTransport.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvela::update
{

namespace
{

const QByteArray userAgent =
    QByteArrayLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");

bool succeeded(QNetworkReply *reply)
{
    // Without an HTTP answer the attribute is empty and becomes 0, which fails the range test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

StoreClient::StoreClient(const QList<QSslCertificate> &caCertificates, int timeoutMilliseconds)
    : m_ssl(QSslConfiguration::defaultConfiguration()), m_timeout(timeoutMilliseconds),
      m_manager(std::make_unique<QNetworkAccessManager>())
{
    // A list given here replaces the default authorities, it does not add to them.
    if (!caCertificates.isEmpty())
        m_ssl.setCaCertificates(caCertificates);
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The manager takes ownership of the factory.
    m_manager->setProxyFactory(new common::SystemProxyExceptLoopback);
    // With no jar, cookies are neither kept nor sent.
    m_manager->setCookieJar(nullptr);
}

StoreClient::~StoreClient() = default;

QNetworkReply *StoreClient::send(const QUrl &url, bool head)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Cache-Control", "no-cache");
    // Sizes are added up from Content-Length, which must be the length of the bytes as stored.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    request.setSslConfiguration(m_ssl);
    return head ? m_manager->head(request) : m_manager->get(request);
}

void StoreClient::waitFor(QNetworkReply *reply)
{
    // A reply that has already finished does not signal again, and the loop would wait forever.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::optional<qint64> StoreClient::headLength(const QUrl &url)
{
    std::unique_ptr<QNetworkReply> reply(send(url, true));
    waitFor(reply.get());
    if (!succeeded(reply.get()))
        return std::nullopt;
    bool isNumber = false;
    const qint64 length = reply->rawHeader("Content-Length").trimmed().toLongLong(&isNumber);
    if (!isNumber || length < 0)
        return std::nullopt;
    return length;
}

bool StoreClient::download(const QUrl &url, const QString &path, qint64 maxBytes, const Progress &progress)
{
    // Opened before the request goes out, so a path that cannot be written costs no traffic. After
    // a failure the file may hold part of the data; only the return value tells whether it is
    // usable.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::unique_ptr<QNetworkReply> reply(send(url, false));
    bool begun = false;
    bool failed = false;
    qint64 received = 0;
    qint64 announced = -1;
    // Runs for each batch of data and once more at the end. The first run reports the announced
    // size, with 0 standing for unknown. With maxBytes 1000, batches of 600 and 500 bytes make
    // 1100, so the second is not written and the transfer is aborted.
    const auto take = [&] {
        if (failed)
            return;
        if (!begun) {
            begun = true;
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            announced = length.isValid() ? length.toLongLong() : -1;
            if (progress.begin)
                progress.begin(announced < 0 ? 0 : announced);
        }
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if ((maxBytes >= 0 && received > maxBytes) || file.write(chunk) != chunk.size()) {
            failed = true; // more than the list allows, or the disk is full: stop at once
            reply->abort();
            return;
        }
        if (progress.work && !chunk.isEmpty())
            progress.work(received);
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, take);
    waitFor(reply.get());
    // Picks up bytes not yet read, and lets begin run even when the body is empty.
    if (!failed && succeeded(reply.get()))
        take();
    // An answer without a length skips the size comparison. flush comes last because a full disk
    // may show only when buffered data is written.
    const bool whole = !failed && succeeded(reply.get()) && (announced < 0 || received == announced) && file.flush();
    file.close();
    if (whole && progress.end)
        progress.end();
    return whole;
}

} // namespace orvela::update
