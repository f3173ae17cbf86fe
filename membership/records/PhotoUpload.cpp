/*
 * Takes a chosen picture to the photo store and the local photo folder. preparedPhotoFile comes
 * first, because the extension of the file it returns goes into the stored address, the upload
 * name and the local copy. The address in the member row and the uploaded name agree only when
 * both are built from the same member number and the same working file. The caller deletes the
 * working file afterwards if it was reported as converted.
 */
#include "PhotoUpload.h"

#include "MemberPhoto.h"

#include "DataModule.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "HttpTransport.h"
#include "LoginState.h"
#include "MemberSaveRules.h"
#include "PhotoFiles.h"
#include "PhotoResampling.h"
#include "ShellPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace orvela::membership
{

QString fileExtension(const QString &file)
{
    // Only the file name is searched, so a dot in a folder name does not count: "/a.b/photo" has
    // no extension, and "x.tar.gz" gives ".gz".
    const QString name = QFileInfo(file).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString storedPhotoAddress(const QUrl &photoBase, const QString &churchCode, int perNum, const QString &workingFile)
{
    if (workingFile.isEmpty())
        return photoBase.toString() + QStringLiteral("person/noimage.jpg");
    return photoBase.toString() + QStringLiteral("person/") + churchCode + QLatin1Char('/') +
           storedPhotoName(churchCode, QString::number(perNum), fileExtension(workingFile));
}

QString preparedPhotoFile(const QString &chosen, const QString &convertedName, bool *converted)
{
    *converted = false;
    QString working = chosen;
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    const QString extension = fileExtension(chosen);
    try {
        if (extension == QLatin1String(".png") || extension == QLatin1String(".PNG")) {
            QString output;
            // The JPEG takes the picture's own base name, "me.png" becoming "me.jpg", and then
            // passes through the resizing below like a chosen JPEG.
            PngToJpegFile(chosen, folder + QFileInfo(chosen).completeBaseName() + QStringLiteral(".jpg"), output);
            working = output;
            *converted = true;
        }
        const QString target = folder + convertedName;
        const QString ext = fileExtension(working);
        if ((ext == QLatin1String(".jpg") || ext == QLatin1String(".JPG") || ext == QLatin1String(".jpeg") ||
             ext == QLatin1String(".JPEG")) &&
            QFileInfo(working).fileName() != QLatin1String("NoImage.jpg")) {
            // The working file changes only when the resize reports success and its output exists;
            // otherwise the unresized picture is what gets uploaded.
            if (ResizeJpegFile(working, target, 150) && QFile::exists(target)) {
                working = target;
                *converted = true;
            }
        } else if (ext == QLatin1String(".bmp") || ext == QLatin1String(".BMP")) {
            QImage shrunk;
            // The result is written as a JPEG under convertedName, so the extension callers read
            // from the returned path may no longer be the chosen file's.
            ShrinkBitmap(QImage(working), shrunk, 150, 200);
            if (!shrunk.isNull() && shrunk.save(target, "JPEG", 100)) {
                working = target;
                *converted = true;
            }
        }
    } catch (const std::exception &) {
        // A picture that cannot be converted goes as it is; the store checks what it takes.
    }
    return working;
}

bool uploadNewMemberPhoto(const QString &file, int perNum)
{
    // The name is built from the same parts as in storedPhotoAddress; change the two together, or
    // the member row points at a photo that is not there.
    const common::UploadResult uploaded =
        uploadMemberPhoto(DM->serviceAddress().photoBase, glbChurchCode,
                          storedPhotoName(glbChurchCode, QString::number(perNum), fileExtension(file)), file);
    // The failure is shown here, so a caller that gets false need not report it again.
    if (!uploaded.ok)
        dialogs().warning(uploaded.failure);
    return uploaded.ok;
}

void keepLocalPhotoCopy(const QString &file, int perNum)
{
    QDir().mkpath(photoFolder());
    const QString copy = photoFolder() + QLatin1Char('/') + QString::number(perNum) + fileExtension(file);
    // When the picture already is the folder's copy, the removal below would delete the source
    // before it is copied.
    if (QFileInfo(copy) == QFileInfo(file))
        return;
    // QFile::copy does not overwrite an existing file, so the older copy has to go first.
    QFile::remove(copy);
    QFile::copy(file, copy);
}

void openPhotoFolderOnDesktop()
{
    QDir().mkpath(photoFolder());
    desktopOpener().openLocalFile(photoFolder());
}

} // namespace orvela::membership
