/*
 * Finds the local picture file for a member or a family row and posts photos to the store. Both
 * lookups turn the stored address into a download address and a local path; an existing local file
 * is used without asking the store, otherwise downloadPhoto fetches the picture and saveBody
 * writes it to the photo folder. The member lookup then passes the new file through asJpeg, while
 * the family lookup returns it as it came. Uploads are separate and leave the local copies alone.
 */
#include "MemberPhoto.h"

#include "HttpTransport.h"
#include "PhotoFiles.h"
#include "ServiceSession.h"
#include "ShellPaths.h"
#include "WholeAddressEncoding.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace orvela::membership
{

namespace
{

QString photoFolderFile(const QString &name)
{
    return photoFolder() + QLatin1Char('/') + name;
}

// ".jpg" for an address without an extension of its own.
QString extensionOf(const QString &address)
{
    // Only the last path segment counts, so a dot in a folder name or in the query has no effect.
    // "person/12.PNG" gives ".PNG" with its case kept; "person/12" gives an empty string, for
    // which both callers substitute ".jpg".
    const QString name = QUrl(address).path().section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool isPlaceholderAddress(const QString &address)
{
    // An empty or very short address counts as no photo: ".jpg" alone has four characters and
    // leads to the placeholder.
    return address.size() <= 5 || address.contains(QLatin1String("NoImage"));
}

QUrl placeholderAddress(const QUrl &photoBase)
{
    // Resolving replaces whatever follows the last slash of the base path: "/store/" leads to
    // "/store/person/noimage.jpg", but "/store" to "/person/noimage.jpg". The base therefore has
    // to end in a slash.
    return photoBase.resolved(QUrl(QStringLiteral("person/noimage.jpg")));
}

bool saveBody(const QString &file, const QByteArray &body)
{
    // open does not create folders, so the photo folder is made here when the first picture is
    // saved.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return out.write(body) == body.size();
}

// A PNG or BMP copy becomes a JPEG beside it; a failed conversion keeps the copy as it is.
QString asJpeg(const QString &file)
{
    // completeBaseName cuts only the last extension, so "12.a.png" becomes "12.a.jpg" in the same
    // folder.
    const QString jpeg =
        QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".jpg");
    try {
        if (file.contains(QLatin1String(".png"))) {
            QString output;
            PngToJpegFile(file, jpeg, output);
            return output;
        }
        if (file.contains(QLatin1String(".bmp"))) {
            BmpToJpegFile(file, jpeg);
            return jpeg;
        }
    } catch (const std::exception &) {
    }
    return file;
}

} // namespace

QString placeholderPhotoFile()
{
    return executableFolder() + QStringLiteral("NoImage.jpg");
}

QString memberPhotoFile(const QString &perNum, const QString &storedAddress, const QUrl &photoBase, QString *imageExt)
{
    QUrl download;
    QString local;
    QString extension;
    if (isPlaceholderAddress(storedAddress)) {
        download = placeholderAddress(photoBase);
        local = placeholderPhotoFile();
        extension = QStringLiteral(".jpg");
    } else {
        extension = extensionOf(storedAddress);
        QString address = storedAddress;
        if (extension.isEmpty()) {
            extension = QStringLiteral(".jpg");
            address += extension;
        }
        download = QUrl(address);
        // This path stands when the loop below finds no copy, and since it then names a missing
        // file it triggers the download. With "12.png" and "12.jpg" both present the loop ends on
        // "12.jpg"; with only "12.gif" it ends on that.
        local = photoFolderFile(perNum + QStringLiteral(".jpg"));
        // The last copy found wins, so a JPEG made earlier is preferred to its PNG original.
        for (const char *ext : {".png", ".bmp", ".gif", ".jpg"}) {
            const QString candidate = photoFolderFile(perNum + QLatin1String(ext));
            if (QFile::exists(candidate))
                local = candidate;
        }
    }
    // Set before any download, so the caller gets the extension even when the placeholder is
    // returned.
    if (imageExt)
        *imageExt = extension;

    if (!QFile::exists(local)) {
        const QByteArray body = downloadPhoto(download);
        // Saved under the address's extension instead of the ".jpg" in local, because asJpeg
        // decides by the file name whether to convert.
        const QString saved = photoFolderFile(perNum + extension);
        if (body.isEmpty() || !saveBody(saved, body))
            return placeholderPhotoFile();
        return asJpeg(saved);
    }
    // A BMP copy already in the folder is converted now; an existing PNG or GIF is returned as it
    // is.
    if (local.endsWith(QLatin1String(".bmp")))
        return asJpeg(local);
    return local;
}

QString familyPhotoFile(const QString &perNum, const QString &storedAddress, const QUrl &photoBase)
{
    QUrl download;
    QString local;
    if (isPlaceholderAddress(storedAddress)) {
        download = placeholderAddress(photoBase);
        local = placeholderPhotoFile();
    } else {
        QString extension = extensionOf(storedAddress);
        QString address = storedAddress;
        if (extension.isEmpty()) {
            extension = QStringLiteral(".jpg");
            address += extension;
        }
        download = QUrl(address);
        local = photoFolderFile(perNum + extension);
    }
    if (!QFile::exists(local)) {
        const QByteArray body = downloadPhoto(download);
        // Unlike memberPhotoFile, this checks that the placeholder exists, so an empty result
        // means there is no picture to show.
        if (body.isEmpty() || !saveBody(local, body))
            return QFile::exists(placeholderPhotoFile()) ? placeholderPhotoFile() : QString();
        return local;
    }
    if (local.endsWith(QLatin1String(".bmp")))
        return asJpeg(local);
    return local;
}

QString storedPhotoName(const QString &church, const QString &perNum, const QString &extension)
{
    // Church "ab", number " 12 " and ".PNG" give "ab_face12.png". The extension must bring its own
    // dot.
    return church + QStringLiteral("_face") + perNum.trimmed() + extension.toLower();
}

common::UploadResult uploadMemberPhoto(const QUrl &photoBase, const QString &church, const QString &storedName,
                                       const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        common::UploadResult unreadable;
        unreadable.failure = QStringLiteral("화일을 열 수 없습니다.");
        return unreadable;
    }
    // The content type follows the stored name, not the chosen file. The comparisons are
    // case-sensitive and rely on the lower case from storedPhotoName; other extensions are sent as
    // JPEG.
    const QString extension = QFileInfo(storedName).suffix();
    const QByteArray type = extension == QLatin1String("png")   ? "image/png"
                            : extension == QLatin1String("gif") ? "image/gif"
                            : extension == QLatin1String("bmp") ? "image/bmp"
                                                                : "image/jpeg";
    // Plain text joining, so here too photoBase must end in a slash.
    const QString address = photoBase.toString() + QStringLiteral("upload.php?imagefile=&churchcode=") + church;
    common::HttpTransport transport;
    common::UploadResult result = transport.postFile(
        common::encodeWholeAddress(address), {QStringLiteral("userfile"), storedName, in.readAll(), type},
        "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    // The store answers "OK" when it kept the file, "ERROR …" when it refused it.
    if (result.ok && !result.body.trimmed().startsWith("OK")) {
        result.ok = false;
        result.failure =
            QStringLiteral("서버가 파일을 받지 않았습니다. (%1)").arg(QString::fromUtf8(result.body.trimmed()));
    }
    return result;
}

QByteArray downloadPhoto(const QUrl &address)
{
    // Anything but https yields no bytes, which both lookups treat as a failed download.
    if (!address.isValid() || address.scheme() != QLatin1String("https"))
        return {};
    const common::TransportOptions options = common::defaultTransportOptions();
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // A configured list replaces the default authorities; an empty one leaves Qt's defaults in
    // force.
    if (!options.caCertificates.isEmpty())
        ssl.setCaCertificates(options.caCertificates);
    request.setSslConfiguration(ssl);
    const QString token = common::ServiceSession::tokenFor(address);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(options.timeoutMilliseconds);

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller until the reply finishes, with the transfer timeout above to end a stalled
    // request. User input is held back, but timers and other events still run, so other code of
    // the program can execute during this call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->error() == QNetworkReply::NoError && status == 200 ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

} // namespace orvela::membership
