/*
 * Decides whether a stored photo address means a real photo, which local file it is kept in and
 * where it may be downloaded from, then does the download. The first three functions work on text
 * alone; fetchPhotoFile does the network and disk work. The address given to it is expected to
 * come from memberPhotoDownloadAddress, where the store check is made.
 */
#include "MemberPhotoFiles.h"

#include "HttpTransport.h"
#include "ServiceSession.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStringList>
#include <memory>

namespace orvela::membership
{

namespace
{
const QStringList kPictureExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("bmp")};

// The extension of the address's last path segment, without the dot; empty when it has none.
QString extensionOf(const QString &address)
{
    // Going through QUrl drops the query, so "upload.php?x.jpg" gives "php" and not "jpg".
    const QString path = QUrl(address).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
} // namespace

bool isPlaceholderPhotoAddress(const QString &stored)
{
    return stored.size() < 6 || stored.contains(QLatin1String("NoImage"), Qt::CaseInsensitive);
}

QString localMemberPhotoFile(const QString &photoFolder, const QString &perNum, const QString &stored)
{
    // Compared with '0' to '9' rather than isDigit(), which would also accept the digits of other
    // scripts.
    QString digits;
    for (const QChar c : perNum)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return {};
    const QString extension = extensionOf(stored).toLower();
    const QString suffix = kPictureExtensions.contains(extension) ? extension : QStringLiteral("jpg");
    return photoFolder + QLatin1Char('/') + digits + QLatin1Char('.') + suffix;
}

QUrl memberPhotoDownloadAddress(const QString &stored, const QUrl &photoStore)
{
    QString address = stored.trimmed();
    if (extensionOf(address).isEmpty())
        address += QStringLiteral(".jpg");
    const QUrl url(address);
    const QString store = photoStore.toString();
    // The prefix covers scheme, host, port and folder at once. An empty store has to fail by
    // itself, since any text starts with an empty one, and "/../" could pass the prefix and still
    // lead out of the folder.
    if (!url.isValid() || store.isEmpty() || !url.toString().startsWith(store) ||
        url.path().contains(QLatin1String("/../")) || url.path().contains(QLatin1String("/./")))
        return {};
    return url;
}

bool fetchPhotoFile(const QUrl &address, const QString &localFile)
{
    // The photo store belongs to the service: same pinned authority and session token as its scripts.
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const common::TransportOptions options = common::defaultTransportOptions();
    if (!options.caCertificates.isEmpty())
        ssl.setCaCertificates(options.caCertificates);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
    request.setTransferTimeout(options.timeoutMilliseconds);
    const QString token = common::ServiceSession::tokenFor(address);
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Redirects stay on the same origin, so the bearer token is not carried to another host.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    // Declared after the manager, so the reply is destroyed first and the manager does not delete
    // it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An error page is no photo: saving it would stand in for the member's photo for good.
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    // QSaveFile writes to a temporary file and renames it in commit(), which returns false after a
    // failed write; an existing photo is left untouched then.
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reply->readAll());
    return file.commit();
}

} // namespace orvela::membership
