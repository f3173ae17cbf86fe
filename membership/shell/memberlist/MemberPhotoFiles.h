#pragma once

#include <QString>
#include <QUrl>

// Which photo a member-list row shows and where it is kept on this machine.

namespace orvela::membership
{

// True when the stored address stands for "no photo": too short to be an address, or the service's
// placeholder (written "NoImage" or "noimage").
bool isPlaceholderPhotoAddress(const QString &stored);

// The local file of a member's photo: the photo folder, the digits of the member number and the
// stored address's extension when it is one of the picture types (".jpg" otherwise). Only digits
// make the name, so nothing from the database can steer the file outside the folder. Empty when the
// member number has no digits.
QString localMemberPhotoFile(const QString &photoFolder, const QString &perNum, const QString &stored);

// The address to download: the stored one, with ".jpg" added when it has no extension. Empty when
// it is not in the service's photo store (photoStore ends with "person/"): photos come from there only.
QUrl memberPhotoDownloadAddress(const QString &stored, const QUrl &photoStore);

// Downloads a photo from the service's photo store into the local file, with the service's pinned
// authority and session token; true when the file was written. An error page is never saved.
bool fetchPhotoFile(const QUrl &address, const QString &localFile);

} // namespace orvela::membership
