// The member view's photo change: the chosen picture made small, uploaded to the photo store under
// the member's stored name, and the member's photo address written.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MemberPhoto.h"
#include "MemberSaveRules.h"
#include "PhotoFiles.h"
#include "PhotoResampling.h"
#include "PhotoUpload.h"
#include "ShellPaths.h"
#include "TMainForm.h"
#include "TPrint_PersonalData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace orvela::membership
{

namespace
{

// JPEG files are resized with the width alone; bitmaps are given both limits.
constexpr int kCardPhotoWidth = 150, kCardPhotoHeight = 200;

// Returns the part after the last dot with the dot in front and its case kept: "a.b.JPG" gives
// ".JPG", and "photo" gives an empty string.
QString extensionOf(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

bool isJpegExtension(const QString &ext)
{
    return ext == QLatin1String(".jpeg") || ext == QLatin1String(".JPEG") || ext == QLatin1String(".jpg") ||
           ext == QLatin1String(".JPG");
}

} // namespace

// m_ImageFileName carries the picture through the steps: first the chosen file, then whatever copy
// was made from it. The upload comes next, then the address, then the local copies and the
// screens. A text in failure skips the local part and leads to restorePhoto.
void TFormPersonalView::changePhoto()
{
    if (!IsPersonSearched()) {
        dialogs().information(QStringLiteral("성도를 먼저 검색하시기 바랍니다."));
        return;
    }
    const QString chosen = dialogs().openFileName(QStringLiteral("사진 선택"), QString(),
                                                  QStringLiteral("그림 파일 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (chosen.isEmpty())
        return;
    if (!QFile::exists(chosen)) {
        dialogs().warning(QStringLiteral("화일을 열 수 없습니다."));
        return;
    }
    // Taken before the chosen picture is shown, so that a failed change can bring the earlier one
    // back.
    const QString shownBefore = m_shownPhoto;
    const QString perNum = memberNumberEdit->text().trimmed();
    showPhotoFile(chosen);
    m_ImageFileName = chosen;

    // Copies made here lie beside the chosen file; only they are removed afterwards.
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    const QString convertedCopy = folder + storedPhotoName(glbChurchCode, perNum, QStringLiteral(".jpg"));
    // Stays empty until a conversion step has written a file, so a picture that goes up unchanged
    // leaves nothing to remove.
    QString madeHere;
    const QString chosenExt = extensionOf(chosen);
    // A PNG is first turned into a JPEG of the same base name: "face.png" becomes "face.jpg". If
    // that throws, m_ImageFileName still names the PNG.
    if (chosenExt == QLatin1String(".png") || chosenExt == QLatin1String(".PNG")) {
        try {
            QString output;
            PngToJpegFile(chosen, folder + QFileInfo(chosen).completeBaseName() + QStringLiteral(".jpg"), output);
            m_ImageFileName = output;
            madeHere = output;
        } catch (const std::exception &) {
        }
    }
    // Read after the PNG step, so a converted PNG counts as ".jpg" here and is resized as well.
    const QString ext = extensionOf(m_ImageFileName);
    try {
        if (isJpegExtension(ext) && QFileInfo(m_ImageFileName).fileName() != QLatin1String("NoImage.jpg")) {
            // m_ImageFileName moves to the copy only once the file is really there; otherwise the
            // unresized picture stays the one to upload.
            if (ResizeJpegFile(m_ImageFileName, convertedCopy, kCardPhotoWidth) && QFile::exists(convertedCopy)) {
                m_ImageFileName = convertedCopy;
                madeHere = convertedCopy;
            }
        } else if (ext == QLatin1String(".bmp") || ext == QLatin1String(".BMP")) {
            QImage small;
            ShrinkBitmap(QImage(m_ImageFileName), small, kCardPhotoWidth, kCardPhotoHeight);
            if (SaveBitmapAsJpeg(small, folder, QFileInfo(convertedCopy).fileName(), 100) &&
                QFile::exists(convertedCopy)) {
                m_ImageFileName = convertedCopy;
                madeHere = convertedCopy;
                showPhotoFile(convertedCopy);
            }
        }
    } catch (const std::exception &) {
        // An unconvertible picture goes up as chosen.
    }

    // Read once more, because a conversion may have changed the type: "a.JPG" and a converted
    // bitmap both give ".jpg", while a GIF keeps ".gif". The stored name and the local copy share
    // this ending.
    const QString uploadExt = extensionOf(m_ImageFileName).toLower();
    const QString storedName = storedPhotoName(glbChurchCode, perNum, uploadExt);
    const auto uploaded = uploadMemberPhoto(DM->serviceAddress().photoBase, glbChurchCode, storedName, m_ImageFileName);
    QString failure;
    // No slash is put between the base and "person/", so serviceBase has to end in one.
    const QString storedAddress = DM->serviceAddress().serviceBase.toString() + QStringLiteral("person/") +
                                  glbChurchCode + QLatin1Char('/') + storedName;
    if (!uploaded.ok) {
        failure = QStringLiteral("사진을 올리지 못했습니다.\r\n") + uploaded.failure;
    } else {
        // The address is written only after a successful upload, so a failed upload leaves the
        // member's stored address as it was.
        const QString answer = DM->db_updateFaceImage(perNum, storedAddress);
        if (!isAcceptedAnswer(answer))
            failure = QStringLiteral("사진 주소를 저장하지 못했습니다.\r\n") + refusedWriteMessage(answer);
    }

    // Removing the old copies does two things: an earlier "12.png" cannot stay beside a new
    // "12.jpg", and QFile::copy, which does not overwrite, finds its target free.
    if (failure.isEmpty()) {
        // The new copy replaces every local copy of the member, whatever its extension was.
        for (const char *old : {".jpg", ".png", ".bmp", ".gif", ".jpeg"})
            QFile::remove(photoFolder() + QLatin1Char('/') + perNum + QLatin1String(old));
        QDir().mkpath(photoFolder());
        const QString local = photoFolder() + QLatin1Char('/') + perNum + uploadExt;
        QFile::copy(m_ImageFileName, local);
        ImageExt = uploadExt;
        showPhotoFile(local);
        // The card exists only after a first print; until then there is nothing to hand the
        // picture to.
        if (m_card)
            m_card->setPhoto(QImage(local));
        // The list row gets the address in the photo store, not the path of the local copy.
        updateMainGridPhoto(storedAddress);
        dialogs().information(QStringLiteral("사진 변경이 완료되었습니다."));
        if (MainForm)
            MainForm->UpdateImageGrid();
        isChanged = true;
    }
    // Runs after the local copy was taken from this file and before restorePhoto clears
    // m_ImageFileName, which the test needs. If the chosen file already had the converted name,
    // the last comparison keeps the user's own file.
    if (!madeHere.isEmpty() && madeHere == m_ImageFileName && madeHere != chosen)
        QFile::remove(madeHere);
    if (!failure.isEmpty())
        restorePhoto(shownBefore, failure);
}

// Undoes the preview after a failed upload or address write: the chosen file is forgotten, the
// earlier picture is shown again and the user is told the reason.
void TFormPersonalView::restorePhoto(const QString &shownBefore, const QString &failure)
{
    m_ImageFileName.clear();
    showPhotoFile(shownBefore);
    dialogs().error(failure);
}

// Writes the address into the main list's row for this member. locate moves the current row, so
// the position is noted first and set back at the end, whether or not the member was found.
void TFormPersonalView::updateMainGridPhoto(const QString &storedAddress)
{
    ClientDataset *grid = MainForm ? MainForm->DataSource1 : nullptr;
    if (!grid || grid->findField(QStringLiteral("FaceImagePath")) < 0)
        return;
    const int current = grid->currentRow();
    try {
        if (grid->locate(QStringLiteral("per_num"), memberNumberEdit->text().trimmed())) {
            grid->edit();
            grid->setValue(QStringLiteral("FaceImagePath"), storedAddress);
            grid->post();
        }
    } catch (const std::exception &) {
        // Leaves edit mode without keeping a half-made change; the stored photo is not affected.
        grid->cancel();
    }
    grid->moveTo(current);
}

void TFormPersonalView::openPhotoFolder()
{
    openPhotoFolderOnDesktop();
}

} // namespace orvela::membership
