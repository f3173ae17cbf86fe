#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace orvela::service
{

// The picture formats a member photo may have; the extension of its name and the first bytes of
// its content must name the same one.
enum class ImageFamily { Jpeg, Png, Gif, Bmp };

// A member photo name that passed the name rules: "{church}_face{number}{.ext}".
struct PhotoName {
    QString church;
    QString fileName; // canonical: number without leading zeros, extension in lower case
    quint32 memberNumber = 0;
    QString extension; // lower case without the dot; empty when the name has none
};

enum class Extension { Required, Optional };

// A church code that may name a folder of the store: "{4-50 letters or digits}_{4 digits}" as
// sign-up forms it, or a plain code of letters, digits, "_" and "-" (imported churches, whose code
// reaches us only from a session, i.e. from the Church table).
bool isChurchFolderName(const QString &church);

// The photo name rules: the file must be "{church}_face{1-9 digits}" with an optional (or required)
// .jpg/.jpeg/.png/.gif/.bmp extension in any case, and must belong to that church. Nothing else
// ever reaches the file system.
std::optional<PhotoName> parsePhotoName(const QString &church, const QString &fileName, Extension rule);

// Every name a member's photo may be stored under: without an extension and with each picture
// extension (the client uploads ".jpg", older rows may name another picture format).
QList<PhotoName> photoNamesOf(const QString &church, quint32 memberNumber);

std::optional<ImageFamily> familyOfExtension(const QString &extension);
// The format the first bytes of a picture announce; nullopt for anything that is no picture.
std::optional<ImageFamily> familyOfContent(const QByteArray &content);
QByteArray photoContentType(const QString &extension);
// True when the bytes decode whole as a picture of that format: a file that only starts like one
// (a few magic bytes, then a page or a script) is no photo.
bool decodesAsPicture(const QByteArray &content, ImageFamily family);

// The files under the photo root: "{root}/{church}/{name}" and the shared placeholder.
class PhotoStore
{
public:
    explicit PhotoStore(QString root) : m_root(std::move(root)) {}

    QString pathOf(const PhotoName &name) const;
    // Replaces the photo whole: readers see either the old or the new file, never a part.
    bool write(const PhotoName &name, const QByteArray &content, QString *error) const;
    // True when the photo is gone afterwards (also when it never was there).
    bool remove(const PhotoName &name) const;
    // Removes the temporary files of uploads that never finished (the process ended while writing
    // one) and are older than the given age; a younger one may still be written by another instance
    // sharing the folder. Returns how many were removed.
    int removeUnfinishedUploads(std::chrono::seconds olderThan) const;
    // The placeholder picture's file, written from the built-in copy when the root lacks one;
    // empty when it cannot be written.
    QString placeholderPath() const;

private:
    QString m_root;
};

// Writes the bytes to a temporary file beside the target, flushes them to disk and renames the
// file over the target, so the target is always either the old or the new content.
bool replaceFileAtomically(const QString &target, const QByteArray &content, QString *error);

} // namespace orvela::service
