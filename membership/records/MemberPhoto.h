#pragma once

#include "HttpTransport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Which local file shows a member's photo, fetching it from the photo store when the photo
// folder has no copy yet.
namespace orvela::membership
{

// The placeholder picture in the program folder.
QString placeholderPhotoFile();

// The local file of a member's photo (the member view's own photo box): the photo folder's copy
// named by the member number, downloaded when missing, PNG and BMP copies turned into JPEG. Any
// failure ends in the placeholder. imageExt receives the extension of the stored address.
QString memberPhotoFile(const QString &perNum, const QString &storedAddress, const QUrl &photoBase,
                        QString *imageExt = nullptr);

// The local file of a family row's photo: named by the member number and the address's own
// extension, downloaded when missing without conversion; empty when there is none.
QString familyPhotoFile(const QString &perNum, const QString &storedAddress, const QUrl &photoBase);

// GET of a photo address with the installation's certificate authority and the session token (sent
// only to the service's own origin); nothing when the request fails or answers an error status.
QByteArray downloadPhoto(const QUrl &address);

// The name a member's photo is kept under in the photo store: church code, "_face", member number
// and the extension in lower case. Uploads always use it, whatever the chosen file was called.
QString storedPhotoName(const QString &church, const QString &perNum, const QString &extension);

// Posts a photo file to the photo store's upload script under its stored name, with the session
// token. ok only when the store answered that it took the file; failure then says why.
common::UploadResult uploadMemberPhoto(const QUrl &photoBase, const QString &church, const QString &storedName,
                                       const QString &file);

} // namespace orvela::membership
