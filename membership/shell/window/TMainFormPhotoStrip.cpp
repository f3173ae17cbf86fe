// The member list's photo strip: the photos of the first rows, downloaded once into the photo folder.
#include "TMainForm.h"

#include "DataModule.h"
#include "MemberGridModel.h"
#include "MemberListViews.h"
#include "MemberPhotoFiles.h"
#include "PhotoFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

namespace orvela::membership
{

namespace
{
// Only the rows a user sees without scrolling get photos, so a reload stays quick.
constexpr int kPhotoRows = 11;
// Name of the local copy beside the program; the server's counterpart is spelled noimage.jpg.
const QString kPlaceholderFile = QStringLiteral("NoImage.jpg");

// A file that cannot be opened gives an empty array, which LoadMemberPicture() takes as the sign
// to use the placeholder.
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

// Repainting is held back until the last row is done, so the photos appear together. With 200
// members 11 rows are loaded, with 4 members only 4. Between rows pending events are handled, but
// user input waits, so no click or key press is acted on halfway through.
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

// The stored path is looked up by member number, turned into a download address and a local file
// name, fetched if that file is missing, and the bytes go to the grid row. Each failure on the way
// falls back to the placeholder.
void TMainForm::LoadMemberPicture(const QString &perNum, int row)
{
    QString stored;
    if (DataSource1) {
        for (int r = 0; r < DataSource1->recordCount(); ++r) {
            if (DataSource1->valueAt(r, DataSource1->findField(QStringLiteral("Per_num"))).toString() == perNum) {
                // A negative position means the dataset has no such field; the path then stays
                // empty.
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
    // A file already on disk is not requested again, so a photo is downloaded once per local file
    // name.
    if (!localFile.isEmpty() && !QFileInfo::exists(localFile) && address.isValid() && !address.isEmpty()) {
        const auto fetch = photoFetch ? photoFetch : &TMainForm::defaultPhotoFetch;
        // The result is not looked at, because the existence test that follows decides whether the
        // photo or the placeholder is shown.
        fetch(address, localFile);
    }
    if (localFile.isEmpty() || !QFileInfo::exists(localFile))
        localFile = placeholder;

    QByteArray value;
    if (QFileInfo::exists(localFile)) {
        if (localFile.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
            // Dropping four characters removes the extension: "12.bmp" becomes "12.jpg". If the
            // conversion throws, localFile still names the bitmap and its own bytes are used.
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
    // Called even when the placeholder could not be read either, so the row does not keep the
    // photo of the member it showed before.
    m_memberGrid->setPhoto(row, value);
}

bool TMainForm::defaultPhotoFetch(const QUrl &address, const QString &localFile)
{
    return fetchPhotoFile(address, localFile);
}

} // namespace orvela::membership
