#pragma once

#include <QString>
#include <QUrl>

// A new member's photo: the picture the user chose made ready for the store, its stored name and
// address, the upload, and the local copy in the photo folder.
namespace orvela::membership
{

// The address the member row holds: the store's address of that name, or the store's placeholder
// when no photo was chosen (an empty working file).
QString storedPhotoAddress(const QUrl &photoBase, const QString &churchCode, int perNum, const QString &workingFile);

// The file to upload for a chosen picture: a PNG becomes a JPEG beside it, a JPEG is resized to
// 150 pixels wide and a BMP shrunk to 150 x 200, each into convertedName in the picture's folder;
// any other file, or one that could not be converted, is used as chosen. `converted` tells whether
// the result is a copy this client made (deleted after the upload); the chosen file never is.
QString preparedPhotoFile(const QString &chosen, const QString &convertedName, bool *converted);

// Posts the photo to the store under the member's stored name (see MemberPhoto.h); a refusal or a
// failed request is shown to the user. True when the store took it.
bool uploadNewMemberPhoto(const QString &file, int perNum);

// Copies the photo into the photo folder as member number + extension, replacing an older copy, so
// the lists show it without fetching it again.
void keepLocalPhotoCopy(const QString &file, int perNum);

// Opens the photo folder on the desktop (made first when it does not exist yet).
void openPhotoFolderOnDesktop();

// The file's extension with its dot (".jpg"); empty when it has none.
QString fileExtension(const QString &file);

} // namespace orvela::membership
