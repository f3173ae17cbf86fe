// The member list's photo strip: the photos of the first rows, downloaded once into the photo folder.
#include "TMainForm.h"

#include "DataModule.h"
#include "HttpTransport.h"
#include "MemberGridModel.h"
#include "MemberListViews.h"
#include "MemberPhotoFiles.h"
#include "PhotoFiles.h"
#include "ServiceSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTableView>

namespace orvela::membership
{

namespace
{
// Only the rows a user sees without scrolling get photos, so a reload stays quick.
constexpr int kPhotoRows = 11;
const QString kPlaceholderFile = QStringLiteral("NoImage.jpg");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void TMainForm::UpdateImageGrid()
{
    LoadPictures(m_memberGrid->columnOfField(QStringLiteral("Per_num")), MemberGridModel::PhotoColumn);
}

void TMainForm::LoadPictures(int AFileNameColumnIndex, int APictureColumnIndex)
{
    Q_UNUSED(APictureColumnIndex);
    memberListGrid->setUpdatesEnabled(false);
    const int rows = std::min(m_memberGrid->rowCount(), kPhotoRows);
    for (int row = 0; row < rows; ++row) {
        LoadMemberPicture(m_memberGrid->data(m_memberGrid->index(row, AFileNameColumnIndex)).toString(), row);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    memberListGrid->setUpdatesEnabled(true);
}

void TMainForm::LoadMemberPicture(const QString &perNum, int row)
{
    QString stored;
    if (DataSource1) {
        for (int r = 0; r < DataSource1->recordCount(); ++r) {
            if (DataSource1->valueAt(r, DataSource1->findField(QStringLiteral("Per_num"))).toString() == perNum) {
                const int position = DataSource1->findField(QStringLiteral("FaceImagePath"));
                stored = position < 0 ? QString() : DataSource1->valueAt(r, position).toString();
                break;
            }
        }
    }
    const QString placeholder = glbExePath + kPlaceholderFile;
    const QUrl photoStore(DM->serviceAddress().photoBase.toString() + QStringLiteral("person/"));
    QUrl address;
    QString localFile;
    if (isPlaceholderPhotoAddress(stored)) {
        address = QUrl(photoStore.toString() + QStringLiteral("noimage.jpg"));
        localFile = placeholder;
    } else {
        address = memberPhotoDownloadAddress(stored, photoStore);
        localFile = localMemberPhotoFile(glbPhotoPath, perNum, stored);
    }
    if (!localFile.isEmpty() && !QFileInfo::exists(localFile) && address.isValid() && !address.isEmpty()) {
        const auto fetch = photoFetch ? photoFetch : &TMainForm::defaultPhotoFetch;
        fetch(address, localFile);
    }
    if (localFile.isEmpty() || !QFileInfo::exists(localFile))
        localFile = placeholder;

    QByteArray value;
    if (QFileInfo::exists(localFile)) {
        if (localFile.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
            const QString jpeg = localFile.left(localFile.size() - 4) + QStringLiteral(".jpg");
            try {
                BmpToJpegFile(localFile, jpeg);
                localFile = jpeg;
            } catch (const std::exception &) {
            }
        }
        value = readFile(localFile);
    }
    if (value.isEmpty())
        value = readFile(placeholder);
    m_memberGrid->setPhoto(row, value);
}

bool TMainForm::defaultPhotoFetch(const QUrl &address, const QString &localFile)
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
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An error page is no photo: saving it would stand in for the member's photo for good.
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reply->readAll());
    return file.commit();
}

} // namespace orvela::membership
